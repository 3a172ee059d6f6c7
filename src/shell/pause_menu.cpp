/*
 * Runs the pause menu as a small state machine over PauseMenu. Key and joypad presses become a
 * MenuInput through the player's bindings, and StepPauseMenu lets it move the cursor, change a
 * setting, switch the page or close the menu. While a row waits for a new binding, the press
 * functions take the raw key or button first. Settings are edited in place, and the returned
 * MenuResult flags tell the caller what has changed or is asked for. DescribePauseMenu turns the
 * same state into text without changing it. The held-input functions at the end work apart from
 * the menu, on a HeldInputGate.
 */
#include "shell/pause_menu.h"

#include <algorithm>

namespace {

struct RowText {
    const char* japanese;
    const char* english;
};

// Indexed by row number, so the order here must match the kRow constants.
constexpr RowText kMainText[kMainRows] = {
    {"続ける", "Resume"},
    {"はじめから", "Restart"},
    {"音楽の音量", "Music volume"},
    {"効果音の音量", "Effects volume"},
    {"ウィンドウの大きさ", "Window size"},
    {"記録", "Records"},
    {"リプレイ", "Replays"},
    {"全画面", "Fullscreen"},
    {"ゲームの速さ", "Game speed"},
    {"ショットの切り替え", "Toggled fire"},
    {"弾を見やすく", "High contrast"},
    {"ゴースト", "Ghost"},
    {"ランキング", "Board"},
    {"操作の設定", "Controls"},
    {"ゲームをやめる", "Quit"},
};

// The first six rows must also follow the order of Action, because the cursor is cast to an Action
// when a key is bound.
constexpr RowText kControlText[kControlRows] = {
    {"ショット", "Shot"},
    {"キャンセル", "Cancel"},
    {"上", "Up"},
    {"下", "Down"},
    {"左", "Left"},
    {"右", "Right"},
    {"パッドのショット", "Pad shot"},
    {"パッドのキャンセル", "Pad cancel"},
    {"初期設定に戻す", "Defaults: Z, X, arrows, A, B"},
    {"戻る", "Back"},
};

constexpr RowText kAskText[kAskRows] = {
    {"やめる", "Quit"},
    {"戻る", "Back"},
};

// StepPauseMenu takes the cursor modulo this count, so it must never be 0. The replays' page has
// its Back row besides the listed runs and so keeps one row even with an empty list.
int RowCount(const PauseMenu& menu) {
    switch (menu.page) {
    case MenuPage::Main: return kMainRows;
    case MenuPage::Controls: return kControlRows;
    case MenuPage::Records: return 1;
    case MenuPage::Replays: return menu.listRows + 1;
    case MenuPage::Board: return 1;
    case MenuPage::AskQuit: return kAskRows;
    }
    return 1;
}

// Back from a page to the first page, on the page's own row.
void BackToMain(PauseMenu& menu) {
    // Remembered before the page is overwritten, since it decides which row the cursor lands on.
    const MenuPage page = menu.page;
    menu.page = MenuPage::Main;
    menu.cursor = page == MenuPage::Controls  ? kRowControls
                  : page == MenuPage::Records ? kRowRecords
                  : page == MenuPage::Board   ? kRowBoard
                  : page == MenuPage::AskQuit ? kRowQuit
                                              : kRowReplays;
}

// Only meaningful on the controls' page, where these row numbers are also indexes into
// KeyBindings::keys.
bool KeyRow(int row) {
    return row >= 0 && row < kActionCount;
}

bool PadRow(int row) {
    return row == kRowPadShot || row == kRowPadCancel;
}

// The flags are set only when the clamped value differs, so pressing Right at kMaxVolume reports
// nothing to apply or store.
void ChangeVolume(int& volume, int by, MenuResult& result) {
    const int next = std::clamp(volume + by, 0, kMaxVolume);
    if (next != volume) {
        volume = next;
        result.soundChanged = true;
        result.settingsChanged = true;
    }
}

void ChangeScale(GameSettings& settings, int by, int largestScale, MenuResult& result) {
    // The caller's limit is forced to at least 1 first, because std::clamp needs its lower bound
    // not above its upper one. A stored scale above the limit comes down at the next step: at 5
    // with a largest of 2, even Right gives 2.
    const int largest = std::clamp(largestScale, 1, kMaxWindowScale);
    const int next = std::clamp(settings.windowScale + by, 1, largest);
    if (next != settings.windowScale) {
        settings.windowScale = next;
        result.windowChanged = true;
        result.settingsChanged = true;
    }
}

// Takes the wanted state rather than toggling: Left on a row that is already off changes nothing
// and sets no flag.
void SetFullscreen(GameSettings& settings, bool on, MenuResult& result) {
    if (settings.fullscreen != on) {
        settings.fullscreen = on;
        result.windowChanged = true;
        result.settingsChanged = true;
    }
}

void SetSpeed(GameSettings& settings, int next, MenuResult& result) {
    if (next != settings.gameSpeed) {
        settings.gameSpeed = next;
        result.assistsChanged = true;
        result.settingsChanged = true;
    }
}

// Works on the setting by reference, so toggled fire and high contrast share one path and raise
// the same flags.
void SetAssist(bool& assist, bool on, MenuResult& result) {
    if (assist != on) {
        assist = on;
        result.assistsChanged = true;
        result.settingsChanged = true;
    }
}

// Off, my best, the last run, and round again (`by` -1 the other way).
void ChangeGhostChoice(GameSettings& settings, int by, MenuResult& result) {
    constexpr int kChoices = 3;
    // kChoices is added before the remainder because a negative left side would give a negative
    // result: from 0, Left gives (0 + 3 - 1) % 3 = 2. This relies on GhostChoice having the values
    // 0 to 2. A step of one always lands on another choice, so the flags need no comparison.
    settings.ghost = static_cast<GhostChoice>((static_cast<int>(settings.ghost) + kChoices + by) % kChoices);
    result.ghostChanged = true;
    result.settingsChanged = true;
}

// The menu closed, or opened afresh: only where it opens stays.
void Reset(PauseMenu& menu) {
    // Copied out first, since assigning a fresh PauseMenu wipes every field. `place` describes the
    // surroundings, not the menu's progress, and decides which rows are shown.
    const MenuPlace place = menu.place;
    menu = PauseMenu{};
    menu.place = place;
}

// Callers add their own flag (restart, quit, a chosen replay) to the result. Anything they need
// from the menu, such as the cursor, must be read before this call resets it.
MenuResult Close(PauseMenu& menu) {
    Reset(menu);
    MenuResult result;
    result.closed = true;
    return result;
}

// Left (-1) or Right (+1) on a row of the first page.
MenuResult ChangeMainRow(const PauseMenu& menu, GameSettings& settings, int by, int largestScale) {
    // On/off rows take the direction as the state, Left for off and Right for on; the others step.
    // Rows that open a page or act only on Confirm fall to the default and do nothing.
    MenuResult result;
    switch (menu.cursor) {
    case kRowMusic: ChangeVolume(settings.musicVolume, by, result); break;
    case kRowEffects: ChangeVolume(settings.effectsVolume, by, result); break;
    case kRowWindowSize: ChangeScale(settings, by, largestScale, result); break;
    case kRowFullscreen: SetFullscreen(settings, by > 0, result); break;
    case kRowSpeed: SetSpeed(settings, StepGameSpeed(settings.gameSpeed, by), result); break;
    case kRowToggledFire: SetAssist(settings.toggledFire, by > 0, result); break;
    case kRowHighContrast: SetAssist(settings.highContrast, by > 0, result); break;
    case kRowGhost: ChangeGhostChoice(settings, by, result); break;
    default: break;
    }
    return result;
}

// Unlike Left and Right, Confirm goes one way only, so the stepped rows wrap round here to keep
// every value within reach.
MenuResult ConfirmMainRow(PauseMenu& menu, GameSettings& settings, int largestScale) {
    switch (menu.cursor) {
    case kRowResume: return Close(menu);
    case kRowFullscreen: {
        MenuResult result;
        SetFullscreen(settings, !settings.fullscreen, result);
        return result;
    }
    case kRowWindowSize: {
        // Confirm steps through the sizes, back to 1x after the largest.
        MenuResult result;
        const int largest = std::clamp(largestScale, 1, kMaxWindowScale);
        // At the largest size the step is 1 - scale, which lands on 1: from 3 with a largest of 3
        // it is -2. When the largest is 1 the step is 0 and nothing is reported.
        ChangeScale(settings, settings.windowScale >= largest ? 1 - settings.windowScale : 1, largest,
                    result);
        return result;
    }
    case kRowSpeed: {
        // Confirm steps down to 50 %, then back to 100 %.
        MenuResult result;
        const int slower = StepGameSpeed(settings.gameSpeed, -1);
        // Getting the same speed back from StepGameSpeed means it is already the slowest, and that
        // is the cue to return to full speed.
        SetSpeed(settings, slower == settings.gameSpeed ? kFullSpeed : slower, result);
        return result;
    }
    case kRowToggledFire:
    case kRowHighContrast: {
        MenuResult result;
        // A reference, so that SetAssist writes to the setting itself and not to a copy.
        bool& assist = menu.cursor == kRowToggledFire ? settings.toggledFire : settings.highContrast;
        SetAssist(assist, !assist, result);
        return result;
    }
    case kRowGhost: {
        MenuResult result;
        ChangeGhostChoice(settings, 1, result);
        return result;
    }
    case kRowControls:
        menu.page = MenuPage::Controls;
        menu.cursor = 0;
        return MenuResult{};
    case kRowRecords:
        menu.page = MenuPage::Records;
        menu.cursor = 0;
        return MenuResult{};
    case kRowBoard: {
        menu.page = MenuPage::Board;
        menu.cursor = 0;
        MenuResult result;
        // Only reports the opening; from here on StepPauseMenu handles nothing but Pause on this
        // page.
        result.boardOpened = true;
        return result;
    }
    case kRowReplays: {
        menu.page = MenuPage::Replays;
        menu.cursor = 0;
        // Until the caller answers `listWanted` and sets the count, the page has just its Back
        // row, so no run from an earlier list can be chosen.
        menu.listRows = 0;
        // The page opens on watching; Left or Right switches to racing.
        menu.race = false;
        MenuResult result;
        result.listWanted = true;
        return result;
    }
    case kRowRestart: {
        MenuResult result = Close(menu);
        result.restart = true;
        return result;
    }
    case kRowQuit:
        menu.page = MenuPage::AskQuit;
        // The cursor starts on Quit, so a second Confirm quits.
        menu.cursor = kRowAskQuit;
        return MenuResult{};
    default: return MenuResult{};
    }
}

// Confirm on the page that asks: Quit quits, Back returns to the first page.
MenuResult ConfirmAskRow(PauseMenu& menu) {
    if (menu.cursor == kRowAskQuit) {
        MenuResult result = Close(menu);
        result.quit = true;
        return result;
    }
    BackToMain(menu);
    return MenuResult{};
}

MenuResult ConfirmControlRow(PauseMenu& menu, GameSettings& settings) {
    MenuResult result;
    if (KeyRow(menu.cursor) || PadRow(menu.cursor)) {
        // Nothing is bound yet: the next press reaches PressKeyInMenu or PressPadInMenu, whichever
        // fits the row.
        menu.capturing = true;
    } else if (menu.cursor == kRowDefaults) {
        // Compared first, so that restoring defaults already in force does not count as a change.
        if (!(settings.bindings == KeyBindings{})) {
            settings.bindings = KeyBindings{};
            result.settingsChanged = true;
        }
    } else if (menu.cursor == kRowBack) {
        BackToMain(menu);
    }
    return result;
}

// Confirm on a kept runs' page: its row 0 goes back, a kept replay is chosen.
MenuResult ConfirmRunsRow(PauseMenu& menu) {
    MenuResult result;
    if (menu.page == MenuPage::Replays && menu.cursor > 0) {
        // Row 0 is Back, so row 1 is replay 0. Both values are taken before Close resets the
        // cursor and `race`.
        const int chosen = menu.cursor - 1;
        const bool race = menu.race;
        result = Close(menu);
        result.chosenReplay = chosen;
        result.race = race;
        return result;
    }
    BackToMain(menu);
    return result;
}

// Ends the wait for a press, whether it bound something or was given up. The menu stays open with
// the cursor on the same row.
MenuResult Bound(PauseMenu& menu, bool changed) {
    menu.capturing = false;
    MenuResult result;
    result.settingsChanged = changed;
    return result;
}

std::string YesNo(bool on) {
    return on ? "オン / On" : "オフ / Off";
}

std::string GhostValue(GhostChoice choice) {
    switch (choice) {
    case GhostChoice::MyBest: return "自己ベスト / My best";
    case GhostChoice::LastRun: return "前回 / The last run";
    // Off leaves the switch and borrows the wording of the on/off rows.
    case GhostChoice::Off: break;
    }
    return YesNo(false);
}

// A key as the hints write it: the arrows as arrows, Return as Enter.
std::string HintKeyName(int key) {
    switch (key) {
    case kKeyUp: return "↑";
    case kKeyDown: return "↓";
    case kKeyLeft: return "←";
    case kKeyRight: return "→";
    case kKeyReturn: return "Enter";
    default: break;
    }
    const char* name = KeyName(key);
    // A code without a name, as damaged bindings could hold, shows as "?" instead of building a
    // string from null.
    return name != nullptr ? name : "?";
}

bool BoundToAction(const KeyBindings& bindings, int key) {
    return std::find(std::begin(bindings.keys), std::end(bindings.keys), key) != std::end(bindings.keys);
}

// The keys and the joypad button that give an action's menu input: the bound key, the
// menu's own key for it while no action has that key, and the bound button.
std::string InputNames(const KeyBindings& bindings, Action action, int menuKey, int padBit) {
    const int bound = bindings.keys[static_cast<int>(action)];
    std::string names = HintKeyName(bound);
    // The menu's own key is named only while no action has it, because MenuInputOfKey lets a bound
    // key win. The defaults give "Z/Enter/pad A" for Shot; with the shot on Return it is
    // "Enter/pad A".
    if (bound != menuKey && !BoundToAction(bindings, menuKey)) {
        names += "/" + HintKeyName(menuKey);
    }
    const char* pad = PadButtonName(padBit);
    if (pad != nullptr) {
        names += std::string("/pad ") + pad;
    }
    return names;
}

// The two directions' keys ("↑↓"; "W S/↑↓" when they are bound to W and S).
std::string DirectionNames(const KeyBindings& bindings, Action first, Action second, int firstArrow,
                           int secondArrow) {
    const int a = bindings.keys[static_cast<int>(first)];
    const int b = bindings.keys[static_cast<int>(second)];
    if (a == firstArrow && b == secondArrow) {
        return HintKeyName(a) + HintKeyName(b);
    }
    std::string names = HintKeyName(a) + " " + HintKeyName(b);
    // The arrows are named as a pair or not at all. With Up on W and Down still on its arrow, the
    // result is just "W ↓", since one arrow already belongs to an action.
    if (!BoundToAction(bindings, firstArrow) && !BoundToAction(bindings, secondArrow)) {
        names += "/" + HintKeyName(firstArrow) + HintKeyName(secondArrow);
    }
    return names;
}

}  // namespace

