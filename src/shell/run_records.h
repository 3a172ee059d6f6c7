#pragma once

// The player's records over every game played: kept in one small text file in the
// data folder, written atomically after each run, and rebuilt from the kept replays
// when the file is missing or damaged.
//
//   # ポルカトン！！ records, kept by the game
//   porukaton-records 1
//   games 12            games played
//   clears 3            years cleared
//   fastest-clear 4321  the fewest passes of a cleared year (0: none yet)
//   closest 47          the most credits a game ended with short of 48 (-1: none yet)
//   streak 1            clears in a row up to the latest game
//   best-streak 2       the longest such row
//   assisted-clears 1   years cleared with the game slowed (optional: 0 when missing)
//   fastest-assisted-clear 4500   the fewest passes of those (optional)
//   end
//
// A file whose values cannot be (a fastest clear past the year, clears without one,
// counts that do not agree) is refused as damaged and rebuilt.
//
// A clear played below full speed (the replay's speed under 100 %) counts apart from
// the full-speed ones, in the assisted lines; it still counts in the streaks.

#include <string>
#include <utility>
#include <vector>

#include "replay/replay.h"
#include "shell/replay_store.h"

struct RunRecords {
    long long games = 0;
    long long clears = 0;
    long long fastestClear = 0;
    int closest = -1;
    long long streak = 0;
    long long bestStreak = 0;
    long long assistedClears = 0;
    long long fastestAssistedClear = 0;
};

bool operator==(const RunRecords& a, const RunRecords& b);

// Counts games, in the order they were played, of a run played at `speed` per cent at
// its slowest. Only finished years count: a year closed midway is neither a game, nor
// "closest", nor a break in the streak.
void AddGames(RunRecords& records, const std::vector<GameRecord>& games, int speed = 100);

std::string WriteRecords(const RunRecords& records);
// False with the reason in `error` for anything but a whole, valid records file.
bool ReadRecords(const std::string& text, RunRecords& records, std::string& error);

// The records the kept replays (as ListKeptReplays gives them, newest first) show: only
// replays whose header's games fit their passes (GamesFitPasses) count, and of a
// taken-over run only the games after the replay's. The names of the others, with the
// reason, go to `unbelieved`.
RunRecords RecordsFromReplays(const std::vector<KeptReplay>& replays,
                              std::vector<std::string>* unbelieved = nullptr);

// The records file in the data folder.
std::string RecordsFilePath(const std::string& dataFolder);

// The records of the data folder: the file's, or when it is missing or damaged, those
// the kept replays show (`rebuilt` is then true; a damaged file's reason is in `note`).
RunRecords LoadRecords(const std::string& dataFolder, bool& rebuilt, std::string& note);

// Writes the records file atomically, making the folder when it is missing. False
// with the reason (naming the file) in `error`.
bool SaveRecords(const std::string& dataFolder, const RunRecords& records, std::string& error);

// The school-year date a number of passes into the year reaches: 600 passes a month
// from April, 20 a day. "6月14日 / June 14".
std::string YearDateText(long long yearPasses);

// The records as lines of a label and a value, for the terminal and the pause menu.
struct RecordLine {
    std::string japanese;
    std::string english;
    std::string value;
};
std::vector<RecordLine> DescribeRecords(const RunRecords& records);

// The records as text for a terminal.
std::string RecordsText(const RunRecords& records);
