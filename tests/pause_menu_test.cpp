// The pause menu and the controls behind it as plain data: the rules of
// binding keys, what the game reads through the bindings, the menu's answers to
// keys and joypad buttons, and keys held in the menu not reaching the game.

#include "shell/pause_menu.h"
#include "shell/menu_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Runs scripted presses against the bindings, the menu, the held-key gate and the palette, and
// compares the results with literal tables. Bindings are flattened by Keys into one string. Menu
// tests either send abstract inputs as letters through InputOf and Play, or raw key codes and pad
// bits through PressAll, where the settings' current bindings decide what a press means, so a
// rebind early in a test changes how later presses act. A menu has to be opened before it is
// stepped, because a closed one ignores input. Settings carry over from press to press, so the
// order of a script matters.
constexpr int kBigScreen = 3;  // the largest window the tests' screen holds

// Key names come out in array order, which is Shot, Cancel, Up, Down, Left, Right, followed by the
// pad's shot and cancel buttons, so the defaults read "Z X Up Down Left Right pad A B". Each bound
// key must have a name, since a std::string cannot be built from a null pointer.
std::string Keys(const KeyBindings& b) {
    std::string out;
    for (int key : b.keys) {
        out += std::string(KeyName(key)) + " ";
    }
    return out + "pad " + PadButtonName(b.padShot) + " " + PadButtonName(b.padCancel);
}

TEST(KeyBindings, EveryKeyHasOneNameThatReadsBack) {
    std::set<std::string> names;
    int named = 0;
    // Covers the whole range of the 256-entry key tables. A null name marks a code that has no
    // name, and such codes are skipped.
    for (int key = 0; key < 256; ++key) {
        const char* name = KeyName(key);
        if (name == nullptr) {
            continue;
        }
        ++named;
        // The insert reports false when the name is already in the set, which catches two codes
        // sharing a name; the lookup after it checks the same pair in the other direction.
        EXPECT_TRUE(names.insert(name).second) << "two keys are called " << name;
        EXPECT_EQ(KeyOfName(name), key) << name;
    }
    // Without a lower bound the loop would also pass if KeyName returned null for all codes.
    EXPECT_GT(named, 100);
    // An unknown name gives 0, a code that BindKey refuses, so a failed lookup cannot end up as a
    // binding.
    EXPECT_EQ(KeyOfName("z"), 0) << "names are spelt exactly";
    EXPECT_EQ(KeyOfName(""), 0);
    for (const char* pad : {"A", "B", "X", "Y", "LB", "RB"}) {
        EXPECT_STREQ(PadButtonName(PadButtonOfName(pad)), pad);
    }
    // An unknown pad name gives -1, unlike the 0 for keys. Start has no bindable name because it
    // cannot be given to shot or cancel.
    EXPECT_EQ(PadButtonOfName("Start"), -1);
}

// Binding a key that another action holds hands that action the key given up. Shot taking X from
// Cancel leaves Cancel with Shot's old Z, so "Z X" becomes "X Z" and no action is left without a
// key.
TEST(KeyBindings, AKeyBelongsToOneActionAndTheOthersSwap) {
    struct Case {
        Action action;
        int key;
        // What BindKey returns. It is true even when the action already has that key, as with Shot
        // and Z, and false for a refused key.
        bool bound;
        const char* after;
    };
    // The first five rows are accepted: a free key, two swaps, another free key and the key
    // already held. The last four are refused and must leave the defaults as they were.
    const Case cases[] = {
        {Action::Shot, kKeyA, true, "A X Up Down Left Right pad A B"},
        {Action::Shot, kKeyX, true, "X Z Up Down Left Right pad A B"},
        {Action::Left, kKeyRight, true, "Z X Up Down Right Left pad A B"},
        {Action::Up, kKeyW, true, "Z X W Down Left Right pad A B"},
        {Action::Shot, kKeyZ, true, "Z X Up Down Left Right pad A B"},
        {Action::Shot, kKeyEscape, false, "Z X Up Down Left Right pad A B"},
        {Action::Cancel, kKeyF11, false, "Z X Up Down Left Right pad A B"},
        {Action::Cancel, 0, false, "Z X Up Down Left Right pad A B"},
        {Action::Cancel, 255, false, "Z X Up Down Left Right pad A B"},
    };
    for (const Case& c : cases) {
        // Starts from the defaults again, so no row depends on the one before it.
        KeyBindings b;
        EXPECT_EQ(BindKey(b, c.action, c.key), c.bound) << c.after;
        EXPECT_EQ(Keys(b), c.after);
        EXPECT_TRUE(BindingsValid(b)) << c.after;
    }
    KeyBindings b;
    // The flag picks the button: false is shot, true is cancel. Shot takes B, which cancel held,
    // so cancel gets A. Cancel then takes the free RB, and A is left unbound.
    EXPECT_TRUE(BindPadButton(b, false, kPadEast));
    EXPECT_EQ(Keys(b), "Z X Up Down Left Right pad B A");
    EXPECT_TRUE(BindPadButton(b, true, kPadRightShoulder));
    EXPECT_EQ(Keys(b), "Z X Up Down Left Right pad B RB");
    // Start and the d-pad have fixed meanings, so both are refused and the pair stays at B and RB.
    EXPECT_FALSE(BindPadButton(b, true, kPadStart));
    EXPECT_FALSE(BindPadButton(b, false, kPadUpBit));
    EXPECT_EQ(Keys(b), "Z X Up Down Left Right pad B RB");

    KeyBindings twice;
    // Writes the slot directly because BindKey would swap instead of leaving a duplicate. Slot 1
    // is Cancel, and Shot already has Z by default.
    twice.keys[1] = kKeyZ;
    EXPECT_FALSE(BindingsValid(twice));
    KeyBindings samePad;
    samePad.padCancel = samePad.padShot;
    EXPECT_FALSE(BindingsValid(samePad));
}

