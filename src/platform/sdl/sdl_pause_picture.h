#pragma once

// The pause menu's picture: the menu (shell/pause_menu.h) drawn over the last game
// picture, dimmed, in the colours of the game's board. It knows nothing of the kit
// that shows it (sdl_kit_pause.cpp).

#include "platform/sdl/sdl_text.h"
#include "shell/pause_menu.h"
#include "shell/settings_file.h"

#include <cstdint>
#include <vector>

struct PausePicture {
    std::vector<uint32_t> dimmed;   // the last game picture, dimmed
    std::vector<uint32_t> picture;  // the dimmed picture with the menu over it
    bool drawn = false;             // `picture` shows the menu as it is
    TextFont large;
    TextFont small;
    bool fontsTried = false;
};

// Keeps the game's last frame at 40 % as the menu's background.
void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame);
// Draws the menu as it stands over the dimmed picture, opening its fonts the first time.
void DrawPausePicture(PausePicture& pause, const PauseMenu& menu, const GameSettings& settings);
// Lets go of the pictures (the menu closed).
void ClearPausePicture(PausePicture& pause);
// Lets go of the pictures and the fonts (the kit ends).
void ClosePausePicture(PausePicture& pause);
