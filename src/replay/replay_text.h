#pragma once

// A replay (replay/replay.h) as the text of a replay file. The file is ASCII text,
// lines ending in LF (a CR before it is ignored):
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
//   120 10 00                   COUNT KEYS PAD: a span, the same buttons for COUNT passes
//   ...
//   end 1a2b3c4d                FNV-1a 32-bit hash (8 hex digits) of every line
//                               above this one, each taken with one LF
//
// KEYS and PAD are two hex digits each, a frame's bits (kReplayDown ... kReplayCancel).
// The spans' counts add up to `passes`.

#include <cstdint>
#include <string>
#include <string_view>

#include "replay/replay.h"

constexpr int kReplayVersion = 2;
constexpr int kReplayPlainVersion = 1;      // a replay without a header is still written as version 1
constexpr int kReplayTakenOverVersion = 3;  // version 2 with a taken-over line, written only with one
constexpr const char* kReplayMagic = "porukaton-replay";

std::string WriteReplay(const Replay& replay);

// True when the text starts with the replay format's name.
bool LooksLikeReplay(const std::string& text);

// Parses a replay. On failure returns false with the reason in `error` (without
// the file's name).
bool ReadReplay(const std::string& text, Replay& replay, std::string& error);

// The text in pieces, for a writer that keeps what it wrote before (a recording's
// snapshots, replay/replay_io.h): WriteReplay is the head, a line for each span and
// the end line over the hash of all of them.
std::string ReplayHeadText(const Replay& replay);
void AppendSpanLine(std::string& out, const ReplaySpan& span);
constexpr uint32_t kReplayHashStart = 2166136261u;
// The hash carried on over more text: start at kReplayHashStart.
uint32_t HashReplayText(uint32_t hash, std::string_view text);
std::string ReplayEndLine(uint32_t hash);
