#pragma once

// Text that comes from a board (players' names, the server's reasons) is never trusted:
// before it is drawn it is made plain. Bytes that are not UTF-8 become U+FFFD, and what
// could change how the text around it is shown goes: control characters (C0, DEL, C1),
// the bidirectional marks, embeddings, overrides and isolates, the line and paragraph
// separators, zero-width characters and the byte-order mark. The game draws with its
// own font and no markup; a page shows the same text as text, never as HTML.

#include <cstddef>
#include <string>

constexpr size_t kBoardNameCharacters = 16;

// `text` made plain as above, at most `characters` characters (then "…").
std::string DrawableBoardText(const std::string& text, size_t characters);

// `text` made plain as DrawableBoardText does, cut to what `columns` columns of the game's
// face hold (a character below U+0080 takes one, any other two, as its wide letters do),
// then "…" (two).
std::string FitBoardText(const std::string& text, size_t columns);

// Why `name` cannot be the player's name on a board, "" when it can: 1 to 16 characters
// of UTF-8, none of those DrawableBoardText removes, no space at either end.
std::string BoardNameProblem(const std::string& name);

// The number of characters (code points) of UTF-8 text.
size_t CountCharacters(const std::string& text);
