#pragma once

// The kit's software rasteriser. Every picture of the game is drawn into one
// 640 x 480 frame of 32-bit pixels in memory, which the kit hands to SDL once
// per frame. Drawing in memory keeps the filter setting exact for every draw,
// lets a frame be read back pixel by pixel, and is faster than SDL's renderer
// for the thousands of small rotated bullets of a busy frame.
//
// Pixels are 0xAARRGGBB. Pictures keep their pixels twice: premultiplied by
// alpha for transparent draws, and with full alpha for opaque draws.

#include <cstdint>
#include <vector>

// The part of a picture row that is not fully transparent, [first, end), and
// within it the first run of fully opaque pixels, [solidFirst, solidEnd), which
// is copied rather than blended.
struct RasterSpan {
    int first = 0;
    int end = 0;
    int solidFirst = 0;
    int solidEnd = 0;
};

struct RasterPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> blend;    // premultiplied, pixel (x, y) at y * width + x
    std::vector<uint32_t> opaque;   // the same colours with alpha 255; empty for rotated copies
    std::vector<RasterSpan> spans;  // one per row, over `blend`
};

// A box of a frame's pixels, [left, right) x [top, bottom).
struct RasterBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A frame to draw into; rows are `width` pixels apart.
struct RasterTarget {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Builds a picture from straight-alpha ARGB pixels (rows `pitch` pixels apart).
// With `blackIsClear` every pure black pixel becomes fully transparent, for
// pictures that have no alpha channel of their own.
RasterPicture MakeRasterPicture(const uint32_t* argb, int width, int height, int pitch, bool blackIsClear);

// Recomputes the spans after the blend pixels have been drawn into.
void UpdateRasterSpans(RasterPicture& picture);

void FillRaster(const RasterTarget& target, uint32_t color);

// Draws the picture unscaled and unrotated with its top-left corner at (x, y).
void BlitRaster(const RasterTarget& target, const RasterPicture& picture, int x, int y, bool transparent);

// The part of an opaque BlitRaster (the picture's corner at (x, y)) that lands in
// `box` of the target: exactly the pixels the whole draw would give there, and no
// others. For a picture with opaque pixels (MakeRasterPicture's, not a turned copy).
void BlitRasterPart(const RasterTarget& target, const RasterPicture& picture, int x, int y,
                    const RasterBox& box);

// Draws the picture's transparent pixels unscaled at (x, y), each weighing `alpha`
// (0 to 256) of what it would: a see-through copy.
void BlitRasterFaded(const RasterTarget& target, const RasterPicture& picture, int x, int y, int alpha);

// Draws the picture's shape unscaled at (x, y) in one colour: each of its pixels at
// least half opaque as `fill` (0xRRGGBB) weighing `alpha` (0 to 256), and each clear
// pixel beside one of them (left, right, above, below) as `edge`, opaque: a
// see-through silhouette with a solid rim, for what must stand apart from the
// picture's own colours.
void BlitRasterOutlined(const RasterTarget& target, const RasterPicture& picture, int x, int y, uint32_t fill,
                        int alpha, uint32_t edge);

// Draws the picture centred on (cx, cy), scaled, rotated clockwise by `angle`
// radians and mirrored left to right when asked, sampling each covered pixel at
// its centre with nearest or bilinear filtering.
void DrawRasterTransformed(const RasterTarget& target, const RasterPicture& picture, double cx, double cy,
                           double scale, double angle, bool transparent, bool mirror, bool bilinear);

// A transparent copy of the picture rotated by `angle`, centred on
// (width / 2, height / 2) of the copy, made once and drawn many times at the
// rounded position of the wanted centre.
RasterPicture MakeRotatedRaster(const RasterPicture& picture, double angle, bool bilinear);

// The same, one pixel larger on every side, with the turned picture's centre
// moved from (width / 2, height / 2) by a fraction of a pixel: copies at a few
// such phases let a filtered picture be drawn where its position says, between
// whole pixels.
RasterPicture MakeShiftedRotatedRaster(const RasterPicture& picture, double angle, double shiftX,
                                       double shiftY, bool bilinear);

// Turned copies of one small picture, one per angle step, packed tightly:
// a frame full of bullets draws thousands of them, and the fewer memory lines
// a copy spans, the faster that goes. Each copy, from word `at` of `words`:
// one word per row (its first pixel that is not clear, and its end: first |
// end << 8), then the pixels of each row from first to end, row after row.
// A row's end is padded with clear pixels so that it holds a multiple of four
// pixels: rows are blended four pixels at a time.
struct RasterTurnedCopy {
    int16_t width = 0;
    int16_t height = 0;
    int32_t at = -1;  // -1: not made yet
};

struct RasterTurns {
    std::vector<RasterTurnedCopy> copies;  // one per angle step
    std::vector<uint32_t> words;
};

// Largest copy the packing holds: spans are stored in bytes (with up to three
// pixels of padding).
constexpr int kMaxPackedWidth = 255;

// Packs a turned copy (at most kMaxPackedWidth - 3 wide) as step `step`.
void PackTurnedCopy(RasterTurns& turns, int step, const RasterPicture& turned);

// Draws copy `step` with its top-left corner at (x, y), blending it.
void BlitTurnedCopy(const RasterTarget& target, const RasterTurns& turns, int step, int x, int y);
