/*
 * Turns mode names into AutoplayMode values and back; both lists must spell a name alike for it to
 * survive the round trip.
 */
#include "sim/autoplay_mode.h"

bool ParseAutoplayMode(const std::string& name, AutoplayMode& mode) {
    if (name == "clear") {
        mode = AutoplayMode::Clear;
    } else if (name == "timeout") {
        mode = AutoplayMode::Timeout;
    } else if (name == "overshoot") {
        mode = AutoplayMode::Overshoot;
    } else if (name == "random") {
        mode = AutoplayMode::Random;
    } else {
        // `mode` keeps the caller's value; matching is case-sensitive, so "Clear" ends here.
        return false;
    }
    return true;
}

const char* AutoplayModeName(AutoplayMode mode) {
    switch (mode) {
    case AutoplayMode::Clear: return "clear";
    case AutoplayMode::Timeout: return "timeout";
    case AutoplayMode::Overshoot: return "overshoot";
    case AutoplayMode::Random: return "random";
    }
    // Reached only by a value outside the four enumerators.
    return "clear";
}
