/*
 * Keeps the two name tables and turns the player's bindings into what the game reads. The tables
 * double as the list of what can be bound: a code without a name there is refused by BindKey,
 * BindPadButton and BindingsValid alike. The two Bind functions edit a KeyBindings in place and
 * swap on a clash, so bindings that were valid stay valid. MapGameKeys and MapGamePad then carry
 * the state of the bound keys and buttons over to the fixed ones the game looks at, and hold no
 * state between calls.
 */
#include "shell/key_bindings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// `key` is a key code in kKeyNames but a joypad bit number in kPadNames.
struct KeyNamePair {
    int key;
    const char* name;
};

// Every key the kit reads, by the names the keyboard's keys carry.
// clang-format off
constexpr KeyNamePair kKeyNames[] = {
    {kKeyEscape, "Escape"},
    {kKey1, "1"}, {kKey2, "2"}, {kKey3, "3"}, {kKey4, "4"}, {kKey5, "5"},
    {kKey6, "6"}, {kKey7, "7"}, {kKey8, "8"}, {kKey9, "9"}, {kKey0, "0"},
    {kKeyMinus, "-"}, {kKeyEquals, "="}, {kKeyBack, "Backspace"}, {kKeyTab, "Tab"},
    {kKeyQ, "Q"}, {kKeyW, "W"}, {kKeyE, "E"}, {kKeyR, "R"}, {kKeyT, "T"}, {kKeyY, "Y"},
    {kKeyU, "U"}, {kKeyI, "I"}, {kKeyO, "O"}, {kKeyP, "P"},
    {kKeyLeftBracket, "["}, {kKeyRightBracket, "]"}, {kKeyReturn, "Return"},
    {kKeyLeftControl, "Left Ctrl"},
    {kKeyA, "A"}, {kKeyS, "S"}, {kKeyD, "D"}, {kKeyF, "F"}, {kKeyG, "G"}, {kKeyH, "H"},
    {kKeyJ, "J"}, {kKeyK, "K"}, {kKeyL, "L"}, {kKeySemicolon, ";"}, {kKeyApostrophe, "'"},
    {kKeyGrave, "`"}, {kKeyLeftShift, "Left Shift"}, {kKeyBackslash, "\\"},
    {kKeyZ, "Z"}, {kKeyX, "X"}, {kKeyC, "C"}, {kKeyV, "V"}, {kKeyB, "B"}, {kKeyN, "N"},
    {kKeyM, "M"}, {kKeyComma, ","}, {kKeyPeriod, "."}, {kKeySlash, "/"},
    {kKeyRightShift, "Right Shift"}, {kKeyMultiply, "Keypad *"}, {kKeyLeftAlt, "Left Alt"},
    {kKeySpace, "Space"}, {kKeyCapsLock, "CapsLock"},
    {kKeyF1, "F1"}, {kKeyF2, "F2"}, {kKeyF3, "F3"}, {kKeyF4, "F4"}, {kKeyF5, "F5"},
    {kKeyF6, "F6"}, {kKeyF7, "F7"}, {kKeyF8, "F8"}, {kKeyF9, "F9"}, {kKeyF10, "F10"},
    {kKeyNumLock, "Numlock"}, {kKeyScrollLock, "ScrollLock"},
    {kKeyNumpad7, "Keypad 7"}, {kKeyNumpad8, "Keypad 8"}, {kKeyNumpad9, "Keypad 9"},
    {kKeySubtract, "Keypad -"}, {kKeyNumpad4, "Keypad 4"}, {kKeyNumpad5, "Keypad 5"},
    {kKeyNumpad6, "Keypad 6"}, {kKeyAdd, "Keypad +"}, {kKeyNumpad1, "Keypad 1"},
    {kKeyNumpad2, "Keypad 2"}, {kKeyNumpad3, "Keypad 3"}, {kKeyNumpad0, "Keypad 0"},
    {kKeyDecimal, "Keypad ."}, {86, "NonUS \\"}, {kKeyF11, "F11"}, {kKeyF12, "F12"},
    {100, "F13"}, {101, "F14"}, {102, "F15"},
    {112, "Kana"}, {115, "Ro"}, {121, "Henkan"}, {123, "Muhenkan"}, {125, "Yen"},
    {141, "Keypad ="}, {kKeyNumpadEnter, "Keypad Enter"}, {kKeyRightControl, "Right Ctrl"},
    {179, "Keypad ,"}, {kKeyDivide, "Keypad /"}, {kKeySysRq, "PrintScreen"},
    {kKeyRightAlt, "Right Alt"}, {kKeyPause, "Pause"}, {kKeyHome, "Home"},
    {kKeyUp, "Up"}, {kKeyPageUp, "PageUp"}, {kKeyLeft, "Left"}, {kKeyRight, "Right"},
    {kKeyEnd, "End"}, {kKeyDown, "Down"}, {kKeyPageDown, "PageDown"},
    {kKeyInsert, "Insert"}, {kKeyDelete, "Delete"}, {kKeyLeftWindows, "Left GUI"},
    {kKeyRightWindows, "Right GUI"}, {kKeyApps, "Menu"}, {222, "Power"}, {223, "Sleep"},
};

