#pragma once

// Pieces of what the user gave (a word of a file, an option) quoted in a message:
// short, and with nothing that could upset a terminal or a log.

#include <string>

// At most `limit` bytes of `text` in single quotes, bytes outside printable ASCII
// written as \xHH and a cut marked with "...".
std::string QuoteForMessage(const std::string& text, size_t limit = 24);
