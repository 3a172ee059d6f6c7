#pragma once

// Which keys and joypad buttons the player has given to the game's six buttons.
//
// The game always reads its own keys (the arrows, Z and X) and its own joypad
// bits: the kit puts the state of the chosen key or button where the game looks,
// so a replay records the game's buttons whatever keys were pressed.

#include "platform/key_codes.h"
#include "platform/pad_bits.h"

#include <string>

// The game's buttons that can be given other keys, in the order the controls list them.
enum class Action : int { Shot, Cancel, Up, Down, Left, Right };
constexpr int kActionCount = 6;

struct KeyBindings {
    int keys[kActionCount] = {kKeyZ, kKeyX, kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
    int padShot = kPadSouth;   // bit number
    int padCancel = kPadEast;  // bit number
};

bool operator==(const KeyBindings& a, const KeyBindings& b);

// The key the game itself reads for the action (the default binding).
int GameKeyOf(Action action);

// The name of a key code ("Z", "Left", "Keypad 8"), nullptr for a code without a key.
const char* KeyName(int key);
// The key code of a name KeyName gives (exact spelling), 0 for none.
int KeyOfName(const char* name);
// True for a key the player may give to an action: every named key but Escape
// (the pause menu's) and F11 (the whole screen's).
bool KeyBindable(int key);

// The name of a joypad button bit ("A", "B", "X", "Y", "LB", "RB"), nullptr for others.
const char* PadButtonName(int bit);
// The bit of such a name, -1 for none.
int PadButtonOfName(const char* name);

// Gives `key` to `action`. A key belongs to one action only: when another
// action had it, that action takes the key `action` had before (the two swap).
// False, and nothing changes, for a key that cannot be bound.
bool BindKey(KeyBindings& bindings, Action action, int key);
// The same for the joypad's shot (`cancel` false) or cancel button.
bool BindPadButton(KeyBindings& bindings, bool cancel, int bit);

// True when every action has a bindable key of its own and the two joypad
// buttons are known and different.
bool BindingsValid(const KeyBindings& bindings);

// Return, the keypad's Enter and Space: besides the bound shot key, they start a game
// from the title and confirm on the game's screens, as players expect.
constexpr int kConfirmKeys[] = {kKeyReturn, kKeyNumpadEnter, kKeySpace};

// What the game reads: `game` (256 bytes) is the keyboard `pressed` with the
// game's six keys replaced by the state of the keys bound to their actions. A key of
// kConfirmKeys that no action has reads as the shot (and not as itself); Return and
// Enter not while an Alt key is down (Alt+Enter is the whole screen's).
void MapGameKeys(const KeyBindings& bindings, const char pressed[256], char game[256]);
// The joypad bits the game reads: shot and cancel from the bound buttons, whose
// own bits are cleared; the other bits as they are.
int MapGamePad(const KeyBindings& bindings, int pressed);

// The keys that press the game's shot, for the hints the player reads: the bound key
// and the confirm keys no other button has ("Z / Enter / Space"; "Space / Enter" when
// the shot is on Space).
std::string ShotKeyNames(const KeyBindings& bindings);
