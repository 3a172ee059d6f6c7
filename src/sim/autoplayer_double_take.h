#pragma once

#include "sim/autoplayer_view.h"

// Overshoot at 47: a way to take two falling items in the same pass. The player
// walks to (x, y) along a path that keeps out of every item's reach, waits there,
// and in pass `at` (1 = the coming pass) takes the step (dx, dy) that brings it
// within reach of both at once. `firstDx`, `firstDy` is the step to take now.
struct DoubleTake {
    int at;
    int x;
    int y;
    int dx;
    int dy;
    int firstDx;
    int firstDy;
};

// Finds the earliest such take of two of the items seen, if there is one.
bool FindDoubleTake(const View& v, DoubleTake& take);
