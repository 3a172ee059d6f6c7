/*
 * Pictures are stored as premultiplied pixels with a span per row and drawn into a frame in
 * memory. MakeRasterPicture converts the source; BlitRaster clips to the target, skips clear ends
 * by the spans, copies solid runs and blends the rest. DrawRasterTransformed instead walks the
 * screen pixels and looks each one up in the picture. Turned copies come from that routine drawing
 * into an empty picture, and PackTurnedCopy can store them for BlitTurnedCopy. Spans must be
 * recomputed after blend pixels change, before a draw reads them.
 */
#include "platform/raster/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Premultiplied source over destination: d = s + d * (256 - a) / 256.
// Alpha 0 leaves the destination exactly, alpha 255 replaces it exactly.
uint32_t BlendPixel(uint32_t dst, uint32_t src) {
    // At alpha 255 the inverse is 1, and even a channel of 255 gives 255 * 1 >> 8 = 0, so nothing
    // of the destination is left.
    const uint32_t inverse = 256 - (src >> 24);
    // Two channels share one multiplication: 255 * 256 still fits the 16 bits each has, so red and
    // blue do not run into each other.
    const uint32_t redBlue = (((dst & 0x00FF00FFu) * inverse) >> 8) & 0x00FF00FFu;
    const uint32_t alphaGreen = (((dst >> 8) & 0x00FF00FFu) * inverse) & 0xFF00FF00u;
    // The sum carries into no neighbouring channel as long as the source is premultiplied: its
    // channels are at most a, and the part kept of the destination is at most 255 - a.
    return src + redBlue + alphaGreen;
}

void BlendRow(uint32_t* dst, const uint32_t* src, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; the same arithmetic as BlendPixel.
    const __m128i zero = _mm_setzero_si128();
    // The largest product, 255 * 256 = 65280, fits an unsigned 16-bit lane, which is why the shift
    // below must be the logical one.
    const __m128i full = _mm_set1_epi16(256);
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i sLow = _mm_unpacklo_epi8(s, zero);
        const __m128i sHigh = _mm_unpackhi_epi8(s, zero);
        // Copies each pixel's alpha, the fourth of its lanes, over all four of them.
        const __m128i aLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sLow, 0xFF), 0xFF);
        const __m128i aHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sHigh, 0xFF), 0xFF);
        __m128i dLow = _mm_unpacklo_epi8(d, zero);
        __m128i dHigh = _mm_unpackhi_epi8(d, zero);
        dLow = _mm_srli_epi16(_mm_mullo_epi16(dLow, _mm_sub_epi16(full, aLow)), 8);
        dHigh = _mm_srli_epi16(_mm_mullo_epi16(dHigh, _mm_sub_epi16(full, aHigh)), 8);
        const __m128i result = _mm_add_epi8(_mm_packus_epi16(dLow, dHigh), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), result);
    }
#endif
    // The last one to three pixels, or the whole row without SSE2.
    for (; i < count; ++i) {
        dst[i] = BlendPixel(dst[i], src[i]);
    }
}

// The library's copy: the widest moves the processor has (a picture's row is never
// the frame's).
void CopyRow(uint32_t* dst, const uint32_t* src, int count) {
    // A row without solid pixels arrives here with a count of 0.
    if (count > 0) {
        std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
    }
}

// a + (b - a) * f / 256 on every channel, f from 0 to 255.
uint32_t LerpPixel(uint32_t a, uint32_t b, uint32_t f) {
    // The weights add up to 256, so two equal pixels come back unchanged and f = 0 gives exactly
    // a.
    const uint32_t g = 256 - f;
    const uint32_t redBlue = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t alphaGreen = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return redBlue | alphaGreen;
}

// Outside the picture everything reads as clear, which lets bilinear sampling fade the border out
// instead of repeating the edge texels.
uint32_t TexelOrClear(const uint32_t* texels, int width, int height, int x, int y) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    return texels[y * width + x];
}

}  // namespace