// The game keeps reading its six fixed keys, and MapGameKeys sets one of them when the key bound
// to its action is down. With Shot on A, pressing A shows up as Z, while pressing Z itself shows
// up as nothing.
TEST(KeyBindings, TheGameReadsItsOwnKeysFromTheBoundOnes) {
    KeyBindings b;
    BindKey(b, Action::Shot, kKeyA);
    BindKey(b, Action::Left, kKeyRight);  // left and right swapped
    struct Case {
        std::vector<int> down;
        std::vector<int> gameDown;  // of the game's six keys
    };
    // In the last row the physical Left key is bound to Right, A to Shot and X still to Cancel, so
    // the game sees Right, Z and X.
    const Case cases[] = {
        {{}, {}},
        {{kKeyA}, {kKeyZ}},
        {{kKeyZ}, {}},
        {{kKeyRight}, {kKeyLeft}},
        {{kKeyLeft, kKeyA, kKeyX}, {kKeyRight, kKeyZ, kKeyX}},
    };
    const int gameKeys[] = {kKeyZ, kKeyX, kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
    for (const Case& c : cases) {
        char pressed[256] = {};
        for (int key : c.down) {
            pressed[key] = 1;
        }
        // Left uninitialised on purpose of the check: MapGameKeys has to write the six game keys
        // itself, zeros included, for the comparison below to mean anything.
        char game[256];
        MapGameKeys(b, pressed, game);
        // Compares just the six game keys; what the mapping leaves in the other entries is not
        // checked here.
        for (int key : gameKeys) {
            const bool want = std::find(c.gameDown.begin(), c.gameDown.end(), key) != c.gameDown.end();
            EXPECT_EQ(game[key] != 0, want) << KeyName(key);
        }
    }
    KeyBindings pad;
    // Shot moves from A to Y, which frees A for cancel without a swap. Y then reads as the game's
    // A, A reads as the game's B, and B reads as nothing.
    BindPadButton(pad, false, kPadNorth);
    BindPadButton(pad, true, kPadSouth);
    EXPECT_EQ(MapGamePad(pad, 1 << kPadNorth), 1 << kPadSouth);
    EXPECT_EQ(MapGamePad(pad, 1 << kPadSouth), 1 << kPadEast);
    EXPECT_EQ(MapGamePad(pad, 1 << kPadEast), 0);
    // The d-pad and Start pass through unchanged, because they are not part of the bindings.
    EXPECT_EQ(MapGamePad(pad, (1 << kPadUpBit) | (1 << kPadStart)), (1 << kPadUpBit) | (1 << kPadStart));
    EXPECT_EQ(MapGamePad(KeyBindings{}, 0x3f), 0x3f);
}

// ---- The menu ---------------------------------------------------------------------------

struct Step {
    char input;  // u d l r c(onfirm) b(ack) p(ause)
};

// A letter outside the list becomes None instead of an error, so a mistyped script shows up only
// through its flags or end state.
MenuInput InputOf(char c) {
    switch (c) {
    case 'u': return MenuInput::Up;
    case 'd': return MenuInput::Down;
    case 'l': return MenuInput::Left;
    case 'r': return MenuInput::Right;
    case 'c': return MenuInput::Confirm;
    case 'b': return MenuInput::Back;
    case 'p': return MenuInput::Pause;
    default: return MenuInput::None;
    }
}

// Opens the menu and plays the inputs; returns every result's flags as
// "s" sound, "w" window, "a" assists, "f" file, "C" closed, "Q" quit, "R" restart, "." nothing,
// one per input.
std::string Play(PauseMenu& menu, GameSettings& settings, const std::string& inputs) {
    // Reopening puts the cursor on Resume, so a script counts its rows from there.
    OpenPauseMenu(menu);
    std::string flags;
    for (char c : inputs) {
        const MenuResult r = StepPauseMenu(menu, settings, InputOf(c), kBigScreen);
        // Flags are appended in a fixed order, so a volume change reads "sf", a quit "CQ" and a
        // restart "CR". Expected strings have to use the same order.
        std::string f;
        f += r.soundChanged ? "s" : "";
        f += r.windowChanged ? "w" : "";
        f += r.assistsChanged ? "a" : "";
        f += r.settingsChanged ? "f" : "";
        f += r.closed ? "C" : "";
        f += r.quit ? "Q" : "";
        f += r.restart ? "R" : "";
        // A space follows each input, the last one included, so an input with no effect takes
        // exactly two characters. ChangesTheAssists relies on that width to cut off its leading
        // moves.
        flags += (f.empty() ? "." : f) + " ";
    }
    return flags;
}

TEST(PauseMenu, MovesChangesAndClosesOverInput) {
    struct Case {
        const char* what;
        std::string inputs;
        std::string flags;
        // Expected settings after the whole script, not after one input.
        int music, effects, scale;
        bool fullscreen, open;
    };
    // Scripts reach a row by counting 'd' from Resume: two for music, four for window size, seven
    // for fullscreen. A row added above one of these shifts the counts, and the hand-written dots
    // in the full wrap case must equal kMainRows. For the music limit, 'r' at 10 changes nothing,
    // ten 'l' reach 0 and the last two do nothing.
    const Case cases[] = {
        {"resume at once", "c", "C ", 10, 10, 1, false, false},
        {"Escape closes", "p", "C ", 10, 10, 1, false, false},
        {"Back closes the first page", "b", "C ", 10, 10, 1, false, false},
        {"restart closes the menu", "dc", ". CR ", 10, 10, 1, false, false},
        {"music down three", "ddlll", ". . sf sf sf ", 7, 10, 1, false, true},
        {"music stays within 0 to 10", "ddr" + std::string(12, 'l'),
         ". . . sf sf sf sf sf sf sf sf sf sf . . ", 0, 10, 1, false, true},
        {"effects", "dddl", ". . . sf ", 10, 9, 1, false, true},
        {"window size up to what fits", "ddddrrrr", ". . . . wf wf . . ", 10, 10, 3, false, true},
        {"window size cycles on confirm", "ddddccc", ". . . . wf wf wf ", 10, 10, 1, false, true},
        {"fullscreen on and off", "dddddddrcl", ". . . . . . . wf wf . ", 10, 10, 1, false, true},
        {"up wraps to quit, which asks", "uc", ". . ", 10, 10, 1, false, true},
        {"quit asked and confirmed", "ucc", ". . CQ ", 10, 10, 1, false, false},
        {"down wraps to resume", std::string(kMainRows, 'd') + "c", ". . . . . . . . . . . . . . . C ", 10,
         10, 1, false, false},
        {"closing after a change", "ddlp", ". . sf C ", 9, 10, 1, false, false},
        {"controls and back", "uucb", ". . . . ", 10, 10, 1, false, true},
        {"Escape closes the controls page", "uucp", ". . . C ", 10, 10, 1, false, false},
        {"left and right on the controls page change nothing", "uucrl", ". . . . . ", 10, 10, 1, false, true},
    };
    for (const Case& c : cases) {
        PauseMenu menu;
        GameSettings settings;
        EXPECT_EQ(Play(menu, settings, c.inputs), c.flags) << c.what;
        EXPECT_EQ(settings.musicVolume, c.music) << c.what;
        EXPECT_EQ(settings.effectsVolume, c.effects) << c.what;
        EXPECT_EQ(settings.windowScale, c.scale) << c.what;
        EXPECT_EQ(settings.fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(menu.open, c.open) << c.what;
    }
}

// Quit asks once: a second Confirm quits, Back and Escape stay in the menu on its Quit row.
TEST(PauseMenu, QuitAsksOnce) {
    struct Case {
        const char* what;
        std::string inputs;  // from the first page's Quit row
        std::string flags;
        bool open;
        MenuPage page;
        // Closing the menu puts it back on the first page with the cursor at 0, even when it
        // closes from the Quit row. Staying instead returns the cursor to that row.
        int cursor;
    };
    // The question page has two rows, so both up and down from Quit land on Back, and confirming
    // there returns to the first page without quitting.
    const Case cases[] = {
        {"confirm asks", "c", ". ", true, MenuPage::AskQuit, kRowAskQuit},
        {"confirm twice quits", "cc", ". CQ ", false, MenuPage::Main, 0},
        {"back answers it", "cb", ". . ", true, MenuPage::Main, kRowQuit},
        {"escape answers it, the menu stays", "cp", ". . ", true, MenuPage::Main, kRowQuit},
        {"its back row answers it", "cdc", ". . . ", true, MenuPage::Main, kRowQuit},
        {"up wraps to its back row", "cuc", ". . . ", true, MenuPage::Main, kRowQuit},
        {"left and right change nothing", "clrc", ". . . CQ ", false, MenuPage::Main, 0},
        {"asked again after staying", "cbc", ". . . ", true, MenuPage::AskQuit, kRowAskQuit},
        {"asked again and confirmed", "cbcc", ". . . CQ ", false, MenuPage::Main, 0},
        {"escape after staying closes the menu", "cbp", ". . C ", false, MenuPage::Main, 0},
    };
    for (const Case& c : cases) {
        PauseMenu menu;
        GameSettings settings;
        // The leading 'u' wraps from Resume to Quit, the last row, and accounts for the extra ". "
        // before the expected flags.
        EXPECT_EQ(Play(menu, settings, "u" + c.inputs), ". " + c.flags) << c.what;
        EXPECT_EQ(menu.open, c.open) << c.what;
        EXPECT_EQ(menu.page, c.page) << c.what;
        EXPECT_EQ(menu.cursor, c.cursor) << c.what;
    }

    // The question names what is at stake, with Quit under the cursor.
    PauseMenu menu;
    GameSettings settings;
    Play(menu, settings, "uc");
    const MenuPicture picture = DescribePauseMenu(menu, settings);
    EXPECT_EQ(picture.titleJapanese, "本当に終わる？");
    EXPECT_EQ(picture.titleEnglish, "Quit? The year is kept as a replay");
    // Stops the test here on a wrong count, because the checks below index into the lines.
    ASSERT_EQ(picture.lines.size(), static_cast<size_t>(kAskRows));
    EXPECT_EQ(picture.lines[kRowAskQuit].english, "Quit");
    EXPECT_TRUE(picture.lines[kRowAskQuit].selected);
    EXPECT_EQ(picture.lines[kRowAskBack].english, "Back");
    EXPECT_FALSE(picture.lines[kRowAskBack].selected);
}

// The menu's hints name the player's keys and buttons, not the actions'.
TEST(PauseMenu, HintsNameThePlayersBindings) {
    struct Case {
        const char* what;
        KeyBindings bindings;
        std::string confirm, back, mainHint;
    };
    // These bindings are written straight into the array, which skips the swap in BindKey, so each
    // set has to be chosen without giving one key to two actions.
    KeyBindings space;
    space.keys[static_cast<int>(Action::Shot)] = kKeySpace;
    KeyBindings wasd;
    wasd.keys[static_cast<int>(Action::Up)] = kKeyW;
    wasd.keys[static_cast<int>(Action::Down)] = kKeyS;
    wasd.keys[static_cast<int>(Action::Left)] = kKeyA;
    wasd.keys[static_cast<int>(Action::Right)] = kKeyD;
    wasd.padShot = kPadWest;
    KeyBindings enter;
    enter.keys[static_cast<int>(Action::Shot)] = kKeyReturn;
    enter.keys[static_cast<int>(Action::Cancel)] = kKeyBack;
    KeyBindings arrowsTaken;  // the arrows on other actions: only the bound keys move
    arrowsTaken.keys[static_cast<int>(Action::Up)] = kKeyI;
    arrowsTaken.keys[static_cast<int>(Action::Down)] = kKeyK;
    arrowsTaken.keys[static_cast<int>(Action::Shot)] = kKeyUp;
    // A hint lists the player's key, then the menu's fixed key, then the pad button, and drops a
    // repeat: Shot on Return gives "Enter/pad A". Arrows are added after W and S because they
    // still move the cursor. With Up on the shot, the hint drops the whole up and down pair and
    // reads "I K".
    const Case cases[] = {
        {"defaults", KeyBindings{}, "Z/Enter/pad A", "X/Backspace/pad B",
         "↑↓ choose   ←→ change   Z/Enter/pad A: OK   Esc/Start: resume"},
        {"shot on Space", space, "Space/Enter/pad A", "X/Backspace/pad B",
         "↑↓ choose   ←→ change   Space/Enter/pad A: OK   Esc/Start: resume"},
        {"WASD and the pad's X", wasd, "Z/Enter/pad X", "X/Backspace/pad B",
         "W S/↑↓ choose   A D/←→ change   Z/Enter/pad X: OK   Esc/Start: resume"},
        {"Enter and Backspace bound", enter, "Enter/pad A", "Backspace/pad B",
         "↑↓ choose   ←→ change   Enter/pad A: OK   Esc/Start: resume"},
        {"an arrow on the shot", arrowsTaken, "↑/Enter/pad A", "X/Backspace/pad B",
         "I K choose   ←→ change   ↑/Enter/pad A: OK   Esc/Start: resume"},
    };
    for (const Case& c : cases) {
        GameSettings settings;
        settings.bindings = c.bindings;
        EXPECT_EQ(MenuConfirmNames(c.bindings), c.confirm) << c.what;
        EXPECT_EQ(MenuBackNames(c.bindings), c.back) << c.what;
        PauseMenu menu;
        OpenPauseMenu(menu);
        EXPECT_EQ(DescribePauseMenu(menu, settings).hint, c.mainHint) << c.what;
        // The page is set by hand, since the picture is built from the menu's state and needs no
        // inputs to get there.
        menu.page = MenuPage::Controls;
        EXPECT_EQ(DescribePauseMenu(menu, settings).hint,
                  c.confirm + ": change   " + c.back + ": back   Esc: resume")
            << c.what;
        // Escape is listed with the back keys here because on this page it returns to the menu,
        // while on the other two pages it resumes the game.
        menu.page = MenuPage::AskQuit;
        EXPECT_EQ(DescribePauseMenu(menu, settings).hint, c.confirm + ": OK   " + c.back + "/Esc: stay")
            << c.what;
    }
}

TEST(PauseMenu, ChoosesTheGhost) {
    struct Case {
        const char* what;
        std::string inputs;  // from the ghost row
        std::string flags;   // of those inputs
        GhostChoice ghost;
        const char* value;  // as the menu shows it
    };
    // The choices form a ring: Off, My best, The last run, then Off again. Left from Off therefore
    // lands on The last run, and Confirm steps the same way as right.
    const Case cases[] = {
        {"off at first", "", "", GhostChoice::Off, "オフ / Off"},
        {"right: my best", "r", "gf ", GhostChoice::MyBest, "自己ベスト / My best"},
        {"right twice: the last run", "rr", "gf gf ", GhostChoice::LastRun, "前回 / The last run"},
        {"right round to off", "rrr", "gf gf gf ", GhostChoice::Off, "オフ / Off"},
        {"left from off: the last run", "l", "gf ", GhostChoice::LastRun, "前回 / The last run"},
        {"confirm steps on", "cc", "gf gf ", GhostChoice::LastRun, "前回 / The last run"},
    };
    for (const Case& c : cases) {
        PauseMenu menu;
        GameSettings settings;
        OpenPauseMenu(menu);
        // Walks down to the ghost row first and drops those results, so the recorded flags belong
        // to the case's own inputs.
        for (int i = 0; i < kRowGhost; ++i) {
            StepPauseMenu(menu, settings, MenuInput::Down, kBigScreen);
        }
        std::string flags;
        for (const char input : c.inputs) {
            const MenuResult r = StepPauseMenu(menu, settings, InputOf(input), kBigScreen);
            // There is no dot for an input without effect here; it would add just the space.
            flags += std::string(r.ghostChanged ? "g" : "") + (r.settingsChanged ? "f" : "") + " ";
        }
        EXPECT_EQ(flags, c.flags) << c.what;
        EXPECT_EQ(settings.ghost, c.ghost) << c.what;
        EXPECT_EQ(DescribePauseMenu(menu, settings).lines[kRowGhost].value, c.value) << c.what;
        EXPECT_TRUE(menu.open) << c.what;
    }
}

TEST(PauseMenu, ChangesTheAssists) {
    struct Case {
        const char* what;
        std::string inputs;  // from the speed row
        std::string flags;   // of those inputs
        int speed;
        bool toggledFire, highContrast;
    };
    // Speed moves in steps of 10 between 50 and 100. Left stops at 50, but Confirm goes round: six
    // presses give 90, 80, 70, 60, 50 and 100. On the two switches right means on and left means
    // off, so repeating a direction changes nothing, while Confirm toggles.
    const Case cases[] = {
        {"speed down to 50 % and no further", "llllll", "af af af af af . ", 50, false, false},
        {"speed up stays at 100 %", "r", ". ", 100, false, false},
        {"speed down and up", "llr", "af af af ", 90, false, false},
        {"confirm steps the speed down, then back to full", "cccccc", "af af af af af af ", 100, false,
         false},
        {"confirm on 90 %", "c", "af ", 90, false, false},
        {"toggled fire on and off", "drc", ". af af ", 100, false, false},
        {"toggled fire on", "dc", ". af ", 100, true, false},
        {"high contrast on, right again changes nothing", "ddrr", ". . af . ", 100, false, true},
        {"high contrast off with left", "ddcl", ". . af af ", 100, false, false},
    };
    for (const Case& c : cases) {
        PauseMenu menu;
        GameSettings settings;
        const std::string downs(kRowSpeed, 'd');
        const std::string flags = Play(menu, settings, downs + c.inputs);
        // Removes the two characters that each leading 'd' produced. This holds as long as moving
        // over a row raises no flag.
        EXPECT_EQ(flags.substr(2 * downs.size()), c.flags) << c.what;
        EXPECT_EQ(settings.gameSpeed, c.speed) << c.what;
        EXPECT_EQ(settings.toggledFire, c.toggledFire) << c.what;
        EXPECT_EQ(settings.highContrast, c.highContrast) << c.what;
        EXPECT_TRUE(menu.open) << c.what;
        const MenuPicture picture = DescribePauseMenu(menu, settings);
        EXPECT_EQ(picture.lines[kRowSpeed].value, std::to_string(c.speed) + " %") << c.what;
    }
}

// The menu is never opened here, as a freshly built PauseMenu starts closed. Comparing the whole
// settings object catches a change to any field that its equality covers.
TEST(PauseMenu, ClosedMenuIgnoresInput) {
    PauseMenu menu;
    GameSettings settings;
    const MenuResult r = StepPauseMenu(menu, settings, MenuInput::Left, kBigScreen);
    EXPECT_FALSE(r.closed || r.settingsChanged);
    EXPECT_EQ(settings, GameSettings{});
}

// Keys and joypad buttons pressed one by one (game key codes and pad bits).
struct Press {
    // Selects how code is read: a pad bit when true, a key code when false.
    bool pad;
    // For the pad this is the bit's index, such as kPadSouth, and not the shifted mask that
    // MapGamePad takes.
    int code;
};

std::string PressAll(PauseMenu& menu, GameSettings& settings, const std::vector<Press>& presses) {
    std::string flags;
    for (const Press& p : presses) {
        const MenuResult r = p.pad ? PressPadInMenu(menu, settings, p.code, kBigScreen)
                                   : PressKeyInMenu(menu, settings, p.code, kBigScreen);
        // One character per press and no spaces, unlike Play. A settings change hides a close in
        // the same press, because "f" is tested first.
        flags += r.settingsChanged ? "f" : (r.closed ? "C" : ".");
    }
    return flags;
}

Press Key(int code) {
    return Press{false, code};
}
Press Pad(int bit) {
    return Press{true, bit};
}

TEST(PauseMenu, RebindsWithTheKeyboardAlone) {
    PauseMenu menu;
    GameSettings settings;
    OpenPauseMenu(menu);
    // To the controls page: Up twice from Resume, then Return.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyUp), Key(kKeyUp), Key(kKeyReturn)}), "...");
    ASSERT_EQ(menu.page, MenuPage::Controls);
    // Shot: Z opens the wait, Escape gives up, Z again, then A.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyZ), Key(kKeyEscape)}), "..");
    EXPECT_TRUE(menu.open) << "Escape while waiting for a key only stops the wait";
    // F11 cannot be bound and does not end the wait either, so the A after it is still taken as
    // the new shot key.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyZ), Key(kKeyF11), Key(kKeyA)}), "..f");
    EXPECT_EQ(Keys(settings.bindings), "A X Up Down Left Right pad A B");
    // Now Z means nothing in the menu and A confirms: Cancel gets Z.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyDown), Key(kKeyZ), Key(kKeyA), Key(kKeyZ)}), "...f");
    EXPECT_EQ(Keys(settings.bindings), "A Z Up Down Left Right pad A B");
    // Giving Cancel the shot key swaps them.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyReturn), Key(kKeyA)}), ".f");
    EXPECT_EQ(Keys(settings.bindings), "Z A Up Down Left Right pad A B");
    // The bound directions move: Up bound to W.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyDown), Key(kKeyZ), Key(kKeyW), Key(kKeyW)}), "..f.");
    // The cursor was on the Up row, number 2. The first W was used up by the wait and did not move
    // it; the second one did.
    EXPECT_EQ(menu.cursor, 1) << "W moved the cursor up from the Up row";
    // Defaults: from the Cancel row down to "defaults".
    for (int i = 1; i < kRowDefaults; ++i) {
        PressKeyInMenu(menu, settings, kKeyDown, kBigScreen);
    }
    // Space confirms although no action is bound to it. The first press restores the defaults and
    // reports a change; the second finds nothing left to change.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeySpace), Key(kKeySpace)}), "f.");
    EXPECT_EQ(settings.bindings, KeyBindings{});
    // Back, and Escape closes.
    EXPECT_EQ(PressAll(menu, settings, {Key(kKeyBack), Key(kKeyEscape)}), ".C");
    EXPECT_FALSE(menu.open);
}

TEST(PauseMenu, RebindsWithTheJoypadAlone) {
    PauseMenu menu;
    GameSettings settings;
    OpenPauseMenu(menu);
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadUpBit), Pad(kPadUpBit), Pad(kPadSouth)}), "...");
    ASSERT_EQ(menu.page, MenuPage::Controls);
    // The controls page opens with its cursor on row 0, so this many downs reach the pad's shot
    // row.
    for (int i = 0; i < kRowPadShot; ++i) {
        PressPadInMenu(menu, settings, kPadDownBit, kBigScreen);
    }
    // Pad shot: A opens the wait, Start gives up; again, and Y.
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadSouth), Pad(kPadStart)}), "..");
    EXPECT_TRUE(menu.open);
    // The d-pad is refused as a shot button and the wait goes on, so Y is the press that binds.
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadSouth), Pad(kPadUpBit), Pad(kPadNorth)}), "..f");
    EXPECT_EQ(Keys(settings.bindings), "Z X Up Down Left Right pad Y B");
    // Y confirms now; the cancel button gets A; B goes back to the first page.
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadDownBit), Pad(kPadNorth), Pad(kPadSouth)}), "..f");
    // A was free once shot had moved to Y, so cancel takes it without a swap and B ends up
    // unbound.
    EXPECT_EQ(Keys(settings.bindings), "Z X Up Down Left Right pad Y A");
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadSouth)}), ".");
    EXPECT_EQ(menu.page, MenuPage::Main);
    // Back on the controls row: up to the music and down with the d-pad, then Start closes.
    EXPECT_EQ(menu.cursor, kRowControls);
    // One up for each row between controls and music, then a left that lowers the volume from 10
    // to 9. That gives a dot per move and a final "f".
    std::vector<Press> upToMusic(kRowControls - kRowMusic, Pad(kPadUpBit));
    upToMusic.push_back(Pad(kPadLeftBit));
    EXPECT_EQ(PressAll(menu, settings, upToMusic), std::string(kRowControls - kRowMusic, '.') + "f");
    EXPECT_EQ(settings.musicVolume, 9);
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadStart)}), "C");
    // A key row waits for a key: a joypad button does not bind it.
    OpenPauseMenu(menu);
    // Up twice reaches the controls row, the first Y opens the page and the second starts the wait
    // on the Shot key row. Y is the confirm button because of the rebinding above.
    PressAll(menu, settings, {Pad(kPadUpBit), Pad(kPadUpBit), Pad(kPadNorth), Pad(kPadNorth)});
    ASSERT_TRUE(menu.capturing);
    // X on the pad is ignored by a key row, while A ends the wait because it is now the cancel
    // button.
    EXPECT_EQ(PressAll(menu, settings, {Pad(kPadWest), Pad(kPadSouth)}), "..");
    EXPECT_FALSE(menu.capturing) << "the cancel button gives up the wait";
    EXPECT_EQ(Keys(settings.bindings), "Z X Up Down Left Right pad Y A");
}

