#pragma once

// porukaton-sim --verify: plays a replay headless and says whether what its header
// claims (how each game ended, in which pass, with how many credits) is what playing
// it gives. One JSON line per replay on standard output; the exit code says the verdict
// (of many replays, the worst: VerifyExitCode).

#include <string>
#include <vector>

#include "replay/replay.h"

enum VerifyCode : int {
    kVerifyHolds = 0,       // the replay plays to exactly what its header says
    kVerifyFalse = 1,       // it plays to something else
    kVerifyUnreadable = 2,  // not a replay, damaged, or cannot be read
    kVerifyOtherRules = 3,  // made by a version of the game with other rules: not played
    kVerifyNoClaim = 4,     // a replay without a header (format version 1): played, nothing to check
    kVerifyOverBudget = 5,  // more passes than the budget allows (not played), or over the time budget
};

// What one verification may spend. A replay of more passes than `maxPasses` is refused
// before it is played; `maxSeconds` (0: no limit) stops a verification that takes longer,
// a second guard for a slow machine. The defaults allow some 46 hours of play at 60
// passes a second, a few seconds of work.
struct VerifyLimits {
    long long maxPasses = 10000000;
    double maxSeconds = 60.0;
};

// The name of a verdict's code in the JSON line ("holds", "false", "unreadable",
// "other rules", "no claim", "over budget").
const char* VerifyCodeName(int code);
// How bad a verdict is, for the exit code of many: holds < no claim < other rules <
// over budget < unreadable < false (a false claim is the worst).
int VerifySeverity(int code);
// The exit code of verdicts `a` and `b` together: the worse one.
int WorseVerifyCode(int a, int b);

// What verifying one replay found.
struct VerifyVerdict {
    int code = kVerifyUnreadable;
    // Why the replay was not played (kVerifyUnreadable, kVerifyOtherRules), naming it.
    std::string message;
    // The verdict's JSON line, for every verdict: a replay that was not played has the
    // fields file, verdict, code and error. Always valid JSON: bytes of the name that are
    // not UTF-8 are replaced by U+FFFD.
    std::string json;
    ReplayHeader header;            // as the replay claims it
    std::vector<GameRecord> games;  // as playing it gives them
    long long passes = 0;           // loop passes played
    long long clearPass = 0;        // the run's pass of the last game's clear (0: no clear)
    bool played = false;            // the replay was played (to its end, or to the time budget)
};

// Verifies a replay held in memory: a replay file's text or a share link. `name` is
// what the message and the JSON line call it (a file's path, say). A fresh program
// plays it each time; nothing is read from or written to the disk but the game's
// files under `assets` ("" : none, which verifying does not need).
// Thread-safe: each call has a program, a kit and a random generator of its own, so
// any number of verifications may run at once (in worker threads).
VerifyVerdict VerifyReplayText(const std::string& text, const std::string& name, const std::string& assets,
                               const VerifyLimits& limits = {});

// Reads the replay file at `path` and verifies it; a file that cannot be read is
// kVerifyUnreadable with its reason.
VerifyVerdict VerifyReplayFile(const std::string& path, const std::string& assets,
                               const VerifyLimits& limits = {});

// Verifies the replay file at `path`, reading the game's files from `assets`. `line`
// gets the JSON line (or, for kVerifyUnreadable and kVerifyOtherRules, the message).
int VerifyReplay(const std::string& path, const std::string& assets, std::string& line);
