#pragma once

// The pause menu as plain data: what it shows and how it answers the player's
// keys and joypad buttons. The SDL kit opens it, feeds it input and draws it
// (platform/sdl/sdl_kit_pause.cpp); while it is open the game does not run.
//
// The first page holds Resume, Restart, the music and effects volumes, the window's size,
// the records and replays pages, the whole screen, the assists (the game's speed,
// toggled fire, high contrast), the ghost to race, the controls page and Quit; the controls page gives the
// game's buttons other keys and joypad buttons. Up and Down move, Left and Right
// change a value, Confirm chooses, Back returns (from the first page it closes
// the menu), Pause (Escape, the joypad's Start) closes it from anywhere.
// Quit asks once: its page holds Quit (under the cursor, so that a second Confirm
// quits) and Back; Back and Pause answer it by returning to the first page.

#include "shell/key_bindings.h"
#include "shell/settings_file.h"

#include <string>
#include <vector>

enum class MenuInput { None, Up, Down, Left, Right, Confirm, Back, Pause };

// Records and Replays are the kept runs' pages (shell/runs_pages.h); the board's page is
// shell/board_page.h's, stepped by the host (StepPauseMenu only closes it with Pause).
enum class MenuPage { Main, Controls, Records, Replays, Board, AskQuit };

// Rows of the first page.
enum MainRow : int {
    kRowResume,
    kRowRestart,
    kRowMusic,
    kRowEffects,
    kRowWindowSize,
    kRowRecords,
    kRowReplays,
    kRowFullscreen,
    kRowSpeed,
    kRowToggledFire,
    kRowHighContrast,
    kRowGhost,
    kRowBoard,
    kRowControls,
    kRowQuit
};
constexpr int kMainRows = 15;
// Rows of the controls page: the six keys (in Action order), the joypad's two
// buttons, the defaults and the way back.
constexpr int kRowPadShot = kActionCount;
constexpr int kRowPadCancel = kActionCount + 1;
constexpr int kRowDefaults = kActionCount + 2;
constexpr int kRowBack = kActionCount + 3;
constexpr int kControlRows = kActionCount + 4;
// Rows of the page that asks before quitting.
constexpr int kRowAskQuit = 0;
constexpr int kRowAskBack = 1;
constexpr int kAskRows = 2;

// Where and when the menu opens, for the rows that apply and what its pages say: on a
// touch screen (no window, no keys to give other buttons), in a browser (no window to size
// or make the whole screen: the page does both), and whether a year is kept as a replay
// (not on the title, where nothing is kept yet, nor in the theatre).
struct MenuPlace {
    bool touch = false;
    bool web = false;
    bool yearKept = true;
};

// The first page's rows (MainRow numbers, in order) that do something there: in a browser
// neither the window's size nor the whole screen; by touch neither of those nor the
// controls page (which gives keys other buttons).
std::vector<int> MainRowsFor(const MenuPlace& place);
bool MainRowShown(const MenuPlace& place, int row);

struct PauseMenu {
    MenuPlace place;  // kept as the menu opens and closes; the host sets it
    bool open = false;
    MenuPage page = MenuPage::Main;
    int cursor = 0;
    bool capturing = false;  // the row under the cursor waits for a key or joypad button
    int listRows = 0;        // the replays page's kept replays (its row 0 is the way back)
    bool race = false;       // the replays page's action: race a kept run as a ghost, not watch it
};

// What a step of the menu did, besides moving its own cursor.
struct MenuResult {
    bool soundChanged = false;     // a volume
    bool windowChanged = false;    // the window's size or the whole screen
    bool assistsChanged = false;   // the game's speed, toggled fire or high contrast
    bool ghostChanged = false;     // the ghost to race (from the next run on)
    bool settingsChanged = false;  // any setting: the file is to be written
    bool closed = false;           // the game goes on
    bool quit = false;             // the same as closing the window
    bool listWanted = false;       // the replays page opened: the kept replays are to be listed
    int chosenReplay = -1;         // the replays page's kept replay (0 the newest) to play
    bool race = false;             // chosenReplay is raced as a ghost in a new game, not watched
    bool restart = false;          // a new game at once: the run ends and a fresh one starts in play
    bool boardOpened = false;      // the board's page opened: its inputs go to the board page
};

void OpenPauseMenu(PauseMenu& menu);

// The first page's row (MainRow) drawn as its `line`th line, and the line a row is drawn
// as (-1 when it is not shown there).
int MainRowOfLine(const MenuPlace& place, int line);
int LineOfMainRow(const MenuPlace& place, int row);

// From a page back to the first page, on that page's row (the board page's Back).
void ReturnToMainPage(PauseMenu& menu);

// One input; `largestScale` is the largest window the screen holds (1 or more).
MenuResult StepPauseMenu(PauseMenu& menu, GameSettings& settings, MenuInput input, int largestScale);

// A key pressed (the game's key code) while the menu is open: it names a key to
// bind while a key row waits for one, otherwise it is a menu input.
MenuResult PressKeyInMenu(PauseMenu& menu, GameSettings& settings, int key, int largestScale);
// A joypad button pressed (its state bit): the same for the joypad.
MenuResult PressPadInMenu(PauseMenu& menu, GameSettings& settings, int bit, int largestScale);

// The menu input of a key: the bound keys first, then the arrows, Return,
// Space and the keypad's Enter (Confirm), Backspace (Back) and Escape (Pause).
MenuInput MenuInputOfKey(const KeyBindings& bindings, int key);
// The menu input of a joypad state bit: the directions, the bound shot and
// cancel buttons, and Start.
MenuInput MenuInputOfPad(const KeyBindings& bindings, int bit);

// The keys and the joypad button that confirm in the menu, and that go back, as its
// hints name them: the player's bound key, the menu's own key while no action has it,
// and the bound button ("Z/Enter/pad A", "X/Backspace/pad B"; "Space/Enter/pad A"
// with the shot on Space).
std::string MenuConfirmNames(const KeyBindings& bindings);
std::string MenuBackNames(const KeyBindings& bindings);

// One line of the menu as it is drawn.
struct MenuLine {
    std::string japanese;
    std::string english;
    std::string value;  // empty for none
    bool selected = false;
};

struct MenuPicture {
    std::string titleJapanese;
    std::string titleEnglish;
    std::vector<MenuLine> lines;
    std::string hint;  // what the keys do here, in English
};

MenuPicture DescribePauseMenu(const PauseMenu& menu, const GameSettings& settings);

// Keeps a key or joypad button that went down while the menu was open from
// reaching the game as a fresh press: it reads as up until it is released.
// A key held all through, from the game's last pass on, keeps reading down.
struct HeldInputGate {
    char blocked[256] = {};
    int blockedPad = 0;
};

// When the menu closes: `seen` and `seenPad` are what the game read in its last
// pass, `now` and `nowPad` what is down now (both as the game reads them).
void HoldBackNewPresses(HeldInputGate& gate, const char seen[256], int seenPad, const char now[256],
                        int nowPad);
// Each later read of the keys and of the joypad bits: what was released is let
// go, what is still held reads as up.
void PassHeldKeys(HeldInputGate& gate, char keys[256]);
int PassHeldPad(HeldInputGate& gate, int pad);
