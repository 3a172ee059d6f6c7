#pragma once

// A replay: the random seed of a run and the buttons held in each of its passes,
// enough to play the run again exactly, in the game's window or in porukaton-sim.
//
// The file is ASCII text, lines ending in LF (a CR before it is ignored):
//
//   porukaton-replay 2          the format's name and version (1: no header lines)
//   game-version 1.0.0          version 2's header, enough to list the run unplayed:
//   rules 1                       the game's version, the version of its rules,
//   date 2026-12-16T20:25:01Z     when the run started (UTC),
//   speed 100                     the game's speed in percent,
//   game cleared 2345 2470 48     and one line per game played: OUTCOME, the passes
//                                 of its year, the run's pass it ended in, CREDITS
//                                 held at the end (OUTCOME: cleared, game-over,
//                                 past-48, closed)
//   taken-over 3000 1             version 3 only: the run was a replay played back until
//                                 a player took it over at this pass; its first games
//                                 (here 1: ended or under way then) are the replay's
//   seed 1234567890             RandomInt's seed, a decimal 64-bit number
//   passes 4459                 how many loop passes read input
//   # comment                   lines starting with '#' are ignored
//   120 10 00                   COUNT KEYS PAD: the same buttons for COUNT passes
//   ...
//   end 1a2b3c4d                FNV-1a 32-bit hash (8 hex digits) of every line
//                               above this one, each taken with one LF
//
// KEYS and PAD are two hex digits each: bit 0 down, 1 left, 2 right, 3 up, 4 shot
// (Z, the pad's first button), 5 cancel (X, its second button). KEYS says which of
// the arrow keys, Z and X were down, PAD which of joypad 1's bits 0 to 5 were set:
// the two are kept apart because the game counts a key and a pad bit separately
// before it merges them. The runs' counts add up to `passes`. A run that ends by
// the window being closed is played back by closing the window in the first pass
// after the last recorded one.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kReplayVersion = 2;
constexpr int kReplayPlainVersion = 1;      // a replay without a header is still written as version 1
constexpr int kReplayTakenOverVersion = 3;  // version 2 with a taken-over line, written only with one
// The version of the game's rules this program plays: a change to any rule that makes
// a replay play differently raises it.
constexpr int kRulesVersion = 1;
constexpr int kReplayMaxGames = 10000;
constexpr const char* kReplayMagic = "porukaton-replay";
constexpr long long kReplayMaxPasses = 1000000000;  // some six months of play
// The most runs (lines of COUNT KEYS PAD) a replay holds: with its longest lines and a
// header of kReplayMaxGames games, a replay of this many runs stays within the size the
// reader takes (kReplayFileLimit, 64 MiB). At one run a pass, some 18 hours of play.
constexpr long long kReplayMaxRuns = ((64ll << 20) - (1ll << 20)) / 17;

// Bits of the six buttons in KEYS and PAD.
constexpr unsigned kReplayDown = 1u << 0;
constexpr unsigned kReplayLeft = 1u << 1;
constexpr unsigned kReplayRight = 1u << 2;
constexpr unsigned kReplayUp = 1u << 3;
constexpr unsigned kReplayShot = 1u << 4;
constexpr unsigned kReplayCancel = 1u << 5;
constexpr unsigned kReplayButtonMask = 0x3f;

// One pass's input: the keys and the joypad bits of the six buttons.
struct ReplayFrame {
    unsigned keys = 0;
    unsigned pad = 0;
};

struct ReplayRun {
    long long count;
    ReplayFrame frame;
};

// How one game of a run ended.
enum class GameEnd { Cleared, GameOver, Past48, Closed };

struct GameRecord {
    GameEnd end = GameEnd::Closed;
    long long yearPasses = 0;  // passes of the year played (a clear's: the pass it came in)
    long long endPass = 0;     // the run's pass in which the game ended
    int credits = 0;           // credits held at the end (48 for a clear)
};

bool operator==(const GameRecord& a, const GameRecord& b);

// The file's name of an outcome ("cleared", "game-over", "past-48", "closed").
const char* GameEndName(GameEnd end);
bool GameEndOfName(const std::string& name, GameEnd& end);

