#pragma once

// porukaton-sim --verify: plays a replay headless and says whether what its header
// claims (how each game ended, in which pass, with how many credits) is what playing
// it gives. One JSON line on standard output; the exit code says the verdict.

#include <string>

enum VerifyCode : int {
    kVerifyHolds = 0,       // the replay plays to exactly what its header says
    kVerifyFalse = 1,       // it plays to something else
    kVerifyUnreadable = 2,  // not a replay, damaged, or cannot be read
    kVerifyOtherRules = 3,  // made by a version of the game with other rules: not played
    kVerifyNoClaim = 4,     // a replay without a header (format version 1): played, nothing to check
};

// Verifies the replay file at `path`, reading the game's files from `assets`. `line`
// gets the JSON line (or, for kVerifyUnreadable and kVerifyOtherRules, the message).
int VerifyReplay(const std::string& path, const std::string& assets, std::string& line);
