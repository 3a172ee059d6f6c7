#pragma once

// The pause menu on a touch screen: rows a finger can hit at the page's scale (at
// least 44 CSS pixels tall), set in pages of as many rows as the picture holds, with a
// row of page buttons under them when there is more than one page, text a finger's
// reader can read, and only the rows that do something there (shell/pause_menu.h's
// MainRowsFor). Plain measures in the 640 x 480 picture, and a tap's meaning by them;
// drawing the menu by the same measures is the host's.
//
// The first page and the question before quitting are drawn so; the other pages (the
// records, the kept replays, the board) keep the menu's own drawing.

#include "shell/pause_menu.h"
#include "shell/settings_file.h"

#include <vector>

// The least height of a row a finger hits, in CSS pixels.
constexpr double kFingerRowCssPixels = 44.0;

struct TouchMenuMeasures {
    int rowHeight = 0;    // picture pixels
    int rowsPerPage = 0;  // rows on one page of the panel
    int pages = 0;
    int panelX = 0;  // the panel: the whole picture but a margin
    int panelY = 0;
    int panelWidth = 0;
    int panelHeight = 0;
    int titleHeight = 0;  // the page's title, with its page number
    int firstRowY = 0;    // the top of a page's first row
    int pagerY = -1;      // the top of the row of page buttons (left half: back, right half: on); -1 none
    int hintY = 0;        // the top of the line of touch hints at the foot
    int largeText = 0;    // the text's sizes in picture pixels: at least 15 and 11 CSS pixels
    int smallText = 0;
    // A value set in steps (a volume, the game's speed, the ghost): its − and + buttons,
    // each a finger wide, with the value between them.
    int buttonWidth = 0;
    int minusX = 0;
    int plusX = 0;
};

// The measures of a menu of `rows` rows on a page whose picture shows `cssPerPixel`
// CSS pixels for each of its own (the picture's CSS width / 640). Rows and buttons are a
// finger's 44 CSS pixels on any picture at least 320 CSS pixels wide (a phone's smallest,
// web/layout.js); a smaller picture sets them as close as it must.
TouchMenuMeasures MeasureTouchMenu(double cssPerPixel, int rows);

// The page a row is on, and the row under a point of the picture (picture pixels) on
// a page, -1 for none.
int TouchMenuPageOf(const TouchMenuMeasures& measures, int row);
int TouchMenuRowAt(const TouchMenuMeasures& measures, int rows, int page, float x, float y);

// Whether the open page is drawn as the touch menu (by touch, the first page or the
// question before quitting).
bool DrawnAsTouchMenu(const PauseMenu& menu);

// How a row of the first page changes its value by touch: none (chosen at once), a
// switch (a tap turns it over), or steps (its − and + buttons).
enum class TouchValue { None, Switch, Steps };
TouchValue TouchValueOf(int mainRow);

// The touch menu's lines as drawn (DescribePauseMenu's), the line under the cursor and
// the page showing it.
struct TouchMenuView {
    MenuPicture picture;
    TouchMenuMeasures measures;
    int cursorLine = -1;
    int page = 0;
};
TouchMenuView ViewTouchMenu(const PauseMenu& menu, const GameSettings& settings, double cssPerPixel);

// A tap on the picture (picture pixels) while the touch menu is open: a row is chosen
// and carried out (a switch turned over), a value's − lowers it and its + raises it
// (elsewhere on such a row it is only chosen), a page button shows the page before or
// after (round), and anything else does nothing.
MenuResult TapTouchMenu(PauseMenu& menu, GameSettings& settings, double cssPerPixel, float x, float y,
                        int largestScale);
