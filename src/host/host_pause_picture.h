#pragma once

// The pause menu's picture: the menu (shell/pause_menu.h) drawn over the last game
// picture, dimmed, in the colours of the game's board, drawn by the rasteriser with
// the kit's text (SdlKit::OpenTextFace, DrawTextPicture); the host shows it
// (host_pause.cpp).

#include "shell/pause_menu.h"
#include "shell/runs_pages.h"
#include "shell/settings_file.h"

#include <cstdint>
#include <vector>

class SdlKit;

struct PausePicture {
    std::vector<uint32_t> dimmed;   // the last game picture, dimmed
    std::vector<uint32_t> picture;  // the dimmed picture with the menu over it
    bool drawn = false;             // `picture` shows the menu as it is
    int large = -1;                 // the kit's faces (SdlKit::OpenTextFace), -1 for none
    int small = -1;
    bool fontsTried = false;
};

// Keeps the game's last frame at 40 % as the menu's background.
void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame);
// Draws the menu as it stands over the dimmed picture, opening its fonts the first time.
void DrawPausePicture(PausePicture& pause, SdlKit& kit, const PauseMenu& menu, const GameSettings& settings,
                      const RunsPages& runs);
// Lets go of the pictures (the menu closed).
void ClearPausePicture(PausePicture& pause);
// Lets go of the pictures, and of the fonts (the kit ends, closing them).
void ClosePausePicture(PausePicture& pause);