// A row with alphas 0, 90, 255, 255, 40, 0 gets first 1, end 5 and the solid run 2 to 4. A wholly
// clear row keeps its zeros, an empty span.
void UpdateRasterSpans(RasterPicture& picture) {
    picture.spans.assign(picture.height, RasterSpan{});
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = picture.blend.data() + static_cast<size_t>(y) * picture.width;
        int first = 0;
        while (first < picture.width && (row[first] >> 24) == 0) {
            ++first;
        }
        int end = picture.width;
        while (end > first && (row[end - 1] >> 24) == 0) {
            --end;
        }
        // Without a solid pixel both solid bounds stop at `end`, an empty run.
        int solidFirst = first;
        while (solidFirst < end && (row[solidFirst] >> 24) != 255) {
            ++solidFirst;
        }
        // Only the first solid run is recorded. Later solid pixels are blended, with the same
        // result, since alpha 255 replaces exactly.
        int solidEnd = solidFirst;
        while (solidEnd < end && (row[solidEnd] >> 24) == 255) {
            ++solidEnd;
        }
        if (first < end) {
            picture.spans[y] = RasterSpan{first, end, solidFirst, solidEnd};
        }
    }
}

RasterPicture MakeRasterPicture(const uint32_t* argb, int width, int height, int pitch, bool blackIsClear) {
    RasterPicture picture;
    if (width <= 0 || height <= 0) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    const size_t count = static_cast<size_t>(width) * height;
    picture.blend.resize(count);
    picture.opaque.resize(count);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * pitch + x];
            uint32_t alpha = p >> 24;
            // The source's own alpha is ignored here: black becomes clear and every other colour
            // fully opaque.
            if (blackIsClear) {
                alpha = (p & 0x00FFFFFFu) == 0 ? 0 : 255;
            }
            const uint32_t red = ((p >> 16) & 0xFF) * alpha;
            const uint32_t green = ((p >> 8) & 0xFF) * alpha;
            const uint32_t blue = (p & 0xFF) * alpha;
            const size_t at = static_cast<size_t>(y) * width + x;
            // Adding 127 rounds to the nearest: red 200 at alpha 128 is 25600 / 255, stored as
            // 100. A channel of 255 comes out equal to alpha, so none exceeds it, which
            // BlendPixel's sum relies on.
            picture.blend[at] = (alpha << 24) | (((red + 127) / 255) << 16) | (((green + 127) / 255) << 8) |
                                ((blue + 127) / 255);
            // Takes the colour before premultiplying, so even pixels that are clear in `blend`
            // show their colour in an opaque draw.
            picture.opaque[at] = p | 0xFF000000u;
        }
    }
    UpdateRasterSpans(picture);
    return picture;
}

void FillRaster(const RasterTarget& target, uint32_t color) {
    std::fill(target.pixels, target.pixels + static_cast<size_t>(target.width) * target.height, color);
}

void BlitRaster(const RasterTarget& target, const RasterPicture& picture, int x, int y, bool transparent) {
    // The picture's own rows and columns that land on the target.
    const long long fromColumn = std::max<long long>(0, -static_cast<long long>(x));
    // On a 640 wide target, x = 630 leaves columns 0 to 10 of a 16 wide picture, and x = -5 leaves
    // 5 to 16. Working in 64 bits keeps positions far off the screen from overflowing.
    const long long toColumn = std::min<long long>(picture.width, static_cast<long long>(target.width) - x);
    const long long fromRow = std::max<long long>(0, -static_cast<long long>(y));
    const long long toRow = std::min<long long>(picture.height, static_cast<long long>(target.height) - y);
    if (fromColumn >= toColumn || fromRow >= toRow) {
        return;
    }
    const int from = static_cast<int>(fromColumn);
    const int to = static_cast<int>(toColumn);
    // Turned copies have no opaque pixels, so they are blended whatever the caller asked for.
    const bool blend = transparent || picture.opaque.empty();
    const std::vector<uint32_t>& pixels = blend ? picture.blend : picture.opaque;
    for (int row = static_cast<int>(fromRow); row < static_cast<int>(toRow); ++row) {
        uint32_t* dst = target.pixels + static_cast<size_t>(y + row) * target.width;
        const uint32_t* src = pixels.data() + static_cast<size_t>(row) * picture.width;
        if (!blend) {
            CopyRow(dst + (x + from), src + from, to - from);
            continue;
        }
        // The clear ends are skipped, the fringe blended, the solid run copied.
        const RasterSpan& span = picture.spans[row];
        const int first = std::max(span.first, from);
        const int end = std::min(span.end, to);
        if (first >= end) {
            continue;
        }
        // Clamping keeps the three runs joined and in order, each possibly empty. With a span of 1
        // to 9, solid from 3 to 7, and columns cut off before 4, nothing is blended on the left, 4
        // to 7 are copied and 7 to 9 blended.
        const int solidFirst = std::clamp(span.solidFirst, first, end);
        const int solidEnd = std::clamp(span.solidEnd, solidFirst, end);
        BlendRow(dst + (x + first), src + first, solidFirst - first);
        CopyRow(dst + (x + solidFirst), src + solidFirst, solidEnd - solidFirst);
        BlendRow(dst + (x + solidEnd), src + solidEnd, end - solidEnd);
    }
}

