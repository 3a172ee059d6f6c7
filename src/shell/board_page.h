#pragma once

// The pause menu's page "Board / ランキング" as plain data: turning the board on and off,
// the player's name (typed on a keyboard, or on an on-screen keyboard moved with the pad's
// directions and chosen with Confirm, or touched), what is sent, the two tables and the
// player's neighbours page by page, and leaving. Steps give an action for the caller to
// carry out on the board client (shell/board_client.h); drawing uses the menu's lines.
// A clear kept before joining (or while the board was off) can be sent from here: the
// fastest of the kept runs.
// Below the page's rows stand the table's entries, each watched in the theatre or raced
// (Left and Right choose which, Confirm does it).

#include "shell/board_client.h"
#include "shell/pause_menu.h"

#include <string>
#include <vector>

enum BoardRow : int {
    kBoardRowOn,
    kBoardRowName,
    kBoardRowSent,
    kBoardRowSendBest,
    kBoardRowClear,
    kBoardRowAssisted,
    kBoardRowAround,
    kBoardRowLeave,
    kBoardRowBack
};
constexpr int kBoardRows = 9;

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
    int cursor = 0;      // a row, or kBoardRows + an entry of the table
    bool race = false;   // an entry's action: race it as a ghost, not watch it
    bool touch = false;  // opened by touch: the hints speak of taps
    NameKeyboard keyboard;
};

enum class BoardAction {
    None,
    TurnOn,
    TurnOff,
    Join,
    SendBest,
    ShowClear,
    ShowAssisted,
    ShowAround,
    NextPage,
    PreviousPage,
    Leave,
    Back,
    Watch,
    Race
};

struct BoardStep {
    BoardAction action = BoardAction::None;
    std::string name;  // Join: the name typed
    int entry = -1;    // Watch, Race: the table's entry
};

// One menu input on the page (or on its keyboard while that is open).
BoardStep StepBoardPage(BoardPage& page, const BoardClient& client, MenuInput input);

// Text typed on a real keyboard while the name is being written: what DrawableBoardText
// keeps of it, up to 16 characters in all.
void TypeIntoName(NameKeyboard& keyboard, const std::string& typed);

// A touch on the keyboard's key at `row`, `column` (the drawing knows where each is): the
// cursor goes there and the key is pressed.
BoardStep TouchNameKey(BoardPage& page, int row, int column);

// The page as the menu's lines: with the keyboard open, the name typed and one line for
// each row of keys (drawn key by key by the host, which knows where each stands).
MenuPicture DescribeBoardPage(const BoardPage& page, const BoardClient& client);
