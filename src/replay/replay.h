#pragma once

// A replay: the random seed of a run and the buttons held in each of its passes,
// enough to play the run again exactly, in the game's window or in porukaton-sim.
// This is the replay as data; replay/replay_text.h writes and reads it as a replay
// file's text, replay/replay_link.h as a share link, replay/replay_io.h as a file on
// disk (and a recording saved as it grows).
//
// The passes are kept in spans: a span is a number of passes one after another in
// which the same buttons were held, so a year of play is a few thousand spans. (A
// player's run, a kept run, is the shell's: shell/kept_run.h.) A run that ends by
// the window being closed is played back by closing the window in the first pass
// after the last recorded one.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_input.h"
#include "platform/pad_bits.h"

// The version of the game's rules this program plays: a change to any rule that makes
// a replay play differently raises it.
constexpr int kRulesVersion = 1;
constexpr int kReplayMaxGames = 10000;
constexpr long long kReplayMaxPasses = 1000000000;  // some six months of play
// The most spans a replay holds: with its longest lines and a header of kReplayMaxGames
// games, a replay file of this many spans stays within the size the reader takes
// (kReplayFileLimit, 64 MiB). At one span a pass, some 18 hours of play.
constexpr long long kReplayMaxSpans = ((64ll << 20) - (1ll << 20)) / 17;

// Bits of the six buttons in a frame's keys and pad: the joypad's own bits
// (platform/pad_bits.h), 0 down, 1 left, 2 right, 3 up, 4 shot (Z, the pad's first
// button), 5 cancel (X, its second button).
constexpr unsigned kReplayDown = kPadDown;
constexpr unsigned kReplayLeft = kPadLeft;
constexpr unsigned kReplayRight = kPadRight;
constexpr unsigned kReplayUp = kPadUp;
constexpr unsigned kReplayShot = kPadButton1;
constexpr unsigned kReplayCancel = kPadButton2;
constexpr unsigned kReplayButtonMask = kGamePadBits;

// One pass's input: which of the arrow keys, Z and X were down, and which of joypad 1's
// six bits were set. The two are kept apart because the game counts a key and a pad
// bit separately before it merges them.
struct ReplayFrame {
    unsigned keys = 0;
    unsigned pad = 0;
};

// `count` passes one after another with the same frame.
struct ReplaySpan {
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

// The name of an outcome, in replay files and answers ("cleared", "game-over",
// "past-48", "closed").
const char* GameEndName(GameEnd end);
bool GameEndOfName(const std::string& name, GameEnd& end);

// What a replay says of its run besides its passes. A replay with `present` false
// has none (a replay file of version 1).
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
    long long passes = 0;  // the spans' counts add up to it
    std::vector<ReplaySpan> spans;
};

// Adds one pass at the end; false (and nothing added) once the replay holds
// kReplayMaxPasses, or kReplayMaxSpans and the pass would start a new span: the most a
// replay file can.
bool AppendReplayFrame(Replay& replay, ReplayFrame frame);

// Keeps the first `passes` passes and drops the rest.
void TruncateReplay(Replay& replay, long long passes);

// Reads a replay's passes in order.
struct ReplayCursor {
    size_t span = 0;
    long long used = 0;  // passes taken from the current span
    long long pass = 0;  // passes taken in all
};
// False once every pass has been taken.
bool NextReplayFrame(const Replay& replay, ReplayCursor& cursor, ReplayFrame& frame);
// The input of the next pass of a replay played back: its frame's keys and pad bits,
// or, once every pass has been taken, the window closed, as the recorded run ended.
FrameInput NextReplayInput(const Replay& replay, ReplayCursor& cursor);

// The frame of the keyboard's key bytes (1 = down, indexed by key code) and the joypad bits.
ReplayFrame FrameFromInput(const char keys[256], int pad);
// Sets the six keys in `keys` (other bytes untouched) and returns the joypad bits.
int InputFromFrame(ReplayFrame frame, char keys[256]);