TEST(PauseMenu, ItsPictureShowsTheValues) {
    PauseMenu menu;
    GameSettings settings;
    settings.musicVolume = 4;
    settings.windowScale = 2;
    OpenPauseMenu(menu);
    // Moves until the cursor arrives instead of counting, so the test still works when rows are
    // added above music.
    while (menu.cursor != kRowMusic) {
        StepPauseMenu(menu, settings, MenuInput::Down, kBigScreen);
    }
    const MenuPicture main = DescribePauseMenu(menu, settings);
    ASSERT_EQ(main.lines.size(), static_cast<size_t>(kMainRows));
    EXPECT_EQ(main.lines[kRowResume].japanese, "続ける");
    EXPECT_EQ(main.lines[kRowResume].english, "Resume");
    EXPECT_EQ(main.lines[kRowMusic].value, "4");
    EXPECT_TRUE(main.lines[kRowMusic].selected);
    EXPECT_FALSE(main.lines[kRowResume].selected);
    EXPECT_EQ(main.lines[kRowWindowSize].value, "2×");
    EXPECT_EQ(main.lines[kRowFullscreen].value, "オフ / Off");

    EXPECT_EQ(main.lines[kRowSpeed].value, "100 %");
    EXPECT_EQ(main.lines[kRowToggledFire].value, "オフ / Off");
    EXPECT_EQ(main.lines[kRowHighContrast].value, "オフ / Off");

    while (menu.cursor != kRowControls) {
        StepPauseMenu(menu, settings, MenuInput::Down, kBigScreen);
    }
    // The first Confirm opens the controls page and the second starts the wait on its first row,
    // which is why that row shows the prompt while the others keep their key names.
    StepPauseMenu(menu, settings, MenuInput::Confirm, kBigScreen);
    StepPauseMenu(menu, settings, MenuInput::Confirm, kBigScreen);
    const MenuPicture controls = DescribePauseMenu(menu, settings);
    ASSERT_EQ(controls.lines.size(), static_cast<size_t>(kControlRows));
    EXPECT_EQ(controls.lines[0].value, "キーを押す / press a key");
    EXPECT_EQ(controls.lines[1].value, "X");
    EXPECT_EQ(controls.lines[kRowPadShot].value, "A");
}

