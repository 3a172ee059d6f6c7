#pragma once

// A replay as a share link's fragment: compact, URL-safe text that a web page (or
// `porukaton --replay` given a file holding it) plays like the replay file itself.
//
//   r1.<base64url, no padding>
//
// The bytes: the seed (8 bytes, little-endian), the pass count and the number of spans
// (unsigned LEB128 varints), then per span its count and its buttons, KEYS | PAD << 6
// (varints), and last a 4-byte FNV-1a check of all the bytes before it. The spans
// already fold repeated passes, so a cleared year is a few kilobytes of text. The
// header of a kept replay is not carried: playing the run tells its outcome again.

#include <string>

#include "replay/replay.h"

constexpr const char* kReplayLinkPrefix = "r1.";
// The longest link text read: far above a year's, far below what would strain memory.
constexpr size_t kReplayLinkLimit = 4u << 20;

std::string ReplayToLink(const Replay& replay);

// True when the text starts like a link ("r1.", or "#r1." as a fragment is written).
bool LooksLikeReplayLink(const std::string& text);

// Reads a link (with or without its '#', surrounding white space ignored). On failure
// returns false with the reason in `error`.
bool ReplayFromLink(const std::string& text, Replay& replay, std::string& error);
