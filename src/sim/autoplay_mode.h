#pragma once

#include <string>

// How the autoplayer plays.
enum class AutoplayMode {
    Clear,      // collect exactly 48 credits, then confirm the clear screen: the program ends
    Timeout,    // shoot nothing, let the year run out, go back to the title and quit there
    Overshoot,  // hold 47, take two credits at once and play the never-ending year past span 4
    Random,     // mash the buttons and the joypad at random, X on the title excepted
};

// "clear", "timeout", "overshoot" or "random".
bool ParseAutoplayMode(const std::string& name, AutoplayMode& mode);
const char* AutoplayModeName(AutoplayMode mode);
