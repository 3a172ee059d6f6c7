#pragma once

#include <cstdint>
#include <string>

struct SimOptions {
    uint64_t seed = 1;
    long long frames = -1;
    std::string inputPath;
    std::string tracePath;
    std::string assets;
    bool dumpSchedule = false;
    bool help = false;
};

// Parses the runner's command line. On failure returns false with a message in `error`.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions& options, std::string& error);

extern const char* const kSimUsage;
