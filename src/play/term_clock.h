#pragma once

#include "core/game_numbers.h"  // YearPhaseValue, kFramesPerYear, kCreditsToClear

struct PlayState;

constexpr int kApril = 4;  // the month a year starts in

// The timekeeper and referee of a game: frames, the month shown on the board, the outcome.
struct TermClock {
    int FrameCount = 0;
    YearPhaseValue YearPhase = YearNotStarted;
    int MonthIndex = 0;  // 4 (April) .. 12, 1 .. 3 (March); 99 in the year-end frame
};

// A new year: frame 1, running, April.
void StartTermClock(PlayState& p);
void TickTermClock(PlayState& p);
void ResetTermClock(PlayState& p);
int GetFrameCount(const PlayState& p);
YearPhaseValue GetYearPhase(const PlayState& p);
int GetMonthIndex(const PlayState& p);
