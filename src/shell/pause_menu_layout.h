#pragma once

// Where the pause menu's panel and rows lie in the 640 x 480 picture: the picture
// (platform/sdl/sdl_pause_picture.h) draws them there and a tap on the picture
// (shell/touch_controls.h) finds its row by the same measures.

struct MenuPanel {
    int x = 0;  // the board's top-left corner, inside its wooden frame
    int y = 0;
    int width = 0;
    int height = 0;
    int firstRowY = 0;  // the top of the first row
    int rowHeight = 0;
};

// The panel of a page with `rows` rows, centred in the picture.
MenuPanel PauseMenuPanel(int rows);

// The row under the point (picture pixels), -1 for none.
int MenuRowAt(const MenuPanel& panel, int rows, float x, float y);
