#include "platform/portable/pass_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the clock over `seconds` of callbacks at `hertz`, each moved by a
// repeating jitter, and gives the passes run at each callback.
std::vector<int> RunDisplay(double hertz, double seconds, const std::vector<double>& jitter,
                            double period = 1.0 / 60) {
    PassClock clock;
    SetPassPeriod(clock, period);
    std::vector<int> passes;
    const int callbacks = static_cast<int>(std::lround(hertz * seconds));
    for (int i = 0; i < callbacks; ++i) {
        const double now = 1000.0 + i / hertz + jitter[static_cast<size_t>(i) % jitter.size()];
        passes.push_back(PassesDue(clock, now));
    }
    return passes;
}

int Sum(const std::vector<int>& passes) {
    int sum = 0;
    for (const int n : passes) {
        sum += n;
    }
    return sum;
}

struct DisplayCase {
    double hertz;
    int mostPerCallback;
    double jitter;  // seconds either way
};

class PassClockDisplays : public testing::TestWithParam<DisplayCase> {};

TEST_P(PassClockDisplays, RunsSixtyPassesASecondAndNeverBunchesThem) {
    const DisplayCase c = GetParam();
    const double j = c.jitter;
    const std::vector<double> jitter = {0.0, 0.7 * j, -0.5 * j, j, -0.9 * j, 0.2 * j};
    const std::vector<int> passes = RunDisplay(c.hertz, 10.0, jitter);
    EXPECT_NEAR(Sum(passes), 600, 1) << c.hertz << " Hz";
    for (const int n : passes) {
        EXPECT_LE(n, c.mostPerCallback) << c.hertz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PassClockDisplays,
                         // A 60 Hz display's callbacks may wander by a third of a period
                         // and still run one pass each; faster displays' by a millisecond.
                         testing::Values(DisplayCase{60, 1, 0.0055}, DisplayCase{75, 1, 0.001},
                                         DisplayCase{120, 1, 0.001}, DisplayCase{144, 1, 0.001},
                                         DisplayCase{59.94, 2, 0.0055}, DisplayCase{30, 2, 0.0055}),
                         [](const testing::TestParamInfo<DisplayCase>& param) {
                             return "Hz" + std::to_string(static_cast<int>(param.param.hertz * 100));
                         });

// A slower game speed (shell/game_speed.h): the same display, fewer passes a
// second, spread evenly (never two in one callback where the display is faster
// and its callbacks keep within half a millisecond).
TEST(PassClock, AtEachGameSpeedRunsItsShareOfSixtyPassesASecond) {
    const std::vector<double> jitter = {0.0, 0.0003, -0.0002, 0.0005, -0.0004};
    for (const int percent : {100, 90, 80, 70, 60, 50}) {
        for (const double hertz : {60.0, 144.0}) {
            const std::vector<int> passes = RunDisplay(hertz, 5.0, jitter, 1.0 / (60.0 * percent / 100));
            EXPECT_NEAR(Sum(passes), 3 * percent, 1) << percent << " % at " << hertz << " Hz";
            for (const int n : passes) {
                EXPECT_LE(n, 1) << percent << " % at " << hertz << " Hz";
            }
        }
    }
}

TEST(PassClock, ANewPeriodStartsTheCountAfresh) {
    PassClock clock;
    EXPECT_EQ(PassesDue(clock, 10.0), 1);
    EXPECT_EQ(PassesDue(clock, 10.0 + 1.0 / 60), 1);
    SetPassPeriod(clock, 1.0 / 30);
    EXPECT_EQ(PassesDue(clock, 20.0), 1) << "not the passes of ten seconds at the old rate";
    EXPECT_EQ(PassesDue(clock, 20.0 + 1.2 / 60), 1);
    EXPECT_EQ(PassesDue(clock, 20.0 + 2.2 / 60), 0);
    EXPECT_EQ(PassesDue(clock, 20.0 + 3.2 / 60), 1);
}

TEST(PassClock, AfterAStallCatchesUpABoundedNumberOfPassesThenKeepsTheRate) {
    PassClock clock;
    double now = 50.0;
    int total = 0;
    for (int i = 0; i < 60; ++i, now += 1.0 / 60) {
        total += PassesDue(clock, now);
    }
    EXPECT_EQ(total, 60);
    now += 2.0;  // a two-second stall: a busy machine, a debugger
    EXPECT_EQ(PassesDue(clock, now), kMaxCatchUpPasses);
    total = 0;
    for (int i = 0; i < 120; ++i) {
        now += 1.0 / 60;
        const int n = PassesDue(clock, now);
        EXPECT_EQ(n, 1) << "callback " << i << " after the stall";
        total += n;
    }
    EXPECT_EQ(total, 120);
}

TEST(PassClock, RestartedOrGivenAnEarlierMomentStartsAfresh) {
    PassClock clock;
    EXPECT_EQ(PassesDue(clock, 10.0), 1);
    EXPECT_EQ(PassesDue(clock, 10.0), 0);
    RestartPassClock(clock);
    EXPECT_EQ(PassesDue(clock, 500.0), 1) << "the time held still is not caught up";
    EXPECT_EQ(PassesDue(clock, 500.0 + 1.0 / 60), 1);
    EXPECT_EQ(PassesDue(clock, 3.0), 1) << "a clock that went back starts afresh";
    EXPECT_EQ(PassesDue(clock, 3.0 + 1.0 / 60), 1);
}

}  // namespace
