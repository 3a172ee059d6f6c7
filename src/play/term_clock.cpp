#include "play/term_clock.h"

#include "play/play_state.h"
#include "play/credit_counter.h"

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

}  // namespace

void InitTermClock(PlayState& p) {
    p.clock.FrameCount = 1;
    p.clock.YearPhase = YearRunning;
    p.clock.MonthIndex = 4;
}

void TickTermClock(PlayState& p) {
    TermClock& c = p.clock;
    if (c.YearPhase == YearRunning) {
        c.FrameCount += 1;
    }
    if (c.FrameCount < kFramesPerYear && GetCreditCount(p) == kCreditsToClear) {
        c.FrameCount = 7201;
        c.YearPhase = YearCleared;
        ClearCreditCount(p);
    }
    if (c.FrameCount == kFramesPerYear && GetCreditCount(p) < kCreditsToClear) {
        RequestScene(p.core, SceneId::SceneGameOver);
    }
    if (c.FrameCount > 7202 && c.FrameCount < 14400 && GetCreditCount(p) == kCreditsToClear) {
        c.FrameCount = 14401;
        c.YearPhase = YearClearedLate;
        ClearCreditCount(p);
    }
    for (int span = 0; span < kSpans; span++) {
        for (const MonthStart& m : kMonthStarts) {
            if (c.FrameCount == m.frame + span * kFramesPerYear) {
                c.MonthIndex = m.month;
            }
        }
    }
    if (c.FrameCount == 7201 || c.FrameCount == 14401 || c.FrameCount == 21601) {
        c.MonthIndex = 4;
    }
}

void ResetTermClock(PlayState& p) {
    p.clock.FrameCount = 1;
    p.clock.YearPhase = YearRunning;
}

int GetFrameCount(const PlayState& p) {
    return p.clock.FrameCount;
}

int GetYearPhase(const PlayState& p) {
    return p.clock.YearPhase;
}

int GetMonthIndex(const PlayState& p) {
    return p.clock.MonthIndex;
}
