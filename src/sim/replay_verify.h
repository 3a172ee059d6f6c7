#pragma once

// porukaton-sim --verify: plays a replay headless and says whether what its header
// claims (how each game ended, in which pass, with how many credits) is what playing
// it gives. One JSON line on standard output; the exit code says the verdict.

#include <string>
#include <vector>

#include "replay/replay_file.h"

enum VerifyCode : int {
    kVerifyHolds = 0,       // the replay plays to exactly what its header says
    kVerifyFalse = 1,       // it plays to something else
    kVerifyUnreadable = 2,  // not a replay, damaged, or cannot be read
    kVerifyOtherRules = 3,  // made by a version of the game with other rules: not played
    kVerifyNoClaim = 4,     // a replay without a header (format version 1): played, nothing to check
};

// What verifying one replay found.
struct VerifyVerdict {
    int code = kVerifyUnreadable;
    // Why the replay was not played (kVerifyUnreadable, kVerifyOtherRules), naming it.
    std::string message;
    // The JSON line of a replay that was played ("" otherwise).
    std::string json;
    ReplayHeader header;            // as the replay claims it
    std::vector<GameRecord> games;  // as playing it gives them
    long long passes = 0;           // loop passes played
    long long clearPass = 0;        // the run's pass of the last game's clear (0: no clear)
};

// Verifies a replay held in memory: a replay file's text or a share link. `name` is
// what the message and the JSON line call it (a file's path, say). A fresh program
// plays it each time; nothing is read from or written to the disk but the game's
// files under `assets` ("" : none, which verifying does not need).
VerifyVerdict VerifyReplayText(const std::string& text, const std::string& name, const std::string& assets);

// Verifies the replay file at `path`, reading the game's files from `assets`. `line`
// gets the JSON line (or, for kVerifyUnreadable and kVerifyOtherRules, the message).
int VerifyReplay(const std::string& path, const std::string& assets, std::string& line);
