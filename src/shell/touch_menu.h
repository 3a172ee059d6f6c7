#pragma once

// The pause menu on a touch screen: rows a finger can hit at the page's scale (at
// least 44 CSS pixels tall), set in pages of as many rows as the picture holds, and
// only the rows that do something there. Plain measures in the 640 x 480 picture;
// drawing the menu and finding a tap's row by them is the host's.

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
    int firstRowY = 0;  // the top of a page's first row
};

// The measures of a menu of `rows` rows on a page whose picture shows `cssPerPixel`
// CSS pixels for each of its own (the picture's CSS width / 640).
TouchMenuMeasures MeasureTouchMenu(double cssPerPixel, int rows);

// The page a row is on, and the row under a point of the picture (picture pixels) on
// a page, -1 for none.
int TouchMenuPageOf(const TouchMenuMeasures& measures, int row);
int TouchMenuRowAt(const TouchMenuMeasures& measures, int rows, int page, float x, float y);

// Where the game runs, for which rows apply.
struct MenuPlace {
    bool touch = false;  // played by touch: no window, no keys to give other buttons
    bool web = false;    // in a browser: no window to size
};

// The first page's rows (shell/pause_menu.h's MainRow numbers, in order) that do
// something there: on the web no window size; by touch neither the window's size,
// nor the whole screen, nor the controls page (which gives keys other buttons).
std::vector<int> MainRowsFor(const MenuPlace& place);