// Version 2's header. A replay with `present` false is written as version 1.
struct ReplayHeader {
    bool present = false;
    std::string gameVersion;  // letters, digits and . + - _ ~ only
    int rules = kRulesVersion;
    std::string date;  // YYYY-MM-DDTHH:MM:SSZ
    int speed = 100;   // 1 to 1000
    std::vector<GameRecord> games;
    long long takenOverPass = -1;  // the pass a player took the run over at (-1: played from the start)
    long long othersGames = 0;     // the games that were the replay's then
};

struct Replay {
    ReplayHeader header;
    uint64_t seed = 0;
    long long passes = 0;
    std::vector<ReplayRun> runs;
};

// Adds one pass at the end; false (and nothing added) once the replay holds
// kReplayMaxPasses, or kReplayMaxRuns and the pass would start a new run: the most a
// replay file can.
bool AppendReplayFrame(Replay& replay, ReplayFrame frame);

// Keeps the first `passes` passes and drops the rest.
void TruncateReplay(Replay& replay, long long passes);

// Reads a replay's passes in order.
struct ReplayCursor {
    size_t run = 0;
    long long used = 0;  // passes taken from the current run
    long long pass = 0;  // passes taken in all
};
// False once every pass has been taken.
bool NextReplayFrame(const Replay& replay, ReplayCursor& cursor, ReplayFrame& frame);

// The frame of the keyboard's key bytes (1 = down, indexed by key code) and the joypad bits.
ReplayFrame FrameFromInput(const char keys[256], int pad);
// Sets the six keys in `keys` (other bytes untouched) and returns the joypad bits.
int InputFromFrame(ReplayFrame frame, char keys[256]);

std::string WriteReplay(const Replay& replay);

// True when the text starts with the replay format's name.
bool LooksLikeReplay(const std::string& text);

// Parses a replay. On failure returns false with the reason in `error` (without
// the file's name).
bool ReadReplay(const std::string& text, Replay& replay, std::string& error);

// Reads a whole file of at most kReplayFileLimit bytes (as porukaton-sim reads its
// input); an empty file is refused. On failure returns false with the reason in `error`.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error);

// Reads and parses a replay file, or a file holding a share link (replay/replay_link.h);
// the error names the file.
bool LoadReplayFile(const std::string& path, Replay& replay, std::string& error);

// A replay file being recorded. The file on disk is replaced by a snapshot of the
// replay so far as soon as the run starts, then every kReplaySnapshotSeconds and at
// the end: at every moment it is the old file (before the first snapshot) or a whole,
// valid replay of the run up to a few seconds before, whatever ends the run.
struct ReplayTarget {
    std::string path;
    bool created = false;  // the file was made by ClaimReplayTarget
    bool saved = false;    // a snapshot has replaced it since
    std::chrono::steady_clock::time_point lastSave;
    std::string error;  // why the last snapshot failed ("" when it did not), naming the file
    // The text of the replay's runs but its last (which may still grow), kept between
    // snapshots so that each one writes only what is new into it.
    std::string runLines;
    size_t runsWritten = 0;
};

constexpr int kReplaySnapshotSeconds = 3;

// Claims `path` for recording `replay` (its seed set, no passes yet). Without `force`
// the file is created at once, holding the empty replay, and anything of that name
// (a link, a file that cannot be read) is refused; with `force` the old file stays as
// it is until the first snapshot. False with the reason (naming the file) in `error`.
bool ClaimReplayTarget(const std::string& path, bool force, const Replay& replay, ReplayTarget& target,
                       std::string& error);

// Replaces the file with the replay as it is now. False with the reason in target.error.
bool SaveReplaySnapshot(ReplayTarget& target, const Replay& replay);

// Saves a snapshot when none has been saved yet or the last is kReplaySnapshotSeconds
// old. False only when a snapshot was due and failed (the reason in target.error).
bool SaveReplayWhenDue(ReplayTarget& target, const Replay& replay);

// What a recording has said on stderr, so that each thing is said once.
struct RecordingNotes {
    bool fullSaid = false;
    bool saveFailureSaid = false;
};

// Adds one pass to a recording and, with a `target`, saves a snapshot when one is due.
// Says on stderr, once each and with `program` in front, that the recording has
// reached kReplayMaxPasses (it keeps what it has) and that a snapshot failed.
void RecordPass(Replay& replay, ReplayFrame frame, ReplayTarget* target, RecordingNotes& notes,
                const char* program);

// Gives the file up when the run never started: a file the claim created is removed,
// an old file is left as it was.
void AbandonReplayTarget(ReplayTarget& target);