void BlitRasterPart(const RasterTarget& target, const RasterPicture& picture, int x, int y,
                    const RasterBox& box) {
    // Turned copies stop here, as they hold no opaque pixels to copy.
    if (picture.opaque.size() < static_cast<size_t>(picture.width) * picture.height) {
        return;
    }
    // The box within the target and within the picture's place, in the target's pixels.
    const long long left = std::max<long long>({0, box.left, x});
    const long long right =
        std::min<long long>({target.width, box.right, static_cast<long long>(x) + picture.width});
    const long long top = std::max<long long>({0, box.top, y});
    const long long bottom =
        std::min<long long>({target.height, box.bottom, static_cast<long long>(y) + picture.height});
    if (left >= right || top >= bottom) {
        return;
    }
    for (long long row = top; row < bottom; ++row) {
        uint32_t* dst = target.pixels + static_cast<size_t>(row) * target.width + left;
        // Neither difference can be negative, because `top` is at least y and `left` at least x.
        const uint32_t* src = picture.opaque.data() + static_cast<size_t>(row - y) * picture.width +
                              static_cast<size_t>(left - x);
        CopyRow(dst, src, static_cast<int>(right - left));
    }
}

void BlitRasterFaded(const RasterTarget& target, const RasterPicture& picture, int x, int y, int alpha) {
    // The loop below reads a span for each row, so the spans must have been computed.
    if (picture.spans.size() < static_cast<size_t>(picture.height)) {
        return;
    }
    // At 256 the pixels are unchanged and the draw equals a transparent BlitRaster; at 0 the
    // target stays as it was.
    const uint32_t weight = static_cast<uint32_t>(std::clamp(alpha, 0, 256));
    const int fromColumn = std::max(0, -x);
    const int toColumn = std::min(picture.width, target.width - x);
    const int fromRow = std::max(0, -y);
    const int toRow = std::min(picture.height, target.height - y);
    for (int row = fromRow; row < toRow; ++row) {
        uint32_t* dst = target.pixels + static_cast<size_t>(y + row) * target.width + x;
        const uint32_t* src = picture.blend.data() + static_cast<size_t>(row) * picture.width;
        const RasterSpan& span = picture.spans[row];
        for (int column = std::max(span.first, fromColumn); column < std::min(span.end, toColumn); ++column) {
            // Every channel of the premultiplied pixel, alpha too, scaled by the weight.
            const uint32_t p = src[column];
            // Scaling alpha along with the colours keeps the pixel premultiplied: alpha 200 with
            // red 100 at weight 128 becomes 100 and 50.
            const uint32_t redBlue = (((p & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
            const uint32_t alphaGreen = (((p >> 8) & 0x00FF00FFu) * weight) & 0xFF00FF00u;
            dst[column] = BlendPixel(dst[column], redBlue | alphaGreen);
        }
    }
}

namespace {

// The picture covers (column, row): it lies inside and is at least half opaque.
bool Covers(const RasterPicture& picture, int column, int row) {
    // Neighbours beyond the border count as not covered, so the rim loop can ask about any
    // position without checking first.
    if (column < 0 || row < 0 || column >= picture.width || row >= picture.height) {
        return false;
    }
    return (picture.blend[static_cast<size_t>(row) * picture.width + column] >> 24) >= 128;
}

}  // namespace

void BlitRasterOutlined(const RasterTarget& target, const RasterPicture& picture, int x, int y, uint32_t fill,
                        int alpha, uint32_t edge) {
    if (picture.width <= 0 || picture.blend.size() < static_cast<size_t>(picture.width) * picture.height) {
        return;
    }
    const uint32_t weight = static_cast<uint32_t>(std::clamp(alpha, 0, 256));
    const uint32_t redBlue = (((fill & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
    const uint32_t green = (((fill & 0x0000FF00u) * weight) >> 8) & 0x0000FF00u;
    // A weight of 256 does not fit the alpha byte and is capped at 255, while the colours keep
    // their full value. At weight 128 a channel of 255 becomes 127, still within alpha.
    const uint32_t fillPremultiplied = (std::min(weight, 255u) << 24) | redBlue | green;
    const uint32_t edgeOpaque = 0xFF000000u | (edge & 0x00FFFFFFu);
    // The picture's box one pixel wider all round (the rim), within the target.
    const long long left = std::max<long long>(-1, -static_cast<long long>(x));
    const long long right = std::min<long long>(picture.width + 1, static_cast<long long>(target.width) - x);
    const long long top = std::max<long long>(-1, -static_cast<long long>(y));
    const long long bottom =
        std::min<long long>(picture.height + 1, static_cast<long long>(target.height) - y);
    for (long long row = top; row < bottom; ++row) {
        for (long long column = left; column < right; ++column) {
            const int c = static_cast<int>(column);
            const int r = static_cast<int>(row);
            uint32_t& dst =
                target.pixels[static_cast<size_t>(y + row) * target.width + static_cast<size_t>(x + column)];
            // The shape is tested before the rim, so the edge colour does not cover it. Both tests
            // read only the picture, not the target, so pixels already drawn cannot affect later
            // ones.
            if (Covers(picture, c, r)) {
                dst = BlendPixel(dst, fillPremultiplied);
            } else if (Covers(picture, c - 1, r) || Covers(picture, c + 1, r) || Covers(picture, c, r - 1) ||
                       Covers(picture, c, r + 1)) {
                // Faint pixels, with alpha below 128, also take the edge colour when they touch
                // the shape. Diagonal contact does not count.
                dst = edgeOpaque;
            }
        }
    }
}

void DrawRasterTransformed(const RasterTarget& target, const RasterPicture& picture, double cx, double cy,
                           double scale, double angle, bool transparent, bool mirror, bool bilinear) {
    // Written as a negated comparison so that a NaN scale is refused too, along with zero and
    // negative ones. The lower bound also keeps the divisions by scale below from growing huge.
    if (picture.width <= 0 || !(scale > 1e-3) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(angle) || !std::isfinite(scale)) {
        return;
    }
    const bool blend = transparent || picture.opaque.empty();
    const uint32_t* texels = blend ? picture.blend.data() : picture.opaque.data();
    const int width = picture.width;
    const int height = picture.height;

    // The screen box that the turned picture can touch, one pixel wider all round.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Half the extent of the turned rectangle: a 10 x 10 picture at 45 degrees reaches about 7.07
    // from its centre, 8.07 with the extra pixel.
    const double halfX = (std::fabs(c) * width + std::fabs(s) * height) * scale / 2 + 1;
    const double halfY = (std::fabs(s) * width + std::fabs(c) * height) * scale / 2 + 1;
    // Clipped to the target while still a double, so that a centre far away is not converted to an
    // int it does not fit.
    const double left = std::max(std::floor(cx - halfX), 0.0);
    const double top = std::max(std::floor(cy - halfY), 0.0);
    const double right = std::min(std::ceil(cx + halfX), static_cast<double>(target.width));
    const double bottom = std::min(std::ceil(cy + halfY), static_cast<double>(target.height));
    if (left >= right || top >= bottom) {
        return;
    }

    // Back from a screen pixel centre to the picture: turn by -angle, unscale.
    const double mirrorSign = mirror ? -1.0 : 1.0;
    // At a quarter turn c is 0 and s is 1, so u grows with screen y: the picture's right side
    // points down, which is clockwise on the screen. The mirror sign applies to u alone, flipping
    // the picture along its own width before it is turned.
    const double uStepX = mirrorSign * c / scale;
    const double uStepY = mirrorSign * s / scale;
    const double vStepX = -s / scale;
    const double vStepY = c / scale;
    // Texel centres lie at halves. Moving back by 0.5 makes the whole part name the upper left of
    // the four texels and the fraction their weight, so a picture that lands on whole pixels
    // unturned and unscaled is not blurred.
    const double sampleShift = bilinear ? 0.5 : 0.0;
    // Steps are in 16.16 fixed point. Rounding adds at most half a unit per pixel, under 0.005 of
    // a texel across 640 pixels, and each row starts afresh from doubles, so the error does not
    // build up down the picture.
    const int uStep = static_cast<int>(std::lround(uStepX * 65536));
    const int vStep = static_cast<int>(std::lround(vStepX * 65536));

    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
        const double dx = left + 0.5 - cx;
        const double dy = y + 0.5 - cy;
        const double u = width / 2.0 + uStepX * dx + uStepY * dy - sampleShift;
        const double v = height / 2.0 + vStepX * dx + vStepY * dy - sampleShift;
        int fixedU = static_cast<int>(std::lround(u * 65536));
        int fixedV = static_cast<int>(std::lround(v * 65536));
        uint32_t* dst = target.pixels + static_cast<size_t>(y) * target.width;
        for (int x = static_cast<int>(left); x < static_cast<int>(right);
             ++x, fixedU += uStep, fixedV += vStep) {
            // The shift has to round down for negative values: -0.25 is -16384 and gives -1,
            // outside the picture. Truncating would give 0 and widen the first column.
            const int tx = fixedU >> 16;
            const int ty = fixedV >> 16;
            uint32_t p = 0;
            if (bilinear) {
                // Texel -1 is let through because its right or lower neighbour may lie in the
                // picture; such samples form the soft fringe.
                if (tx < -1 || ty < -1 || tx >= width || ty >= height) {
                    continue;
                }
                // The top eight bits of the fraction: 0.25 becomes 64.
                const uint32_t fx = (fixedU >> 8) & 0xFF;
                const uint32_t fy = (fixedV >> 8) & 0xFF;
                // Mixing premultiplied pixels means clear neighbours lower the alpha without
                // bringing in a colour of their own.
                const uint32_t upper = LerpPixel(TexelOrClear(texels, width, height, tx, ty),
                                                 TexelOrClear(texels, width, height, tx + 1, ty), fx);
                const uint32_t lower = LerpPixel(TexelOrClear(texels, width, height, tx, ty + 1),
                                                 TexelOrClear(texels, width, height, tx + 1, ty + 1), fx);
                p = LerpPixel(upper, lower, fy);
            } else {
                if (tx < 0 || ty < 0 || tx >= width || ty >= height) {
                    continue;
                }
                p = texels[ty * width + tx];
            }
            if ((p >> 24) == 0) {
                continue;
            }
            // Opaque draws are blended as well: full alpha replaces the target, and only the
            // filtered fringe lets it show through.
            dst[x] = BlendPixel(dst[x], p);
        }
    }
}

namespace {

RasterPicture TurnedInto(const RasterPicture& picture, double angle, int margin, double shiftX, double shiftY,
                         bool bilinear) {
    RasterPicture rotated;
    if (picture.width <= 0) {
        return rotated;
    }
    // Room for the turned picture and its filtered fringe; the copy's size keeps
    // the parity of the picture's, so that angle 0 lands on the same pixels.
    const double c = std::fabs(std::cos(angle));
    const double s = std::fabs(std::sin(angle));
    int width =
        static_cast<int>(std::ceil(c * (picture.width + 1) + s * (picture.height + 1))) + 2 + 2 * margin;
    int height =
        static_cast<int>(std::ceil(s * (picture.width + 1) + c * (picture.height + 1))) + 2 + 2 * margin;
    // A 16 wide picture at angle 0 needs 17 + 2 = 19 and gets 20: centred on 10 it starts at
    // column 2. In a copy 19 wide it would start at 1.5, between pixels.
    width += (width - picture.width) & 1;
    height += (height - picture.height) & 1;
    rotated.width = width;
    rotated.height = height;
    // Drawing over clear pixels stores the samples unchanged, so the copy is premultiplied like
    // any `blend`.
    rotated.blend.assign(static_cast<size_t>(width) * height, 0);
    const RasterTarget target{rotated.blend.data(), width, height};
    DrawRasterTransformed(target, picture, width / 2.0 + shiftX, height / 2.0 + shiftY, 1.0, angle, true,
                          false, bilinear);
    UpdateRasterSpans(rotated);
    return rotated;
}

}  // namespace

RasterPicture MakeRotatedRaster(const RasterPicture& picture, double angle, bool bilinear) {
    return TurnedInto(picture, angle, 0, 0.0, 0.0, bilinear);
}

RasterPicture MakeShiftedRotatedRaster(const RasterPicture& picture, double angle, double shiftX,
                                       double shiftY, bool bilinear) {
    // The margin of 1 gives the shifted picture room, so that its fringe is not cut off at the
    // copy's border.
    return TurnedInto(picture, angle, 1, shiftX, shiftY, bilinear);
}

// The caller sizes `turns.copies` first. A copy that is refused keeps the entry it had, which for
// a fresh step is -1 and draws nothing. Packing a step again appends new words and leaves the old
// ones in place.
void PackTurnedCopy(RasterTurns& turns, int step, const RasterPicture& turned) {
    // Padding can push a row's end up to three past the width: in a copy 252 wide, a row holding
    // only pixel 251 ends at 255.
    if (step < 0 || step >= static_cast<int>(turns.copies.size()) || turned.width > kMaxPackedWidth - 3 ||
        turned.height > kMaxPackedWidth) {
        return;
    }
    RasterTurnedCopy& copy = turns.copies[step];
    copy.width = static_cast<int16_t>(turned.width);
    copy.height = static_cast<int16_t>(turned.height);
    copy.at = static_cast<int32_t>(turns.words.size());
    // Each row's span is padded on the right with clear pixels to a multiple of four, so
    // that a row is blended four pixels at a time to its end (a clear pixel leaves the
    // frame exactly as it was).
    for (const RasterSpan& span : turned.spans) {
        // A span from 5 to 11 holds 6 pixels, rounded up to 8, so the stored end is 13. An empty
        // row stores 0 and has no pixels.
        const int end = span.first + (span.end - span.first + 3) / 4 * 4;
        turns.words.push_back(static_cast<uint32_t>(span.first) | static_cast<uint32_t>(end) << 8);
    }
    // A second pass, because BlitTurnedCopy expects all the row words first and the pixels after
    // them.
    for (int y = 0; y < turned.height; ++y) {
        const RasterSpan& span = turned.spans[y];
        const uint32_t* row = turned.blend.data() + static_cast<size_t>(y) * turned.width;
        turns.words.insert(turns.words.end(), row + span.first, row + span.end);
        // Must add exactly the padding counted in the row word, 2 for 6 pixels, or all later rows
        // would be read from the wrong place.
        turns.words.resize(turns.words.size() + (4 - (span.end - span.first) % 4) % 4, 0);
    }
}

// `step` must be an index within `turns.copies`; one not packed yet draws nothing.
void BlitTurnedCopy(const RasterTarget& target, const RasterTurns& turns, int step, int x, int y) {
    const RasterTurnedCopy& copy = turns.copies[step];
    // Whole copies off the screen, and the columns of the rest that land on it.
    if (copy.at < 0 || x >= target.width || y >= target.height || x + copy.width <= 0 ||
        y + copy.height <= 0) {
        return;
    }
    const int from = std::max(0, -x);
    const int to = target.width - x;  // rows may reach past the copy's width with clear padding
    const uint32_t* rows = turns.words.data() + copy.at;
    const uint32_t* pixels = rows + copy.height;  // the pixels of the current row, from its first
    const int lastRow = std::min<int>(copy.height, target.height - y);
    for (int row = 0; row < lastRow; ++row) {
        const uint32_t word = rows[row];
        const int first = static_cast<int>(word & 0xFF);
        const int end = static_cast<int>(word >> 8);
        const uint32_t* rowPixels = pixels;
        // Rows store no offset of their own, so the pointer moves on even for rows above the
        // target; skipping first would shift the pixels of the rows after them.
        pixels += end - first;
        if (y + row < 0) {
            continue;
        }
        const int left = std::max(first, from);
        const int right = std::min(end, to);
        if (left < right) {
            uint32_t* dst = target.pixels + static_cast<size_t>(y + row) * target.width;
            // `rowPixels` begins at column `first`, not 0, hence the subtraction. Clipping can
            // leave a count that is not a multiple of four, which BlendRow finishes pixel by
            // pixel.
            BlendRow(dst + (x + left), rowPixels + (left - first), right - left);
        }
    }
}
