#pragma once

// The replays the game keeps of every run played, in the player's data folder, and
// the rule that bounds them: the newest kKeepNewest runs and every run with a clear
// stay, and the folder never holds more than kReplayFolderCap bytes of replays (the
// oldest runs without a clear go first, then the oldest clears). A run is everything
// from the title screen to the window's closing: one game, or several after game
// overs, since a later game goes on from the random numbers of the earlier ones.
// Files are named after the run's start, YYYYMMDD-HHMMSS.replay (with -2, -3 ... when
// two runs start in one second), so that their names sort by age. A file of the folder
// that this version cannot read (damaged, too large, a newer format) is never removed
// and never counted: the bound is kept by the runs it can read.

#include <string>
#include <vector>

#include "replay/replay.h"

constexpr int kKeepNewest = 100;
constexpr long long kReplayFolderCap = 64ll << 20;
constexpr const char* kReplayExtension = ".replay";

// The data folder: %APPDATA%\porukaton on Windows, otherwise
// $XDG_DATA_HOME/porukaton with ~/.local/share when XDG_DATA_HOME is unset, empty or
// not absolute. Empty when none is known.
std::string DataFolderPath(const char* xdgDataHome, const char* home, const char* appData);
// The same from this process's environment.
std::string DefaultDataFolder();
// Its replays folder ("" for an empty data folder).
std::string ReplaysFolderOf(const std::string& dataFolder);

// A kept replay as the bound sees it.
struct KeptFile {
    std::string name;
    long long bytes = 0;
    bool cleared = false;  // holds a clear
    bool readable = true;  // false: left alone, outside the bound
};

// The files to remove so that the folder keeps to the bound. `current` (the run being
// played) is never removed.
std::vector<std::string> FilesBeyondBound(std::vector<KeptFile> files, const std::string& current,
                                          int keepNewest, long long byteCap);

// A kept replay as a list shows it: its file and its header.
struct KeptReplay {
    std::string name;
    std::string path;
    long long bytes = 0;
    long long passes = 0;
    ReplayHeader header;
    std::string error;  // why it cannot be read ("" when it can)
};

// The replays in a folder, newest first. Files that are not replays are left out;
// a damaged replay is listed with the reason.
std::vector<KeptReplay> ListKeptReplays(const std::string& folder);

// The file name of a run started at `date` (YYYY-MM-DDTHH:MM:SSZ) that is not in
// `taken`.
std::string ReplayFileName(const std::string& date, const std::vector<std::string>& taken);
// The `number`th name of a run started at `date` (1: none added, 2: "-2", ...).
std::string ReplayFileName(const std::string& date, int number);

// The date of now, UTC, as a header holds it.
std::string DateNow();
// The date of a time (seconds since 1970, UTC); "" for one before the year 0 or past 9999,
// which a header cannot hold.
std::string DateOf(long long seconds);

// Keeps the folder to the bound, sparing `current`; the names of the replays it cannot
// read (left alone) go to `unread`. False when the folder cannot be read.
bool TrimReplayFolder(const std::string& folder, const std::string& current,
                      std::vector<std::string>& unread);

// Removes what a save cut short left in `folder`: the atomic writer's temporaries of the
// game's own files (replays, the records) whose write can no longer finish. How many.
int RemoveAbandonedSaves(const std::string& folder);

// A replay file given to play from outside the list (dropped on the window): true when
// it reads as a replay or a share link; otherwise false with the reason, naming the file.
bool ReadsAsReplay(const std::string& path, std::string& error);

// True when a game in the header ended in a clear.
bool HoldsClear(const ReplayHeader& header);
