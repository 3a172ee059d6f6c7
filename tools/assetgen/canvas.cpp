/*
 * Paints into an array of pixels stored row by row, index y * width + x, with straight alpha.
 * Shapes, lines, gradients, blits and pixel maps all end in BlendPixel, which clips and
 * composites, so they may hang over the edges. PutPixel clips too but overwrites, which is how
 * mirrored copies, scaled copies and outlines get exact values. Drawing calls change their canvas
 * in place, so later calls paint over earlier ones. SavePng packs the finished pixels into bytes
 * for libpng.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Alpha is mixed like the colour channels. Halves round away from zero: 10 to 20 at t = 0.25 is
// 12.5, giving 13. t is not clamped, so keep it within 0 to 1 or a channel can leave the range of
// a byte.
Rgba Mix(Rgba a, Rgba b, float t) {
    const auto lerp = [t](uint8_t x, uint8_t y) {
        return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t));
    };
    return Rgba{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

Rgba WithAlpha(Rgba c, uint8_t alpha) {
    c.a = alpha;
    return c;
}

Canvas MakeCanvas(int width, int height, Rgba fill) {
    Canvas c;
    c.width = width;
    c.height = height;
    c.pixels.assign(size_t(width) * size_t(height), fill);
    return c;
}

// The rectangle may reach past the source, even to negative x or y, because GetPixel returns
// kClear there.
Canvas CropCanvas(const Canvas& src, int x, int y, int width, int height) {
    Canvas c = MakeCanvas(width, height, kClear);
    for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
            c.pixels[size_t(row) * size_t(width) + size_t(col)] = GetPixel(src, x + col, y + row);
        }
    }
    return c;
}

Canvas MirrorCanvas(const Canvas& src) {
    Canvas c = MakeCanvas(src.width, src.height, kClear);
    for (int y = 0; y < src.height; y++) {
        for (int x = 0; x < src.width; x++) {
            PutPixel(c, src.width - 1 - x, y, GetPixel(src, x, y));
        }
    }
    return c;
}

Canvas ScaleCanvas(const Canvas& src, int factor) {
    Canvas c = MakeCanvas(src.width * factor, src.height * factor, kClear);
    for (int y = 0; y < c.height; y++) {
        // Integer division repeats each source pixel: with factor 3, columns 0 to 2 read source
        // column 0 and columns 3 to 5 read column 1.
        for (int x = 0; x < c.width; x++) {
            PutPixel(c, x, y, GetPixel(src, x / factor, y / factor));
        }
    }
    return c;
}

bool InCanvas(const Canvas& c, int x, int y) {
    return x >= 0 && y >= 0 && x < c.width && y < c.height;
}

Rgba GetPixel(const Canvas& c, int x, int y) {
    if (!InCanvas(c, x, y)) {
        return kClear;
    }
    return c.pixels[size_t(y) * size_t(c.width) + size_t(x)];
}

void PutPixel(Canvas& c, int x, int y, Rgba colour) {
    if (InCanvas(c, x, y)) {
        c.pixels[size_t(y) * size_t(c.width) + size_t(x)] = colour;
    }
}

void BlendPixel(Canvas& c, int x, int y, Rgba colour) {
    // Skipping zero alpha also keeps outA at 1 or more below, so the division there is never by
    // zero.
    if (!InCanvas(c, x, y) || colour.a == 0) {
        return;
    }
    Rgba& d = c.pixels[size_t(y) * size_t(c.width) + size_t(x)];
    // A clear destination takes the colour as it is, so the RGB stored under zero alpha never
    // tints the result.
    if (colour.a == 255 || d.a == 0) {
        d = colour;
        return;
    }
    // Source over destination, straight alpha.
    const int sa = colour.a;
    const int da = d.a * (255 - sa) / 255;
    const int outA = sa + da;
    // Average of both colours weighted by their alpha; adding outA / 2 rounds to nearest. For s =
    // 200 at alpha 128 over t = 100 at 255: da = 127, outA = 255, and (25600 + 12700 + 127) / 255
    // gives 150.
    const auto channel = [&](uint8_t s, uint8_t t) {
        return uint8_t((int(s) * sa + int(t) * da + outA / 2) / outA);
    };
    d = Rgba{channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b), uint8_t(outA)};
}

void FillRect(Canvas& c, int x, int y, int width, int height, Rgba colour) {
    for (int row = y; row < y + height; row++) {
        for (int col = x; col < x + width; col++) {
            BlendPixel(c, col, row, colour);
        }
    }
}

void FrameRect(Canvas& c, int x, int y, int width, int height, Rgba colour) {
    FillRect(c, x, y, width, 1, colour);
    FillRect(c, x, y + height - 1, width, 1, colour);
    // The sides start one row in and stop one row short, so a translucent colour is not blended a
    // second time at the corners.
    FillRect(c, x, y + 1, 1, height - 2, colour);
    FillRect(c, x + width - 1, y + 1, 1, height - 2, colour);
}

void FillEllipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba colour) {
    const int x0 = int(std::floor(cx - rx)) - 1;
    const int x1 = int(std::ceil(cx + rx)) + 1;
    const int y0 = int(std::floor(cy - ry)) - 1;
    const int y1 = int(std::ceil(cy + ry)) + 1;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            // Pixels are tested at their centres, hence the 0.5. With centre (2, 2) and radii 2,
            // row 0 gets columns 1 and 2, while row 1 gets columns 0 to 3.
            const float dx = (float(x) + 0.5f - cx) / rx;
            const float dy = (float(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) {
                BlendPixel(c, x, y, colour);
            }
        }
    }
}

void RingEllipse(Canvas& c, float cx, float cy, float rx, float ry, float thickness, Rgba colour) {
    const int x0 = int(std::floor(cx - rx)) - 1;
    const int x1 = int(std::ceil(cx + rx)) + 1;
    const int y0 = int(std::floor(cy - ry)) - 1;
    const int y1 = int(std::ceil(cy + ry)) + 1;
    // The floor keeps the inner radii positive for the divisions below. When the thickness reaches
    // the radius, the hole shrinks to almost nothing.
    const float irx = std::max(rx - thickness, 0.01f);
    const float iry = std::max(ry - thickness, 0.01f);
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            const float px = float(x) + 0.5f - cx;
            const float py = float(y) + 0.5f - cy;
            const float outer = (px * px) / (rx * rx) + (py * py) / (ry * ry);
            const float inner = (px * px) / (irx * irx) + (py * py) / (iry * iry);
            if (outer <= 1.0f && inner > 1.0f) {
                BlendPixel(c, x, y, colour);
            }
        }
    }
}

// Scanline fill by the even-odd rule. xy holds x, y pairs and needs at least one point, since
// xy[1] is read at once; the last point joins back to the first.
void FillPolygon(Canvas& c, const float* xy, int pointCount, Rgba colour) {
    float minY = xy[1];
    float maxY = xy[1];
    for (int i = 1; i < pointCount; i++) {
        minY = std::min(minY, xy[i * 2 + 1]);
        maxY = std::max(maxY, xy[i * 2 + 1]);
    }
    std::vector<float> crossings;
    for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); y++) {
        const float sampleY = float(y) + 0.5f;
        crossings.clear();
        for (int i = 0; i < pointCount; i++) {
            const int j = (i + 1) % pointCount;
            const float ax = xy[i * 2];
            const float ay = xy[i * 2 + 1];
            const float bx = xy[j * 2];
            const float by = xy[j * 2 + 1];
            // Each edge owns its upper end but not its lower one, so a vertex lying on the sample
            // line is not counted twice where two edges continue through it. Horizontal edges
            // match neither case, which keeps by - ay from being zero.
            if ((ay <= sampleY && by > sampleY) || (by <= sampleY && ay > sampleY)) {
                crossings.push_back(ax + (sampleY - ay) / (by - ay) * (bx - ax));
            }
        }
        // Sorted crossings pair up as entry and exit of the filled spans; where the outline
        // overlaps itself, an even count leaves a hole.
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Takes the pixels whose centres lie between the crossings: 1.2 and 4.6 give columns 1
            // to 4, with centres 1.5 to 4.5.
            const int from = int(std::ceil(crossings[k] - 0.5f));
            const int to = int(std::floor(crossings[k + 1] - 0.5f));
            for (int x = from; x <= to; x++) {
                BlendPixel(c, x, y, colour);
            }
        }
    }
}

// Bresenham's line with both ends included; equal ends paint one pixel. From (0, 0) to (3, 1) it
// visits (0, 0), (1, 0), (2, 1), (3, 1).
void DrawLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        BlendPixel(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Taken once before either step, so both tests judge the same error and a diagonal move
        // can change x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

bool DitherPick(int x, int y, float level) {
    static const int bayer[4][4] = {
        {0, 8, 2, 10},
        {12, 4, 14, 6},
        {3, 11, 1, 9},
        {15, 7, 13, 5},
    };
    // Thresholds run from 1/32 to 31/32, so level 0 never picks, level 1 always does, and 0.5
    // picks 8 of the 16 cells.
    const float threshold = (float(bayer[y & 3][x & 3]) + 0.5f) / 16.0f;
    return level > threshold;
}

void VerticalGradient(Canvas& c, int x, int y, int width, int height, Rgba top, Rgba bottom) {
    for (int row = 0; row < height; row++) {
        // Dividing by height - 1 makes the last row exactly the bottom colour; a single row takes
        // the top colour instead of dividing by zero.
        const float t = height > 1 ? float(row) / float(height - 1) : 0.0f;
        for (int col = 0; col < width; col++) {
            BlendPixel(c, x + col, y + row, Mix(top, bottom, t));
        }
    }
}

void Blit(Canvas& dst, const Canvas& src, int x, int y) {
    for (int row = 0; row < src.height; row++) {
        for (int col = 0; col < src.width; col++) {
            BlendPixel(dst, x + col, y + row, src.pixels[size_t(row) * size_t(src.width) + size_t(col)]);
        }
    }
}

void AddOutline(Canvas& c, Rgba colour) {
    // Neighbours are read from a copy, otherwise freshly outlined pixels would count as solid and
    // the outline would spread along the scan.
    const Canvas before = c;
    for (int y = 0; y < c.height; y++) {
        for (int x = 0; x < c.width; x++) {
            if (GetPixel(before, x, y).a != 0) {
                continue;
            }
            const bool touches = GetPixel(before, x - 1, y).a > 127 || GetPixel(before, x + 1, y).a > 127 ||
                                 GetPixel(before, x, y - 1).a > 127 || GetPixel(before, x, y + 1).a > 127;
            if (touches) {
                PutPixel(c, x, y, colour);
            }
        }
    }
}

// The first entry wins when a key occurs twice. The pointer leads into the palette's own entries,
// so it lasts only as long as they do.
static const Rgba* FindColour(const Palette& palette, char key) {
    for (int i = 0; i < palette.count; i++) {
        if (palette.entries[i].key == key) {
            return &palette.entries[i].colour;
        }
    }
    return nullptr;
}

void DrawPixelMap(Canvas& c, int x, int y, const char* const* rows, int rowCount, const Palette& palette,
                  bool mirror) {
    for (int row = 0; row < rowCount; row++) {
        const std::string line = rows[row];
        const int length = int(line.size());
        for (int col = 0; col < length; col++) {
            const Rgba* colour = FindColour(palette, line[size_t(col)]);
            if (colour != nullptr) {
                // Mirroring uses this row's own length: in a row of 5, column 0 lands at x + 4.
                // Rows of one picture need equal lengths to stay aligned when mirrored.
                const int px = mirror ? x + length - 1 - col : x + col;
                BlendPixel(c, px, y + row, *colour);
            }
        }
    }
}

uint32_t NextRandom(Rng& rng) {
    // xorshift32
    uint32_t s = rng.state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    rng.state = s;
    return s;
}

int RandomRange(Rng& rng, int low, int high) {
    // The remainder covers high - low + 1 values: 3 to 5 gives remainders 0 to 2. high must not be
    // below low, as low - 1 would make the divisor zero.
    return low + int(NextRandom(rng) % uint32_t(high - low + 1));
}

bool SavePng(const Canvas& c, const std::string& path, bool withAlpha) {
    const int channels = withAlpha ? 4 : 3;
    std::vector<png_byte> bytes(size_t(c.width) * size_t(c.height) * size_t(channels));
    for (size_t i = 0; i < c.pixels.size(); i++) {
        const Rgba p = c.pixels[i];
        png_byte* out = &bytes[i * size_t(channels)];
        out[0] = p.r;
        out[1] = p.g;
        out[2] = p.b;
        if (withAlpha) {
            out[3] = p.a;
        }
    }
    // libpng's simplified API expects the structure zeroed and its version set before use.
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(c.width);
    image.height = png_uint_32(c.height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that rows are packed without padding, as the buffer was
    // filled. A result of 0 means failure, and the message is printed before the image is freed.
    if (png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "assetgen: cannot write %s: %s\n", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}
