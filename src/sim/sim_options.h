#pragma once

#include <cstdint>
#include <string>

#include "sim/autoplayer.h"

struct SimOptions {
    uint64_t seed = 1;
    bool seedGiven = false;
    long long frames = -1;
    std::string inputPath;
    std::string tracePath;
    std::string assets;
    std::string recordPath;  // write the run as a replay file
    std::string verifyPath;  // --verify FILE: check a replay's claimed result
    std::string sharePath;   // --share FILE: print the replay as a share link's fragment
    bool force = false;      // --record may replace an existing file
    bool autoplay = false;
    AutoplayMode autoplayMode = AutoplayMode::Clear;
    bool dumpSchedule = false;
    bool help = false;
};

// Parses the runner's command line. On failure returns false with a message in `error`.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

extern const char* const kSimUsage;
