#pragma once

// Pixel-art lettering: three small bitmap fonts drawn in the generator itself.
// The Latin font has 5 x 7 glyphs, the katakana font 8 x 8 glyphs (the game's
// title), the kanji font 11 x 12 glyphs (the credit "単位").

#include "canvas.h"

enum class FontId { Latin, Kana, Kanji };

// Width in pixels of the text drawn at the given scale (letter spacing included,
// no trailing space). Text is UTF-8; characters the font lacks are skipped.
int TextWidth(FontId font, const char* text, int scale);
int FontHeight(FontId font);

void DrawText(Canvas& c, FontId font, int x, int y, const char* text, int scale, Rgba colour);

// Title lettering: the fill runs from fillTop to fillBottom down the glyphs, an
// outline one font cell wide goes around every lit cell, and a shadow of the
// outlined shape is dropped shadowOffset font cells down and right (0 for none).
struct TextStyle {
    Rgba fillTop;
    Rgba fillBottom;
    Rgba outline;
    Rgba shadow;
    int shadowOffset;
};

void DrawStyledText(Canvas& c, FontId font, int x, int y, const char* text, int scale,
                    const TextStyle& style);