std::string MenuConfirmNames(const KeyBindings& bindings) {
    return InputNames(bindings, Action::Shot, kKeyReturn, bindings.padShot);
}

std::string MenuBackNames(const KeyBindings& bindings) {
    return InputNames(bindings, Action::Cancel, kKeyBack, bindings.padCancel);
}

// Ascending row order, the same as DescribePauseMenu adds its lines in, so an index into this list
// is also the index of the drawn line.
std::vector<int> MainRowsFor(const MenuPlace& place) {
    std::vector<int> rows;
    for (int row = 0; row < kMainRows; ++row) {
        if (MainRowShown(place, row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool MainRowShown(const MenuPlace& place, int row) {
    const bool window = row == kRowWindowSize || row == kRowFullscreen;
    // The window rows are hidden on the web and on touch, the key bindings on touch only. Resume
    // is shown everywhere, and the cursor loops in StepPauseMenu rely on some row being shown.
    const bool doesNothing = ((place.web || place.touch) && window) || (place.touch && row == kRowControls);
    return row >= 0 && row < kMainRows && !doesNothing;
}

int MainRowOfLine(const MenuPlace& place, int line) {
    const std::vector<int> rows = MainRowsFor(place);
    return line >= 0 && line < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(line)] : -1;
}

// The inverse of MainRowOfLine; a row hidden in this place gives -1.
int LineOfMainRow(const MenuPlace& place, int row) {
    const std::vector<int> rows = MainRowsFor(place);
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

void OpenPauseMenu(PauseMenu& menu) {
    // Clears the page, cursor and any wait for a key left from last time, so the menu opens on its
    // first page.
    Reset(menu);
    menu.open = true;
}

void ReturnToMainPage(PauseMenu& menu) {
    // Already on the first page, the cursor must stay where it is; BackToMain would move it to the
    // replays' row.
    if (menu.page != MenuPage::Main) {
        BackToMain(menu);
    }
}

// The order of the checks matters: a closed menu ignores everything, a row waiting for a press
// comes before any movement, and the board page is left out of the shared cursor handling.
MenuResult StepPauseMenu(PauseMenu& menu, GameSettings& settings, MenuInput input, int largestScale) {
    if (!menu.open || input == MenuInput::None) {
        return MenuResult{};
    }
    if (menu.capturing) {
        // Waiting for a key: Back or Pause gives up, anything else waits on.
        if (input == MenuInput::Back || input == MenuInput::Pause) {
            menu.capturing = false;
        }
        return MenuResult{};
    }
    if (menu.page == MenuPage::Board) {
        // The board page steps itself (shell/board_page.h); Pause closes the menu from it.
        return input == MenuInput::Pause ? Close(menu) : MenuResult{};
    }
    const int rows = RowCount(menu);
    const bool skips = menu.page == MenuPage::Main;  // past the first page's rows not shown here
    switch (input) {
    // Adding rows - 1 steps back without going negative: from 0 of 15 it gives 14. The loop steps
    // again while it lands on a hidden row, so on the web Up from Records (5) passes 4 and stops
    // at 3.
    case MenuInput::Up: do { menu.cursor = (menu.cursor + rows - 1) % rows;
        } while (skips && !MainRowShown(menu.place, menu.cursor));
        return MenuResult{};
    case MenuInput::Down: do { menu.cursor = (menu.cursor + 1) % rows;
        } while (skips && !MainRowShown(menu.place, menu.cursor));
        return MenuResult{};
    case MenuInput::Left:
    case MenuInput::Right:
        if (menu.page == MenuPage::Main) {
            return ChangeMainRow(menu, settings, input == MenuInput::Left ? -1 : 1, largestScale);
        }
        // Row 0 is Back and has no second action.
        if (menu.page == MenuPage::Replays && menu.cursor > 0) {
            menu.race = !menu.race;  // the two actions on a kept run: watch it, race it
        }
        return MenuResult{};
    case MenuInput::Confirm:
        switch (menu.page) {
        case MenuPage::Main: return ConfirmMainRow(menu, settings, largestScale);
        case MenuPage::Controls: return ConfirmControlRow(menu, settings);
        case MenuPage::Records:
        case MenuPage::Replays: return ConfirmRunsRow(menu);
        case MenuPage::AskQuit: return ConfirmAskRow(menu);
        case MenuPage::Board: break;
        }
        return MenuResult{};
    case MenuInput::Back:
        // Back leaves one level at a time, while Pause below closes the menu from any page but the
        // question.
        if (menu.page != MenuPage::Main) {
            BackToMain(menu);
            return MenuResult{};
        }
        return Close(menu);
    case MenuInput::Pause:
        if (menu.page == MenuPage::AskQuit) {
            BackToMain(menu);  // Escape answers the question: the menu stays
            return MenuResult{};
        }
        return Close(menu);
    case MenuInput::None: break;
    }
    return MenuResult{};
}

MenuResult PressKeyInMenu(PauseMenu& menu, GameSettings& settings, int key, int largestScale) {
    // Handled before the key is translated, because a key that already means something in the menu
    // must be bindable too: X would otherwise read as Back. If a joypad row is waiting, the key
    // goes on to StepPauseMenu, where only Back or Pause ends the wait.
    if (menu.open && menu.capturing && KeyRow(menu.cursor)) {
        if (key == kKeyEscape) {
            return Bound(menu, false);
        }
        // BindKey also succeeds when the row gets the key it already had, so the change is found
        // by comparing with a copy.
        const KeyBindings before = settings.bindings;
        // On the key rows the cursor is the Action's own value.
        if (!BindKey(settings.bindings, static_cast<Action>(menu.cursor), key)) {
            return MenuResult{};  // not a key to bind: still waiting
        }
        return Bound(menu, !(settings.bindings == before));
    }
    return StepPauseMenu(menu, settings, MenuInputOfKey(settings.bindings, key), largestScale);
}

MenuResult PressPadInMenu(PauseMenu& menu, GameSettings& settings, int bit, int largestScale) {
    // The mirror of PressKeyInMenu for joypad rows; Start gives up the wait as Escape does there.
    if (menu.open && menu.capturing && PadRow(menu.cursor)) {
        if (bit == kPadStart) {
            return Bound(menu, false);
        }
        const KeyBindings before = settings.bindings;
        if (!BindPadButton(settings.bindings, menu.cursor == kRowPadCancel, bit)) {
            return MenuResult{};
        }
        return Bound(menu, !(settings.bindings == before));
    }
    return StepPauseMenu(menu, settings, MenuInputOfPad(settings.bindings, bit), largestScale);
}

MenuInput MenuInputOfKey(const KeyBindings& bindings, int key) {
    // Tested before the bindings, so the menu can be left whatever they hold; KeyBindable refuses
    // Escape as well.
    if (key == kKeyEscape) {
        return MenuInput::Pause;
    }
    // In the order of Action, since the index of the matching binding picks the input.
    constexpr MenuInput kActionInputs[kActionCount] = {MenuInput::Confirm, MenuInput::Back, MenuInput::Up,
                                                       MenuInput::Down,    MenuInput::Left, MenuInput::Right};
    for (int i = 0; i < kActionCount; ++i) {
        if (bindings.keys[i] == key) {
            return kActionInputs[i];
        }
    }
    // The menu's own keys count only when no action has them: Backspace bound to Shot confirms and
    // does not go back. This keeps the menu usable with any bindings.
    switch (key) {
    case kKeyUp: return MenuInput::Up;
    case kKeyDown: return MenuInput::Down;
    case kKeyLeft: return MenuInput::Left;
    case kKeyRight: return MenuInput::Right;
    case kKeyReturn:
    case kKeyNumpadEnter:
    case kKeySpace: return MenuInput::Confirm;
    case kKeyBack: return MenuInput::Back;
    default: return MenuInput::None;
    }
}

MenuInput MenuInputOfPad(const KeyBindings& bindings, int bit) {
    if (bit == kPadStart) {
        return MenuInput::Pause;
    }
    // `bit` is a bit number, as in KeyBindings, not a mask. The bound buttons are looked at before
    // the fixed direction bits.
    if (bit == bindings.padShot) {
        return MenuInput::Confirm;
    }
    if (bit == bindings.padCancel) {
        return MenuInput::Back;
    }
    switch (bit) {
    case kPadUpBit: return MenuInput::Up;
    case kPadDownBit: return MenuInput::Down;
    case kPadLeftBit: return MenuInput::Left;
    case kPadRightBit: return MenuInput::Right;
    default: return MenuInput::None;
    }
}

MenuPicture DescribePauseMenu(const PauseMenu& menu, const GameSettings& settings) {
    MenuPicture picture;
    if (menu.page == MenuPage::Main) {
        picture.titleJapanese = "ポーズ";
        picture.titleEnglish = "Paused";
        for (int row = 0; row < kMainRows; ++row) {
            if (!MainRowShown(menu.place, row)) {
                continue;
            }
            // The cursor holds a row number, not a line number, so the chosen line is right even
            // when rows above it are hidden.
            MenuLine line{kMainText[row].japanese, kMainText[row].english, "", row == menu.cursor};
            switch (row) {
            case kRowMusic: line.value = std::to_string(settings.musicVolume); break;
            case kRowEffects: line.value = std::to_string(settings.effectsVolume); break;
            case kRowWindowSize: line.value = std::to_string(settings.windowScale) + "×"; break;
            case kRowFullscreen: line.value = YesNo(settings.fullscreen); break;
            case kRowSpeed: line.value = GameSpeedName(settings.gameSpeed); break;
            case kRowToggledFire: line.value = YesNo(settings.toggledFire); break;
            case kRowHighContrast: line.value = YesNo(settings.highContrast); break;
            case kRowGhost: line.value = GhostValue(settings.ghost); break;
            default: break;
            }
            picture.lines.push_back(line);
        }
        // Touch hints name no keys, so this returns before the bindings are read.
        if (menu.place.touch) {
            picture.hint = "Tap a row   -/+ change it   pause button: resume";
            return picture;
        }
        const KeyBindings& keys = settings.bindings;
        picture.hint = DirectionNames(keys, Action::Up, Action::Down, kKeyUp, kKeyDown) + " choose   " +
                       DirectionNames(keys, Action::Left, Action::Right, kKeyLeft, kKeyRight) + " change   " +
                       MenuConfirmNames(keys) + ": OK   Esc/Start: resume";
        return picture;
    }
    if (menu.page == MenuPage::AskQuit) {
        picture.titleJapanese = "本当に終わる？";
        picture.titleEnglish = menu.place.yearKept ? "Quit? The year is kept as a replay" : "Quit?";
        for (int row = 0; row < kAskRows; ++row) {
            picture.lines.push_back(
                MenuLine{kAskText[row].japanese, kAskText[row].english, "", row == menu.cursor});
        }
        picture.hint = menu.place.touch ? "Tap Quit to end the game, Back to stay"
                                        : MenuConfirmNames(settings.bindings) + ": OK   " +
                                              MenuBackNames(settings.bindings) + "/Esc: stay";
        return picture;
    }
    picture.titleJapanese = "操作の設定";
    picture.titleEnglish = "Controls";
    for (int row = 0; row < kControlRows; ++row) {
        MenuLine line{kControlText[row].japanese, kControlText[row].english, "", row == menu.cursor};
        // Stays null for the Defaults and Back rows and for an unnamed binding; the value is then
        // left empty.
        const char* name = nullptr;
        if (KeyRow(row)) {
            name = KeyName(settings.bindings.keys[row]);
        } else if (PadRow(row)) {
            name =
                PadButtonName(row == kRowPadShot ? settings.bindings.padShot : settings.bindings.padCancel);
        }
        if (name != nullptr) {
            line.value = name;
        }
        // The prompt replaces the old binding's name on the waiting row only; the old binding
        // stays in force until a new one is accepted.
        if (menu.capturing && row == menu.cursor) {
            line.value = KeyRow(row) ? "キーを押す / press a key" : "ボタンを押す / press a button";
        }
        picture.lines.push_back(line);
    }
    picture.hint = menu.capturing ? "Esc/Start: keep the old one"
                                  : MenuConfirmNames(settings.bindings) + ": change   " +
                                        MenuBackNames(settings.bindings) + ": back   Esc: resume";
    return picture;
}

void HoldBackNewPresses(HeldInputGate& gate, const char seen[256], int seenPad, const char now[256],
                        int nowPad) {
    for (int k = 0; k < 256; ++k) {
        // Only keys that went down since `seen` are blocked; one already held there passes on.
        // Blocks set earlier stay, as nothing is cleared here.
        if (now[k] != 0 && seen[k] == 0) {
            gate.blocked[k] = 1;
        }
    }
    // With seenPad 0b01 and nowPad 0b11, just 0b10 is added to the blocked bits.
    gate.blockedPad |= nowPad & ~seenPad;
}

// Hides a blocked key from `keys` until it is seen up once, after which its next press passes. It
// edits `keys` in place and notices a release only if called while the key is up, so it belongs on
// every read of the keyboard.
void PassHeldKeys(HeldInputGate& gate, char keys[256]) {
    for (int k = 0; k < 256; ++k) {
        if (gate.blocked[k] == 0) {
            continue;
        }
        if (keys[k] == 0) {
            gate.blocked[k] = 0;
        } else {
            keys[k] = 0;
        }
    }
}

int PassHeldPad(HeldInputGate& gate, int pad) {
    // Released buttons are unblocked first, then those still held are removed. With 0b10 blocked,
    // a pad of 0b11 returns 0b01; once the pad reads 0b01 the block is gone, and the next 0b11
    // passes whole.
    gate.blockedPad &= pad;
    return pad & ~gate.blockedPad;
}
