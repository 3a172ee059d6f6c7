#pragma once

// Keyboard and joypad for the SDL kit: SDL scan codes to the game's key codes,
// and the first pad to the joypad state bits. A pad SDL knows a controller
// mapping for is read by its buttons' places; any other joystick is read with a
// default layout: the first stick or the first hat steers, buttons 1 and 2
// shoot and cancel, and buttons 3 to 12 give the further bits.

#include "platform/pad_bits.h"

#include <SDL.h>

// A stick counts as pushed past this much of its travel.
constexpr int kStickDeadZone = 11500;

// The game's key code (platform/key_codes.h) of an SDL scan code, 0 for none.
int KeyCodeOfScancode(SDL_Scancode scancode);

// Fills keys[256] from SDL's keyboard state: 1 down, 0 up.
void ReadKeyboard(char keys[256]);

// The joypad in use: the first pad plugged in, a game controller where SDL has
// a mapping for one, otherwise a plain joystick.
struct PadSlot {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // only without a controller
    SDL_JoystickID id = -1;
};

// Opens the first pad when none is open yet: a game controller if one is
// plugged in, otherwise the first joystick.
void OpenFirstPad(PadSlot& pad);
// Device events of SDL: a joystick plugged in (device index) or pulled out
// (instance id).
void OnPadAdded(PadSlot& pad, int deviceIndex);
void OnPadRemoved(PadSlot& pad, SDL_JoystickID id);
void ClosePad(PadSlot& pad);

// The direction bits of a stick pushed to (x, y), past the dead zone.
int StickBits(int x, int y);

// The state bits of the open pad, 0 without one.
int ReadPadBits(const PadSlot& pad);

// The state bits that an event of the open pad presses (a button or a hat
// going down), 0 for any other event.
int PadBitsPressedBy(const PadSlot& pad, const SDL_Event& e);
