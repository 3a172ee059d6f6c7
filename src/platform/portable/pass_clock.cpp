/*
 * Turns clock readings into passes owed, by comparing the slot the time falls in with the passes
 * counted since the origin.
 */
#include "platform/portable/pass_clock.h"

#include <cmath>

int PassesDue(PassClock& clock, double now) {
    if (!clock.started || now < clock.origin) {
        clock.origin = now;
        clock.passes = 1;
        clock.started = true;
        return 1;
    }
    // At 1/60, 0.026 s is 1.56 periods: slot 2, so three passes in all.
    const double slots = std::floor((now - clock.origin) / clock.period + 0.5);
    const long long due = static_cast<long long>(slots) + 1 - clock.passes;
    if (due <= 0) {
        return 0;
    }
    if (due > kMaxCatchUpPasses) {
        // The rest is given up: the game goes on from here, a little behind the wall clock.
        clock.origin = now - static_cast<double>(kMaxCatchUpPasses - 1) * clock.period;
        // Pass 3 now falls exactly at `now`, so asking again gives 0.
        clock.passes = kMaxCatchUpPasses;
        return kMaxCatchUpPasses;
    }
    clock.passes += due;
    return static_cast<int>(due);
}

void SetPassPeriod(PassClock& clock, double period) {
    if (period > 0 && period != clock.period) {
        clock.period = period;
        clock.started = false;
    }
}

void RestartPassClock(PassClock& clock) {
    clock.started = false;
}
