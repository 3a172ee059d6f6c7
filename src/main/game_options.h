#pragma once

#include <string>

// The real game's command line. Without options the game runs as it always has:
// it reads nothing but its pictures and sounds and writes nothing.
struct GameOptions {
    bool help = false;
    bool version = false;
    std::string recordPath;   // --record FILE: write the run as a replay file
    std::string replayPath;   // --replay FILE: play a replay file back
    bool force = false;       // --force: --record may replace an existing file
    int scale = 1;            // --scale N: the window is N times 640 x 480 (1 to 8)
    bool fullscreen = false;  // --fullscreen: start on the whole screen
};

// Parses the options (argv[0] is the program). On a bad command line returns false
// with the reason in `error`.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);

extern const char* const kGameUsage;
