#pragma once

// The board's one door to the game's verifier (sim/replay_verify.h): a submitted
// replay's text played headless in this thread, in memory, and what the board needs
// of the verdict.

#include <string>
#include <vector>

#include "replay/replay.h"

struct BoardVerdict {
    bool accepted = false;
    std::string reason;  // why not, in the verifier's words
    std::string json;    // the verifier's JSON line of a replay it played ("" otherwise)
    ReplayHeader header;
    std::vector<GameRecord> games;  // as played
    long long passes = 0;
    long long clearPass = 0;
};

// The longest run the board plays: an hour of passes (the verifier takes a second or so),
// and the most time one verification may take.
constexpr long long kBoardMaxPasses = 60LL * 60 * 60;
constexpr double kBoardMaxVerifySeconds = 20.0;

BoardVerdict VerifyForBoard(const std::string& text);
