// The kit's pacing arithmetic (platform/portable/frame_pacer.h): when the game reads its
// input on a display's retrace, and how much of a wait is spun.

#include "platform/portable/frame_pacer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr double kMs = 0.001;

// Presents returning `lag` after retraces of a 60 Hz display whose first
// retrace is at `start`, each with the given work before it.
struct Retraces {
    RetraceRecord record;
    double start = 100.0;
    int shown = 0;

    double RetraceAt(int n) const { return start + n * kFramePeriod; }
    void Present(double lag, double work) {
        NotePresent(record, RetraceAt(shown) + lag, work);
        ++shown;
    }
};

TEST(FramePacerTest, InputIsReadJustBeforeThePredictedRetrace) {
    struct Case {
        const char* name;
        double work;
        double maxLag;  // presents return up to this late, at random
    };
    const Case cases[] = {
        {"light frames, punctual presents", 0.3 * kMs, 0.0},
        {"light frames, late presents", 0.3 * kMs, 0.4 * kMs},
        {"heavy frames", 9.0 * kMs, 0.2 * kMs},
    };
    for (const Case& c : cases) {
        Retraces r;
        std::mt19937 random(5);
        std::uniform_real_distribution<double> lag(0.0, c.maxLag);
        for (int i = 0; i < 30; ++i) {
            r.Present(lag(random), c.work);
        }
        const double next = r.RetraceAt(r.shown);
        const double moment = LateInputMoment(r.record);
        // The work and half a millisecond's guard before the retrace, give or
        // take a tenth of a millisecond (the lag of the earliest present).
        EXPECT_NEAR(moment, next - c.work - 0.5 * kMs, 0.1 * kMs) << c.name;
        EXPECT_NEAR(MeasuredRetracePeriod(r.record), kFramePeriod, 0.3 * kMs) << c.name;
    }
}

TEST(FramePacerTest, InputIsReadAtOnceWhenTheRetraceCannotBePredicted) {
    struct Case {
        const char* name;
        int presents;
        double spread;  // intervals drawn from a period +- spread
    };
    const Case cases[] = {
        {"no present yet", 0, 0.0},
        {"too few presents", 5, 0.0},
        {"uneven presents", 40, 6 * kMs},
    };
    for (const Case& c : cases) {
        RetraceRecord record;
        std::mt19937 random(9);
        std::uniform_real_distribution<double> jitter(-c.spread, c.spread);
        double at = 50.0;
        for (int i = 0; i < c.presents; ++i) {
            at += kFramePeriod + jitter(random);
            NotePresent(record, at, 0.5 * kMs);
        }
        EXPECT_EQ(LateInputMoment(record), c.presents > 0 ? at : 0.0) << c.name;
    }
}

TEST(FramePacerTest, WorkLongerThanAFrameReadsAtOnce) {
    Retraces r;
    for (int i = 0; i < 30; ++i) {
        r.Present(0.0, 20 * kMs);
    }
    EXPECT_DOUBLE_EQ(LateInputMoment(r.record), r.RetraceAt(r.shown - 1));
}

TEST(FramePacerTest, AMissedRetraceWidensTheMarginAndRepeatedMissesGiveUp) {
    Retraces r;
    for (int i = 0; i < 30; ++i) {
        r.Present(0.0, 0.5 * kMs);
    }
    const double before = r.RetraceAt(r.shown) - LateInputMoment(r.record);

    ++r.shown;  // one retrace passes without a present
    r.Present(0.0, 0.5 * kMs);
    const double after = r.RetraceAt(r.shown) - LateInputMoment(r.record);
    EXPECT_GT(after, before + 0.4 * kMs) << "the margin grows after a miss";

    for (int miss = 0; miss < 8; ++miss) {
        ++r.shown;
        r.Present(0.0, 0.5 * kMs);
        for (int i = 0; i < 10; ++i) {
            r.Present(0.0, 0.5 * kMs);
        }
    }
    EXPECT_TRUE(r.record.givenUp);
    EXPECT_DOUBLE_EQ(LateInputMoment(r.record), r.RetraceAt(r.shown - 1));

    ResetRetraceRecord(r.record);
    for (int i = 0; i < 30; ++i) {
        r.Present(0.0, 0.5 * kMs);
    }
    EXPECT_GT(LateInputMoment(r.record), r.RetraceAt(r.shown - 1) + 10 * kMs) << "a fresh start tries again";
}

TEST(FramePacerTest, SpinsOnlyWhileSleepsWakeLate) {
    struct Case {
        const char* name;
        double lateness;  // most sleeps
        double rare;      // one in twenty
        double least;
        double most;
    };
    const Case cases[] = {
        {"nothing measured yet", -1, -1, 0.0, 0.0},
        {"a quiet machine", 0.06 * kMs, 0.3 * kMs, 0.0, 0.0},
        {"a busy machine", 1.2 * kMs, 1.5 * kMs, 1.2 * kMs, 1.6 * kMs},
        {"an overloaded machine", 6 * kMs, 6 * kMs, 2 * kMs, 2 * kMs},
    };
    for (const Case& c : cases) {
        WakeRecord record;
        for (int i = 0; c.lateness >= 0 && i < 100; ++i) {
            const double asked = 10.0 + i * kFramePeriod;
            NoteWake(record, asked, asked + (i % 20 == 0 ? c.rare : c.lateness));
        }
        EXPECT_GE(SpinLead(record), c.least) << c.name;
        EXPECT_LE(SpinLead(record), c.most) << c.name;
    }
}

}  // namespace