// Only the buttons named here can be bound; adding one makes it bindable everywhere, because
// BindPadButton and MapGamePad ask PadButtonName.
constexpr KeyNamePair kPadNames[] = {
    {kPadSouth, "A"}, {kPadEast, "B"}, {kPadWest, "X"}, {kPadNorth, "Y"},
    {kPadLeftShoulder, "LB"}, {kPadRightShoulder, "RB"},
};
// clang-format on

constexpr int kGameKeys[kActionCount] = {kKeyZ, kKeyX, kKeyUp, kKeyDown, kKeyLeft, kKeyRight};

// Returns the table's own string literal, so the caller may keep the pointer and must not free it.
const char* NameIn(const KeyNamePair* table, size_t count, int key) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].key == key) {
            return table[i].name;
        }
    }
    return nullptr;
}

// The spelling must match exactly, case included. `none` is the caller's choice because 0 can be a
// joypad bit number but serves as "no key" for the keyboard.
int CodeIn(const KeyNamePair* table, size_t count, const char* name, int none) {
    // The null test stands in the loop's condition so that strcmp never sees a null name; such a
    // name gives `none`.
    for (size_t i = 0; name != nullptr && i < count; ++i) {
        if (std::strcmp(table[i].name, name) == 0) {
            return table[i].key;
        }
    }
    return none;
}

}  // namespace

// Compares action by action, so two bindings with the same keys in swapped places are different.
bool operator==(const KeyBindings& a, const KeyBindings& b) {
    for (int i = 0; i < kActionCount; ++i) {
        if (a.keys[i] != b.keys[i]) {
            return false;
        }
    }
    return a.padShot == b.padShot && a.padCancel == b.padCancel;
}

// kGameKeys must stay in the order of Action, whose value is the index here and in
// KeyBindings::keys.
int GameKeyOf(Action action) {
    return kGameKeys[static_cast<int>(action)];
}

const char* KeyName(int key) {
    return NameIn(kKeyNames, std::size(kKeyNames), key);
}

int KeyOfName(const char* name) {
    return CodeIn(kKeyNames, std::size(kKeyNames), name, 0);
}

bool KeyBindable(int key) {
    return key != kKeyEscape && key != kKeyF11 && KeyName(key) != nullptr;
}

const char* PadButtonName(int bit) {
    return NameIn(kPadNames, std::size(kPadNames), bit);
}

int PadButtonOfName(const char* name) {
    return CodeIn(kPadNames, std::size(kPadNames), name, -1);
}

bool BindKey(KeyBindings& bindings, Action action, int key) {
    if (!KeyBindable(key)) {
        return false;
    }
    int& mine = bindings.keys[static_cast<int>(action)];
    // The other action takes over the old key before `mine` is overwritten. With Shot on Z and
    // Cancel on X, giving X to Shot first sets Cancel to Z, then Shot to X. Giving an action the
    // key it already has changes nothing and still returns true.
    for (int& other : bindings.keys) {
        if (&other != &mine && other == key) {
            other = mine;
        }
    }
    mine = key;
    return true;
}

bool BindPadButton(KeyBindings& bindings, bool cancel, int bit) {
    if (PadButtonName(bit) == nullptr) {
        return false;
    }
    int& mine = cancel ? bindings.padCancel : bindings.padShot;
    int& other = cancel ? bindings.padShot : bindings.padCancel;
    // The same swap as in BindKey: with shot on A and cancel on B, giving B to shot moves cancel
    // to A.
    if (other == bit) {
        other = mine;
    }
    mine = bit;
    return true;
}

