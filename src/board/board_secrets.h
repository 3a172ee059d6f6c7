#pragma once

// The board's secrets and seeds: random bytes from the operating system, and the
// SHA-256 digest the tokens are kept as.

#include <cstdint>
#include <string>

// `count` random bytes from the operating system (getrandom); false if it fails.
bool OsRandomBytes(void* out, size_t count);

// A new player's token: 256 random bits as 64 lower-case hex digits ("" on failure).
std::string NewToken();

// A new ticket's seed: 64 random bits (false on failure).
bool NewSeed(uint64_t& seed);

// The SHA-256 digest of `text` as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& text);
