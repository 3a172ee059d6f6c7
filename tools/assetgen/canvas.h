#pragma once

// A small RGBA canvas with the drawing operations the asset generator needs:
// filled shapes, lines, pixel maps written as text, outlines, blits and PNG output.
// Everything is integer or fixed-order float arithmetic, so a picture comes out
// byte-identical on every run.

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

constexpr Rgba kClear = {0, 0, 0, 0};

constexpr Rgba Opaque(uint32_t rgb) {
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
}

Rgba Mix(Rgba a, Rgba b, float t);  // t = 0 gives a, 1 gives b
Rgba WithAlpha(Rgba c, uint8_t alpha);

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

Canvas MakeCanvas(int width, int height, Rgba fill);
Canvas CropCanvas(const Canvas& src, int x, int y, int width, int height);
Canvas MirrorCanvas(const Canvas& src);
Canvas ScaleCanvas(const Canvas& src, int factor);

bool InCanvas(const Canvas& c, int x, int y);
Rgba GetPixel(const Canvas& c, int x, int y);
void PutPixel(Canvas& c, int x, int y, Rgba colour);
void BlendPixel(Canvas& c, int x, int y, Rgba colour);

void FillRect(Canvas& c, int x, int y, int width, int height, Rgba colour);
void FrameRect(Canvas& c, int x, int y, int width, int height, Rgba colour);
void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour);
void RingEllipse(Canvas& c, float cx, float cy, float rx, float ry, float thickness, Rgba colour);
void FillPolygon(Canvas& c, const float* xy, int pointCount, Rgba colour);
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour);
void VerticalGradient(Canvas& c, int x, int y, int width, int height, Rgba top, Rgba bottom);

// 4 x 4 ordered dither: true when a pixel at (x, y) should take the second of two
// colours for a blend level from 0 to 1.
bool DitherPick(int x, int y, float level);

// Draws src over dst with its alpha, top-left corner at (x, y).
void Blit(Canvas& dst, const Canvas& src, int x, int y);

// Gives every transparent pixel that touches an opaque one (4-neighbourhood) the colour.
void AddOutline(Canvas& c, Rgba colour);

// Pixel maps: rows of characters, one character per pixel, looked up in a palette;
// characters not in the palette ('.' and ' ' by convention) are left untouched.
struct PaletteEntry {
    char key;
    Rgba colour;
};

struct Palette {
    const PaletteEntry* entries;
    int count;
};

void DrawPixelMap(Canvas& c, int x, int y, const char* const* rows, int rowCount, const Palette& palette,
                  bool mirror = false);

// A deterministic random sequence for scattered details.
struct Rng {
    uint32_t state;
};
uint32_t NextRandom(Rng& rng);
int RandomRange(Rng& rng, int low, int high);  // inclusive

// Writes the canvas as an 8-bit PNG: RGBA when withAlpha, otherwise RGB with the alpha dropped.
bool SavePng(const Canvas& c, const std::string& path, bool withAlpha);
