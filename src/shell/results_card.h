#pragma once

// The results card the shell shows over the game's own clear and game-over screens:
// what the year just played came to, next to the player's best. Made from how the
// game ended (the watch's record) and the records as they stood before it; drawing
// it and its Share and Restart buttons is the host's.

#include <string>
#include <vector>

#include "replay/replay.h"
#include "shell/run_records.h"

struct ResultsCard {
    GameEnd end = GameEnd::GameOver;
    int credits = 0;
    long long yearPasses = 0;
    std::string reached;    // the school date the year reached: "3月30日 / March 30"
    std::string clearTime;  // a clear's time to clear at 60 passes a second, "1:23.45" ("" otherwise)
    std::string best;  // the player's best after this game: the fastest clear, else the closest short of 48
    bool newRecord = false;  // this game set that best
    bool assisted = false;   // played below full speed: its clears have records of their own
};

// The card of a finished game (a clear or a game over; a game past 48 shows its count
// and no record) played at `speed` per cent, with the records from before it.
ResultsCard MakeResultsCard(const GameRecord& game, const RunRecords& before, int speed = 100);

// A number of passes as a time at 60 passes a second: "1:23.45".
std::string PassesAsTime(long long passes);

// The card as lines of a label and a value, the first line its heading.
std::vector<RecordLine> DescribeResultsCard(const ResultsCard& card);
