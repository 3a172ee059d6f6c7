#pragma once

#include <string>

// The real game's command line. Without options the game reads its pictures and
// sounds and the player's settings file, writes that file when the player changes a
// setting in the pause menu, and keeps each run as a replay in the player's data
// folder, with the records of every game played.
struct GameOptions {
    bool help = false;
    bool version = false;
    std::string recordPath;   // --record FILE: write the run as a replay file
    std::string replayPath;   // --replay FILE: play a replay file back
    std::string ghostPath;    // --ghost FILE: race a replay file's year beside each year played
    long long startPass = 0;  // --at PASS: the replay starts at this pass (the theatre seeks to it)
    bool force = false;       // --force: --record may replace an existing file
    int scale = 1;            // --scale N: the window is N times 640 x 480 (1 to 8)
    bool scaleGiven = false;  // --scale was given: it stands over the settings file for this run
    bool fullscreen = false;  // --fullscreen: start on the whole screen (over the settings file)
    bool noSettings = false;  // --no-settings: the default settings; the settings file is neither read nor
                              // written, and nothing is kept (as --no-save)
    bool noSave = false;      // --no-save: the run is not kept, the records not touched
    bool records = false;     // --records: show the records in the terminal and end
    std::string boardUrl;     // --board URL: the board's address for this run ("" no board)
    bool boardUrlGiven = false;
};

// Parses the options (argv[0] is the program). On a bad command line returns false
// with the reason in `error`.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);

extern const char* const kGameUsage;
