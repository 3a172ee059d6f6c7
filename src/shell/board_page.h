#pragma once

// The pause menu's page "Board / ランキング" as plain data: turning the board on and off,
// the player's name (typed on a keyboard, or on an on-screen keyboard moved with the pad's
// directions and chosen with Confirm, or touched), what is sent, the two tables and the
// player's neighbours page by page, and leaving. Steps give an action for the caller to
// carry out on the board client (shell/board_client.h); drawing uses the menu's lines.

#include "shell/board_client.h"
#include "shell/pause_menu.h"

#include <string>
#include <vector>

enum BoardRow : int {
    kBoardRowOn,
    kBoardRowName,
    kBoardRowSent,
    kBoardRowClear,
    kBoardRowAssisted,
    kBoardRowAround,
    kBoardRowLeave,
    kBoardRowBack
};
constexpr int kBoardRows = 8;

// The on-screen keyboard: rows of keys, each a character, and a last row of Space,
// Delete and Done.
struct NameKeyboard {
    bool open = false;
    std::string text;
    int row = 0;
    int column = 0;
};

const std::vector<std::vector<std::string>>& NameKeyboardKeys();

struct BoardPage {
    int cursor = 0;
    NameKeyboard keyboard;
};

enum class BoardAction {
    None,
    TurnOn,
    TurnOff,
    Join,
    ShowClear,
    ShowAssisted,
    ShowAround,
    NextPage,
    PreviousPage,
    Leave,
    Back
};

struct BoardStep {
    BoardAction action = BoardAction::None;
    std::string name;  // Join: the name typed
};

// One menu input on the page (or on its keyboard while that is open).
BoardStep StepBoardPage(BoardPage& page, const BoardClient& client, MenuInput input);

// Text typed on a real keyboard while the name is being written: what DrawableBoardText
// keeps of it, up to 16 characters in all.
void TypeIntoName(NameKeyboard& keyboard, const std::string& typed);

// A touch on the keyboard's key at `row`, `column` (the drawing knows where each is): the
// cursor goes there and the key is pressed.
BoardStep TouchNameKey(BoardPage& page, int row, int column);

MenuPicture DescribeBoardPage(const BoardPage& page, const BoardClient& client);