// ---- Held keys --------------------------------------------------------------------------

TEST(HeldInputGate, KeysPressedInTheMenuNeverReachTheGameAsAFreshPress) {
    // Keys the game already knew to be down. The gate holds back what is down now but was not down
    // here: Z and Up are held back, Right passes.
    char seen[256] = {};
    seen[kKeyRight] = 1;  // the player was moving right when the menu opened
    char now[256] = {};
    now[kKeyRight] = 1;  // ... and still holds it
    now[kKeyZ] = 1;      // Z chose "Resume" and is still down
    now[kKeyUp] = 1;     // Up was pressed in the menu
    HeldInputGate gate;
    HoldBackNewPresses(gate, seen, 1 << kPadEast, now, (1 << kPadSouth) | (1 << kPadEast));

    struct Read {
        std::vector<int> held;  // keys down at this read
        std::vector<int> game;  // keys the game reads down
    };
    // All reads share one gate, so their order matters. Up is released in the third read and
    // passes in the fourth, while Z stays blocked until the empty fifth read and passes in the
    // sixth.
    const Read reads[] = {
        {{kKeyRight, kKeyZ, kKeyUp}, {kKeyRight}},
        {{kKeyRight, kKeyZ, kKeyUp}, {kKeyRight}},
        {{kKeyZ}, {}},                // Right and Up released
        {{kKeyZ, kKeyUp}, {kKeyUp}},  // Up pressed afresh
        {{}, {}},
        {{kKeyZ}, {kKeyZ}},  // Z pressed afresh
    };
    for (size_t i = 0; i < std::size(reads); ++i) {
        char keys[256] = {};
        for (int key : reads[i].held) {
            keys[key] = 1;
        }
        // Clears held-back keys in the array itself, so the scan below sees what the game would
        // see.
        PassHeldKeys(gate, keys);
        std::vector<int> game;
        // Collects in ascending key code, so an expected list with several keys must be written in
        // that order.
        for (int key = 0; key < 256; ++key) {
            if (keys[key] != 0) {
                game.push_back(key);
            }
        }
        EXPECT_EQ(game, reads[i].game) << "read " << i;
    }
    // The joypad: A went down in the menu, B was held all through.
    const int a = 1 << kPadSouth;
    const int b = 1 << kPadEast;
    // The pad version returns the filtered mask. A stays blocked for as long as it is down, the
    // read of 0 ends the block, and the next A counts as a new press.
    EXPECT_EQ(PassHeldPad(gate, a | b), b);
    EXPECT_EQ(PassHeldPad(gate, a), 0);
    EXPECT_EQ(PassHeldPad(gate, 0), 0);
    EXPECT_EQ(PassHeldPad(gate, a), a);
}

