#pragma once

// The game's 60 passes a second where the host, not the game, owns the loop (a
// browser calls the game once per display refresh, at 60, 75, 120 or 144 Hz,
// and not at all while the page is hidden). Pass 0 runs at the clock's first
// call and pass n is due n - 1/2 periods later, so that the callbacks of a 60 Hz
// display, which jitter around whole periods, land in the middle of a pass's
// slot and run one pass each. After a stall the clock catches up by at most
// `kMaxCatchUpPasses` and then starts counting afresh from the late moment.
//
// At a slower game speed (shell/game_speed.h) the passes are further apart: the
// period is the clock's own, set before each call; a new period starts the count
// afresh.

constexpr int kMaxCatchUpPasses = 4;

struct PassClock {
    double period = 1.0 / 60;  // seconds from one pass to the next
    double origin = 0;         // seconds; the moment pass 0 was run
    long long passes = 0;      // passes run since the origin
    bool started = false;
};

// How many passes to run at `now` (seconds of a steady clock), counted as run.
int PassesDue(PassClock& clock, double now);

// Sets the seconds from one pass to the next (1/60 at full speed, 1/30 at half).
void SetPassPeriod(PassClock& clock, double period);

// Starts the count afresh at the next call (after the game stood still).
void RestartPassClock(PassClock& clock);
