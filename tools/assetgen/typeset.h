#pragma once

// Lines of Japanese and English text for the pictures, set in the VL Gothic face
// (found through fontconfig, drawn by SDL2_ttf) without smoothing, so that they
// come out as crisp pixel lettering like the rest of the art.

#include "canvas.h"

// Finds and opens the face; false, with the reason on stderr, when it is missing.
bool OpenTypeface();
void CloseTypeface();

// The line set `pixels` high in the colour on a clear canvas just big enough for
// it; an empty canvas when the face is not open or the text cannot be set.
Canvas TypesetLine(const char* text, int pixels, Rgba colour);
