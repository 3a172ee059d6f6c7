#pragma once

// Keyboard and joypad for the SDL kit: SDL scan codes to the game's key codes,
// and the first game controller to the joypad state bits.

#include <SDL.h>

// Joypad state bits as the game reads them.
constexpr int kPadDown = 1 << 0;
constexpr int kPadLeft = 1 << 1;
constexpr int kPadRight = 1 << 2;
constexpr int kPadUp = 1 << 3;
constexpr int kPadButton1 = 1 << 4;  // south face button
constexpr int kPadButton2 = 1 << 5;  // east face button

// A stick counts as pushed past this much of its travel.
constexpr int kStickDeadZone = 11500;

// The game's key code (platform/key_codes.h) of an SDL scan code, 0 for none.
int KeyCodeOfScancode(SDL_Scancode scancode);

// Fills keys[256] from SDL's keyboard state: 1 down, 0 up.
void ReadKeyboard(char keys[256]);

// The joypad in use: the first game controller that is plugged in.
struct PadSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

// Opens the first controller when none is open yet.
void OpenFirstPad(PadSlot& pad);
// Device events of SDL: a controller plugged in (device index) or pulled out
// (instance id).
void OnPadAdded(PadSlot& pad, int deviceIndex);
void OnPadRemoved(PadSlot& pad, SDL_JoystickID id);
void ClosePad(PadSlot& pad);

// The state bits of the open controller, 0 without one.
int ReadPadBits(const PadSlot& pad);