TEST(MenuPalette, EveryTextStandsOutFromWhatLiesUnderItByAtLeastFourAndAHalf) {
    // White on black and a colour on itself are the two ends of the contrast scale, which pins
    // down the formula before the palette is judged by it.
    EXPECT_DOUBLE_EQ(ContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(kMenuBoard, kMenuBoard), 1.0);
    // F0 plus 20 is 110 in hexadecimal, past the FF a channel can hold. Each channel has to stop
    // at FF and not carry into its neighbour.
    EXPECT_EQ(AddToColor(0xF0F0F0, 0x202020), 0xFFFFFFu) << "a channel never passes 255";
    for (const MenuText text : kMenuTexts) {
        for (const bool chosen : {false, true}) {
            // Labels, captions and values are the texts drawn on rows, so they alone have a chosen
            // state to check.
            const bool onARow =
                text == MenuText::Label || text == MenuText::Caption || text == MenuText::Value;
            if (chosen && !onARow) {
                continue;
            }
            const uint32_t ink = MenuTextColor(text, chosen);
            // Each ink is tested on the plain board and on the lightest colour that can lie under
            // it, as a text readable on one may fail on the other.
            for (const uint32_t under : {kMenuBoard, LightestUnderText(chosen)}) {
                // 4.5 to 1 is the minimum contrast that WCAG level AA sets for normal-sized text.
                EXPECT_GE(ContrastRatio(ink, under), 4.5)
                    << "text " << static_cast<int>(text) << (chosen ? " chosen" : "") << std::hex << " ink "
                    << ink << " on " << under;
            }
        }
    }
}

}  // namespace