bool BindingsValid(const KeyBindings& bindings) {
    for (int i = 0; i < kActionCount; ++i) {
        if (!KeyBindable(bindings.keys[i])) {
            return false;
        }
        // Starting at i + 1 compares each pair once and never a key with itself.
        for (int j = i + 1; j < kActionCount; ++j) {
            if (bindings.keys[i] == bindings.keys[j]) {
                return false;
            }
        }
    }
    return PadButtonName(bindings.padShot) != nullptr && PadButtonName(bindings.padCancel) != nullptr &&
           bindings.padShot != bindings.padCancel;
}

void MapGameKeys(const KeyBindings& bindings, const char pressed[256], char game[256]) {
    // `game` must be a separate buffer. The mapping below reads from `pressed` only, so with Shot
    // and Cancel swapped to X and Z neither sees a value the other has just written.
    std::memcpy(game, pressed, 256);
    for (int i = 0; i < kActionCount; ++i) {
        const int key = bindings.keys[i];
        // A code outside 1 to 255 would index past the keyboard or name no key, so its action
        // reads as not pressed.
        game[kGameKeys[i]] = key > 0 && key < 256 ? pressed[key] : 0;
    }
    // The keys players press to start and to confirm are the shot as well, unless the
    // player gave them to a button; they then read as the shot only. Alt+Enter is the
    // whole screen's.
    const bool alt = pressed[kKeyLeftAlt] != 0 || pressed[kKeyRightAlt] != 0;
    const int shot = kGameKeys[static_cast<int>(Action::Shot)];
    for (const int key : kConfirmKeys) {
        // A confirm key bound to Cancel, for instance, must not fire the shot too, so it is left
        // to the mapping above.
        if (std::find(std::begin(bindings.keys), std::end(bindings.keys), key) != std::end(bindings.keys)) {
            continue;
        }
        // Alt holds back Return and the keypad's Enter only; Space shoots with Alt down as well.
        // The shot is only ever set here, never cleared, so the bound key's own press survives.
        if (pressed[key] != 0 && !(alt && key != kKeySpace)) {
            game[shot] = 1;
        }
        // Cleared even when Alt kept the press from counting as a shot, so the game does not see
        // the key itself.
        game[key] = 0;
    }
}

int MapGamePad(const KeyBindings& bindings, int pressed) {
    const int shot = 1 << kPadSouth;
    const int cancel = 1 << kPadEast;
    // An unknown bit number gives an empty mask: its action is never pressed, and a negative
    // number is never used as a shift count.
    const int boundShot = PadButtonName(bindings.padShot) != nullptr ? 1 << bindings.padShot : 0;
    const int boundCancel = PadButtonName(bindings.padCancel) != nullptr ? 1 << bindings.padCancel : 0;
    // The bound buttons mean their action only.
    int bits = pressed & ~(shot | cancel | boundShot | boundCancel);
    // Set only after all four bits were cleared, and tested against `pressed`, so swapped buttons
    // do not disturb each other. With shot on X and cancel on B, pressing X reads as A alone, and
    // pressing A reads as nothing.
    if ((pressed & boundShot) != 0) {
        bits |= shot;
    }
    if ((pressed & boundCancel) != 0) {
        bits |= cancel;
    }
    return bits;
}

std::string ShotKeyNames(const KeyBindings& bindings) {
    const int bound = bindings.keys[static_cast<int>(Action::Shot)];
    std::string names = KeyName(bound) != nullptr ? KeyName(bound) : "";
    // The two Enter keys share one name in the hint, so it is written once, for the first of them
    // that is free. With the shot on Return the keypad's Enter is still free, and the hint reads
    // "Return / Enter / Space".
    bool enterNamed = false;
    for (const int key : kConfirmKeys) {
        const bool taken =
            std::find(std::begin(bindings.keys), std::end(bindings.keys), key) != std::end(bindings.keys);
        const bool enter = key == kKeyReturn || key == kKeyNumpadEnter;
        if (taken || (enter && enterNamed)) {
            continue;
        }
        enterNamed = enterNamed || enter;
        // The separator is left out when the bound key has no name and nothing has been written
        // yet.
        names += (names.empty() ? "" : " / ") + std::string(enter ? "Enter" : KeyName(key));
    }
    return names;
}
