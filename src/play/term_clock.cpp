#include "play/term_clock.h"

#include "play/credit_counter.h"
#include "play/play_state.h"

namespace {

// The month that begins at each frame of one 7200-frame span; repeated four times.
struct MonthStart {
    int frame;
    int month;
};

constexpr MonthStart kMonthStarts[] = {
    {600, 5},   {1200, 6},  {1800, 7}, {2400, 8}, {3000, 9}, {3600, 10},
    {4200, 11}, {4800, 12}, {5400, 1}, {6000, 2}, {6600, 3}, {7200, 99},
};
constexpr int kSpans = 4;

// Every month of every span starts on a multiple of this many frames, so a frame off
// that step starts no month and the look-up below is left out.
constexpr int kMonthStep = 600;

constexpr bool MonthsStartOnTheStep() {
    for (const MonthStart& m : kMonthStarts) {
        if (m.frame % kMonthStep != 0) {
            return false;
        }
    }
    return kFramesPerYear % kMonthStep == 0;
}
static_assert(MonthsStartOnTheStep(), "every month starts on a multiple of kMonthStep");

// The first frame of a span after the first: the board shows April again.
constexpr int SpanStart(int span) {
    return span * kFramesPerYear + 1;
}

// A year cleared in time jumps to the start of the second span.
constexpr int kClearedJump = SpanStart(1);
// After the year end the count is checked again from this frame (a count that reached
// 48 in the frames around the jump does not count) until the second span ends.
constexpr int kLateClearFirst = kFramesPerYear + 3;
constexpr int kLateClearEnd = 2 * kFramesPerYear;
// A year cleared late jumps to the start of the third span.
constexpr int kLateClearedJump = SpanStart(2);

}  // namespace

void StartTermClock(PlayState& p) {
    p.clock.FrameCount = 1;
    p.clock.YearPhase = YearRunning;
    p.clock.MonthIndex = kApril;
}

void TickTermClock(PlayState& p) {
    TermClock& c = p.clock;
    if (c.YearPhase == YearRunning) {
        c.FrameCount += 1;
    }
    if (c.FrameCount < kFramesPerYear && GetCreditCount(p) == kCreditsToClear) {
        c.FrameCount = kClearedJump;
        c.YearPhase = YearCleared;
        ClearCreditCount(p);
    }
    if (c.FrameCount == kFramesPerYear && GetCreditCount(p) < kCreditsToClear) {
        RequestScene(p.core, SceneId::SceneGameOver);
    }
    if (c.FrameCount >= kLateClearFirst && c.FrameCount < kLateClearEnd &&
        GetCreditCount(p) == kCreditsToClear) {
        c.FrameCount = kLateClearedJump;
        c.YearPhase = YearClearedLate;
        ClearCreditCount(p);
    }
    for (int span = 0; span < kSpans && c.FrameCount % kMonthStep == 0; span++) {
        for (const MonthStart& m : kMonthStarts) {
            if (c.FrameCount == m.frame + span * kFramesPerYear) {
                c.MonthIndex = m.month;
            }
        }
    }
    for (int span = 1; span < kSpans; span++) {
        if (c.FrameCount == SpanStart(span)) {
            c.MonthIndex = kApril;
        }
    }
}

void ResetTermClock(PlayState& p) {
    p.clock.FrameCount = 1;
    p.clock.YearPhase = YearRunning;
}

int GetFrameCount(const PlayState& p) {
    return p.clock.FrameCount;
}

YearPhaseValue GetYearPhase(const PlayState& p) {
    return p.clock.YearPhase;
}

int GetMonthIndex(const PlayState& p) {
    return p.clock.MonthIndex;
}
