#pragma once

// The pause menu in the SDL kit: opened by Escape, the joypad's Start or the
// window losing the focus, it holds the game between two passes (inside
// ProcessMessages), pauses the sounds, and shows the menu (shell/pause_menu.h)
// over the last game picture, dimmed, in the colours of the game's board. It
// also applies the player's settings: the volumes, the window, and the keys
// and joypad buttons behind the game's own.

#include "platform/sdl/sdl_text.h"
#include "shell/pause_menu.h"
#include "shell/settings_file.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct SdlKitState;

struct PauseState {
    PauseMenu menu;
    GameSettings settings;     // this run's: the file's, with the command line's window over them
    GameSettings saved;        // the file's, written whenever the player changes a setting
    std::string settingsPath;  // empty: nothing is written
    HeldInputGate gate;
    char seenKeys[256] = {};  // what the game read in its last pass
    int seenPad = 0;
    int stick = 0;                  // the left stick's direction bits, for its presses in the menu
    std::vector<uint32_t> dimmed;   // the last game picture, dimmed
    std::vector<uint32_t> picture;  // the dimmed picture with the menu over it
    bool drawn = false;             // `picture` shows the menu as it is
    TextFont large;
    TextFont small;
    bool fontsTried = false;
};

// At InitKit, after the window and the sound: the volumes.
void StartPauseState(SdlKitState& s);
// At EndKit.
void EndPauseState(SdlKitState& s);

// Opens the menu (nothing when it is open).
void OpenPause(SdlKitState& s);
// Gives an event to the open menu; false when it is not the menu's (the window's own).
bool PauseMenuTakes(SdlKitState& s, const SDL_Event& e);
// Shows the menu over the dimmed picture.
void ShowPauseMenu(SdlKitState& s);
// The player switched the whole screen on or off outside the menu (Alt+Enter, F11).
void NoteFullscreenChosen(SdlKitState& s);

// What the game reads, from the keys and joypad bits pressed: its own keys and
// bits from the bound ones, with those pressed in the menu held back until
// they are released.
void ReadGameKeys(SdlKitState& s, const char pressed[256], char keys[256]);
int ReadGamePad(SdlKitState& s, int pressed);
