#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/autoplayer.h"

struct SimOptions {
    uint64_t seed = 1;
    bool seedGiven = false;
    long long frames = -1;
    std::string inputPath;
    std::string tracePath;
    std::string assets;
    std::string recordPath;                // write the run as a replay file
    std::vector<std::string> verifyPaths;  // --verify FILE...: check replays' claimed results
    long long verifyMaxPasses = -1;        // --max-passes N (-1: the verifier's default)
    double verifyMaxSeconds = -1.0;        // --max-seconds S (-1: the verifier's default)
    std::string sharePath;                 // --share FILE: print the replay as a share link's fragment
    bool force = false;                    // --record may replace an existing file
    bool autoplay = false;
    AutoplayMode autoplayMode = AutoplayMode::Clear;
    bool dumpSchedule = false;
    bool help = false;
};

// Parses the runner's command line. On failure returns false with a message in `error`.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

extern const char* const kSimUsage;
