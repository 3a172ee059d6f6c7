#pragma once

// The pause menu's picture: the menu (shell/pause_menu.h) drawn over the last game
// picture, dimmed, in the colours of the game's board, drawn by the rasteriser with
// the kit's text (SdlKit::OpenTextFace, DrawTextPicture), or by touch as the touch
// menu; the host shows it (host_pause.cpp).

#include "shell/pause_menu.h"
#include "shell/runs_pages.h"
#include "shell/settings_file.h"

#include <cstdint>
#include <map>
#include <vector>

class SdlKit;
struct HostBoard;

struct PausePicture {
    std::vector<uint32_t> dimmed;   // the last game picture, dimmed
    std::vector<uint32_t> picture;  // the dimmed picture with the menu over it
    bool drawn = false;             // `picture` shows the menu as it is
    int large = -1;                 // the kit's faces (SdlKit::OpenTextFace), -1 for none
    int small = -1;
    bool fontsTried = false;
    std::map<int, int> touchFaces;  // the touch menu's faces by their size (-1: none)
    double drawnScale = 0.0;        // the page's scale the picture was drawn at (the touch menu)
};

// Keeps the game's last frame at 40 % as the menu's background.
void DimPausePicture(PausePicture& pause, const std::vector<uint32_t>& frame);
// Draws the menu as it stands over the dimmed picture, opening its fonts the first time;
// the board's page is `board`'s (host/host_board.h; none: the page is not drawn).
// By touch the first page and the question before quitting are the touch menu
// (shell/touch_menu.h), at the page's scale `cssPerPixel` (CSS pixels to the picture's).
void DrawPausePicture(PausePicture& pause, SdlKit& kit, const PauseMenu& menu, const GameSettings& settings,
                      const RunsPages& runs, const HostBoard* board, double cssPerPixel);
// Lets go of the pictures (the menu closed).
void ClearPausePicture(PausePicture& pause);
// Lets go of the pictures, and of the fonts (the kit ends, closing them).
void ClosePausePicture(PausePicture& pause);
