/*
 * Paints the game's pictures in code: the student, six kinds of enemy, eraser bullets, the pencil
 * shot, the hit overlay and the credit coin. The functions after the anonymous namespace are the
 * entry points, and the helpers inside it do the drawing. Player and enemy figures are painted on
 * small native canvases, which PutCell doubles and centres in the cells of a sheet; the other
 * pictures are painted at final size. No state passes between calls, so a picture depends only on
 * its arguments. Within a picture the order of calls matters: later paint covers earlier paint,
 * and an outline follows the shapes it surrounds.
 */
#include "lettering.h"
#include "pictures.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kInk = Opaque(0x2b1d2e);  // the outline of every sprite

// ---------------------------------------------------------------------------
// The player, ポコリナ: a student in a sailor uniform carrying a big pencil.
// Drawn at half size; one native pixel becomes 2 x 2 in the sheet.

const PaletteEntry kStudentColours[] = {
    {'H', Opaque(0x5b3426)}, {'h', Opaque(0x8f5638)}, {'X', Opaque(0xffd23f)},
    {'S', Opaque(0xffd9b8)}, {'s', Opaque(0xe8a98a)}, {'E', kInk},
    {'w', Opaque(0xffffff)}, {'C', Opaque(0xf7a3a0)}, {'M', Opaque(0xc4474f)},
    {'N', Opaque(0x2f3f78)}, {'n', Opaque(0x4a5da3)}, {'W', Opaque(0xf4f4f4)},
    {'R', Opaque(0xe0403a)}, {'D', Opaque(0x28335e)}, {'d', Opaque(0x3e4d86)},
    {'O', Opaque(0xf0f0f0)}, {'B', Opaque(0x6b3a24)}, {'G', Opaque(0x3a3a44)},
    {'T', Opaque(0xf2cf9a)}, {'Y', Opaque(0xffd23f)}, {'y', Opaque(0xeaa92a)},
    {'o', Opaque(0xb8741c)}, {'A', Opaque(0xd3d3de)}, {'a', Opaque(0x8f8fa3)},
    {'P', Opaque(0xf49ab0)},
};
// The keys are the characters used in the pixel maps below, so a new letter in a map needs an
// entry here. The background character '.' has none. The count comes from sizeof, which works only
// while kStudentColours is a real array and not a pointer.
const Palette kStudentPalette = {kStudentColours, int(sizeof(kStudentColours) / sizeof(kStudentColours[0]))};

// The maps are 20 characters wide, and the head has 16 rows. The drawing functions pass the row
// counts as plain numbers (16, 11, 4, 2) and also use 16 and 11 to place the body and the hem, so
// adding or removing a row means changing those numbers too.
const char* const kFrontHead[] = {
    "......HHHHHHHH......", "....HHHHHHHHHHHH....", "...HHhhHHHHHHHHHH...", "..HHhhHHHHHHHHHXXH..",
    "..HHHHHHHHHHHHHXXH..", ".HHHHHHHHHHHHHHHHHH.", ".HHHHHSHHHHHHSHHHHH.", ".HHHSSSSHHHHSSSSHHH.",
    ".HHSSSSSSSSSSSSSSHH.", ".HHSSwESSSSSSwESSHH.", ".HHSSEESSSSSSEESSHH.", ".HHSSEESSSSSSEESSHH.",
    ".HHSCCSSSSSSSSCCSHH.", ".HHSSSSSSMMSSSSSSHH.", "..HHSSSSSSSSSSSSHH..", "..HHH.ssSSSSss.HHH..",
};

const char* const kFrontBody[] = {
    "........SSSS........", ".....NNWWRRWWNN.....", "....NNNNWRRWNNNNN...", "....NNNNNRRNNNNDNN..",
    "....NNNNRNNRNNNDNN..", "....NnNNNNNNNnNDNN..", "....NNNNNNNNNNNDSS..", "....DDDDDDDDDDDDSS..",
    "...DDdDDDdDDdDDDd...", "...DDdDDDdDDdDDDd...", "..DDdDDDdDDDDdDDDd..",
};

// The arm that holds the pencil, front view (drawn over the pencil).
const char* const kFrontArm[] = {
    "...NN",
    "..NN.",
    "SSS..",
    "SSS..",
};

const char* const kSideHead[] = {
    ".....HHHHHHHH.......", "...HHHHHHHHHHHH.....", "..HHHHHHHHHhhHHH....", ".HHHHHHHHHHHHhhHH...",
    ".HXXHHHHHHHHHHHHHH..", ".HXXHHHHHHHHHHHHHH..", "HHHHHHHHHHHSHHHSHH..", "HHHHHHHHHSSSSSSSSH..",
    "HHHHHHHSSSSSSSSSSS..", "HHHHHHHSSSSSSSwESS..", "HHHHHHSSSSSSSSEESS..", "HHHHHHSSSSSSSSEESSS.",
    ".HHHHHSSSSSSSCCSSS..", ".HHHHHSSSSSSSSSSMS..", "..HHHHHSSSSSSSSSS...", "..HHHH....ssSSSs....",
};

const char* const kSideBody[] = {
    ".........SSS........", "......NNNWWRR.......", ".....NNNNNWRRR......", ".....NNNNNNRRNN.....",
    ".....NNNNDNNNNNN....", ".....NnNNDNNNNNNN...", ".....NNNNDNNNNNN....", ".....DDDDDDDDD......",
    "....DDdDDDdDDdD.....", "....DDdDDDdDDdD.....", "....DdDDDdDDdDDD....",
};

const char* const kSideArm[] = {
    "SSS",
    "SSS",
};

// A pencil standing upright, three native pixels wide, its point at (x + 1, top).
void DrawPencil(Canvas& c, int x, int top, int length) {
    const Rgba graphite = Opaque(0x3a3a44);
    const Rgba wood = Opaque(0xf2cf9a);
    PutPixel(c, x + 1, top, graphite);
    PutPixel(c, x, top + 1, wood);
    PutPixel(c, x + 1, top + 1, graphite);
    PutPixel(c, x + 2, top + 1, wood);
    FillRect(c, x, top + 2, 3, 1, wood);
    // The last four rows are kept for the metal band and the rubber, two rows each. With length 27
    // the tip takes 3 rows, the yellow body 20 and the end 4; a length of 7 or less leaves no
    // body.
    const int bodyEnd = top + length - 4;
    for (int y = top + 3; y < bodyEnd; y++) {
        PutPixel(c, x, y, Opaque(0xffe27a));
        PutPixel(c, x + 1, y, Opaque(0xffc82e));
        PutPixel(c, x + 2, y, Opaque(0xd98f1e));
    }
    FillRect(c, x, bodyEnd, 3, 2, Opaque(0xc9c9d6));
    PutPixel(c, x + 2, bodyEnd, Opaque(0x8f8fa3));
    PutPixel(c, x + 2, bodyEnd + 1, Opaque(0x8f8fa3));
    FillRect(c, x, bodyEnd + 2, 3, 2, Opaque(0xf49ab0));
}

// Leg from the hem down: skin, white sock, shoe. `lift` raises the foot.
void DrawLeg(Canvas& c, int x, int hemY, int lift, int shoeDirection) {
    // Sock and shoe keep their heights, so a lift shortens only the skin. Lift 0 gives 3 rows of
    // skin, 2 of sock and 2 of shoe; lift 1 gives 2, 2 and 2, which raises the foot by one row.
    // The lift must stay below 3 or no skin is left.
    const int length = 5 - lift;
    FillRect(c, x, hemY, 2, length - 2, Opaque(0xffd9b8));
    FillRect(c, x, hemY + length - 2, 2, 2, Opaque(0xf0f0f0));
    const int shoeX = shoeDirection > 0 ? x : (shoeDirection < 0 ? x - 1 : x);
    const int shoeWidth = shoeDirection == 0 ? 2 : 3;
    FillRect(c, shoeX, hemY + length, shoeWidth, 2, Opaque(0x6b3a24));
}

// Four-step walk. Steps 0 and 2 are the same standing pose; steps 1 and 3 move the whole figure up
// one pixel and lift the left or the right leg as seen on the picture. The hem is the last row of
// the body map, so skirt and legs overlap by one row and no gap can open between them.
Canvas DrawStudentFront(int step) {
    Canvas c = MakeCanvas(36, 36, kClear);
    const int bob = (step % 2 == 1) ? -1 : 0;
    const int left = 8;
    const int top = 1 + bob;
    // Legs first, the skirt hangs over their tops.
    const int hem = top + 16 + 11 - 1;
    DrawLeg(c, left + 6, hem, step == 1 ? 1 : 0, 0);
    DrawLeg(c, left + 12, hem, step == 3 ? 1 : 0, 0);
    DrawPixelMap(c, left, top + 16, kFrontBody, 11, kStudentPalette);
    DrawPixelMap(c, left, top, kFrontHead, 16, kStudentPalette);
    // The pencil goes over head and body, and the arm map then covers part of it, which makes the
    // hand appear to grip it. Drawing the arm earlier would put the hand behind the pencil.
    DrawPencil(c, left - 1, top + 2, 27);
    DrawPixelMap(c, left - 2, top + 17, kFrontArm, 4, kStudentPalette);
    AddOutline(c, kInk);
    return c;
}

Canvas DrawStudentSide(int step) {
    Canvas c = MakeCanvas(36, 36, kClear);
    const int bob = (step % 2 == 1) ? -1 : 0;
    const int left = 6;
    const int top = 1 + bob;
    const int hem = top + 16 + 11 - 1;
    // Stride: the legs part on steps 1 and 3, the near leg leads on step 1.
    const int spread = (step % 2 == 1) ? 2 : 0;
    // The sign swaps which leg is in front. On step 1 the legs stand at left + 6 and left + 11, on
    // step 3 at left + 10 and left + 7. On even steps spread is 0 and they stand at left + 8 and
    // left + 9, overlapping by one column.
    const int lead = step == 1 ? 1 : -1;
    DrawLeg(c, left + 8 - spread * lead, hem, step % 2 == 1 ? 1 : 0, 1);
    // Drawn second, so this leg covers the other where they overlap. It stays on the ground on
    // each step; only the first leg is lifted.
    DrawLeg(c, left + 9 + spread * lead, hem, 0, 1);
    DrawPixelMap(c, left, top + 16, kSideBody, 11, kStudentPalette);
    DrawPixelMap(c, left, top, kSideHead, 16, kStudentPalette);
    // The pencil covers columns left + 18 to left + 20 and the hand left + 17 to left + 19, so the
    // pencil's dark right edge stays visible past the fingers.
    DrawPencil(c, left + 18, top + 4, 27);
    DrawPixelMap(c, left + 17, top + 20, kSideArm, 2, kStudentPalette);
    AddOutline(c, kInk);
    return c;
}

// ---------------------------------------------------------------------------
// Enemies: school things come alive, drawn at 16 x 16 native pixels.

// Two eyes, looking in the facing direction (0 left, 1 ahead, 2 right).
void DrawEyes(Canvas& c, int x, int y, int gap, int facing, Rgba white) {
    // Turns facing 0, 1, 2 into -1, 0, 1. Callers add the same facing - 1 to x, so the eyes as a
    // whole move sideways as well as the pupils.
    const int look = facing - 1;
    for (int eye = 0; eye < 2; eye++) {
        const int ex = x + eye * gap;
        FillRect(c, ex, y, 2, 3, white);
        FillRect(c, ex + (look > 0 ? 1 : 0), y + 1, 1, 2, kInk);
        // Looking ahead, a 2 x 2 pupil covers the narrow one just drawn, and its upper left pixel
        // is turned white again as a glint.
        if (look == 0) {
            FillRect(c, ex, y + 1, 2, 2, kInk);
            PutPixel(c, ex, y + 1, white);
        }
    }
}

Canvas DrawSetSquare(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    const int bob = step == 1 ? -1 : 0;
    const Rgba plastic = Opaque(0x7fd3e8);
    const Rgba shade = Opaque(0x4fa9c6);
    const Rgba light = Opaque(0xc8f1fb);
    // The right angle sits at the bottom on the side the ruler is turned to.
    const bool mirror = facing == 2;
    float outer[6] = {1.0f, 2.0f + float(bob), 1.0f, 15.0f + float(bob), 15.0f, 15.0f + float(bob)};
    float inner[6] = {3.0f, 5.5f + float(bob), 3.0f, 8.5f + float(bob), 5.5f, 8.5f + float(bob)};
    if (mirror) {
        // Polygon corners lie on pixel edges, so they mirror as 16 - x: corner 1 becomes 15. Whole
        // pixels mirror as 15 - x, which is why the highlight below uses 15 - x and the first
        // scale mark moves from column 2 to 13.
        for (int i = 0; i < 3; i++) {
            outer[i * 2] = 16.0f - outer[i * 2];
            inner[i * 2] = 16.0f - inner[i * 2];
        }
    }
    FillPolygon(c, outer, 3, plastic);
    // Edge shading and a highlight along the long side.
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            if (GetPixel(c, x, y).a == 0) {
                continue;
            }
            const int edgeX = mirror ? 15 - x : x;
            // A pixel is shaded when its neighbour towards the slanted side, or the one below, is
            // empty. The tests read only alpha, and repainting a filled pixel keeps it filled, so
            // changing the canvas during the scan does not disturb later tests. The neighbours
            // asked for can lie just outside the canvas, at -1 or 16.
            if (GetPixel(c, mirror ? x - 1 : x + 1, y).a == 0 || GetPixel(c, x, y + 1).a == 0) {
                PutPixel(c, x, y, shade);
            } else if (edgeX <= 1) {
                PutPixel(c, x, y, light);
            }
        }
    }
    // The scale along the bottom edge.
    for (int k = 0; k < 6; k++) {
        const int tx = mirror ? 13 - k * 2 : 2 + k * 2;
        PutPixel(c, tx, 14 + bob, Opaque(0x2f6f8a));
    }
    // The cut-out.
    Canvas hole = MakeCanvas(16, 16, kClear);
    // The hole is painted on its own canvas and used as a mask. Cutting it after the shading pass
    // matters: an earlier cut would give the hole a shaded rim, as its empty pixels would count as
    // an edge.
    FillPolygon(hole, inner, 3, Opaque(0xffffff));
    for (size_t i = 0; i < c.pixels.size(); i++) {
        if (hole.pixels[i].a != 0) {
            c.pixels[i] = kClear;
        }
    }
    const int eyeX = mirror ? 7 : 4;
    DrawEyes(c, eyeX + (facing - 1), 10 + bob, 4, facing, Opaque(0xffffff));
    AddOutline(c, kInk);
    return c;
}

Canvas DrawFlag(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    const bool mirror = facing == 2;
    const Rgba cloth = Opaque(0xf7f5ee);
    const Rgba clothShade = Opaque(0xd9d4c6);
    const Rgba disc = Opaque(0xd8262f);
    const Rgba discShade = Opaque(0xa81c25);
    // The cloth waves: a fold travels along the flag, one third of a wave per step.
    for (int col = 0; col < 12; col++) {
        // Each step moves the phase by a third of a turn, so step 3 would equal step 0 and the
        // three pictures loop without a jump. The fold moves about four columns per step, away
        // from the pole.
        const float wave = std::sin(float(col) * 0.5f - float(step) * 2.0f * kPi / 3.0f);
        // Crests sink by one pixel, while the two columns next to the pole stay put so that the
        // cloth remains attached. At step 0, column 3 gives sin(1.5), about 1.0, and shifts;
        // column 8 gives sin(4), about -0.76, and is shaded instead.
        const int shift = (col >= 2 && wave > 0.35f) ? 1 : 0;
        const int x = mirror ? 13 - col : 2 + col;
        for (int row = 0; row < 9; row++) {
            const float dx = float(col) - 5.5f;
            const float dy = float(row) - 4.0f;
            // Measured in the cloth's own columns and rows, before the shift, so the disc bends
            // along with the fold.
            const bool inDisc = dx * dx + dy * dy <= 8.0f;
            const bool shaded = wave < -0.5f;
            Rgba colour = inDisc ? (shaded ? discShade : disc) : (shaded ? clothShade : cloth);
            PutPixel(c, x, 3 + row + shift, colour);
        }
    }
    // The pole with its gold knob.
    const int poleX = mirror ? 14 : 1;
    FillRect(c, poleX, 2, 1, 14, Opaque(0x9b6a3c));
    PutPixel(c, poleX, 1, Opaque(0xffd23f));
    AddOutline(c, kInk);
    return c;
}

// Liquid with bubbles that rise a little on every step.
void FillLiquid(Canvas& c, const Canvas& glass, int surface, Rgba liquid, Rgba liquidLight, int step,
                int bubbleColumn) {
    for (int y = surface; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // The unfilled vessel serves as a mask, which keeps the liquid inside any outline
            // without knowing its shape.
            if (GetPixel(glass, x, y).a != 0) {
                PutPixel(c, x, y, y == surface ? liquidLight : liquid);
            }
        }
    }
    const int rise = step * 2;
    // Over steps 0, 1, 2 this bubble sits in rows 13, 11, 9 and the second in rows 11, 9, 13, so
    // the two never share a row. Neither is checked against the glass, so the caller must choose a
    // column where both lie inside it.
    PutPixel(c, bubbleColumn, 13 - rise, Opaque(0xffffff));
    PutPixel(c, bubbleColumn + 3, 14 - (rise + 3) % 6, liquidLight);
}

Canvas DrawConicalFlask(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    const float shape[] = {6.0f, 2.0f, 10.0f, 2.0f, 10.0f, 5.0f, 15.0f, 15.0f, 1.0f, 15.0f, 6.0f, 5.0f};
    FillPolygon(c, shape, 6, Opaque(0xdff4f7));
    // Must be copied before the rim and glints are added, so that the mask holds the bare vessel
    // only.
    const Canvas glass = c;
    FillLiquid(c, glass, 10, Opaque(0x5ccf5a), Opaque(0xa6ef8c), step, 6);
    // Rim and glints on the glass.
    FillRect(c, 5, 1, 6, 2, Opaque(0xb9dfe6));
    PutPixel(c, 6, 6, Opaque(0xffffff));
    PutPixel(c, 5, 8, Opaque(0xffffff));
    // The eyes come after the liquid and hide what rises behind them. Facing ahead they cover
    // columns 5-6 and 9-10 in rows 7 to 9, so a bubble that reaches row 9 disappears behind an
    // eye.
    DrawEyes(c, 5 + (facing - 1), 7, 4, facing, Opaque(0xffffff));
    AddOutline(c, kInk);
    return c;
}

Canvas DrawUnknown(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    const Rgba body = Opaque(0x7a4fc4);
    const Rgba light = Opaque(0xa77ff0);
    // A floating blob with a wavy hem that ripples from step to step.
    FillEllipse(c, 8.0f, 7.0f, 7.0f, 6.0f, body);
    FillRect(c, 1, 7, 14, 5, body);
    for (int x = 1; x < 15; x++) {
        // Each column hangs 1, 2 or 0 rows below row 11, depending on (x + step) % 3. Adding the
        // step moves the pattern one column to the left, and after three steps it repeats.
        const int hem = 12 + ((x + step) % 3 == 0 ? 1 : 0) + ((x + step) % 3 == 1 ? 2 : 0);
        FillRect(c, x, 12, 1, hem - 12, body);
    }
    FillEllipse(c, 5.5f, 4.0f, 2.0f, 1.5f, light);
    // One big eye and a question mark.
    const int look = facing - 1;
    FillEllipse(c, 8.0f + float(look), 7.5f, 3.0f, 3.0f, Opaque(0xfff6d6));
    // The pupil moves two pixels for each one the eye moves, so it sits off centre when the figure
    // looks sideways: columns 5-6, 7-8 or 9-10 for facing 0, 1, 2.
    FillRect(c, 8 + look * 2 - 1, 7, 2, 2, kInk);
    const Rgba mark = Opaque(0xffd23f);
    // The mark is three columns wide and goes on the side away from the gaze when looking left or
    // right. At 2 or 12 it leaves a free column between itself and the canvas edge for the
    // outline.
    const int qx = facing == 2 ? 2 : 12;
    PutPixel(c, qx, 1, mark);
    PutPixel(c, qx + 1, 1, mark);
    PutPixel(c, qx + 2, 2, mark);
    PutPixel(c, qx + 1, 3, mark);
    PutPixel(c, qx + 1, 5, mark);
    AddOutline(c, kInk);
    return c;
}

Canvas DrawGlobe(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    const Rgba sea = Opaque(0x3b82d6);
    const Rgba seaLight = Opaque(0x7ab8f0);
    const Rgba land = Opaque(0x58b947);
    const Rgba landLight = Opaque(0x8fdc6e);
    // The sphere: a simple longitude texture that turns one notch per step.
    const float cx = 8.0f;
    const float cy = 6.5f;
    const float r = 5.6f;
    for (int y = 0; y < 14; y++) {
        for (int x = 0; x < 16; x++) {
            const float px = (float(x) + 0.5f - cx) / r;
            const float py = (float(y) + 0.5f - cy) / r;
            if (px * px + py * py > 1.0f) {
                continue;
            }
            // Dividing by the half width of the row gives -1 to 1 from rim to rim, and asin turns
            // that into an angle, so the land narrows towards the edge as on a ball. The lower
            // limit prevents a division by zero at the poles; with the present radius the
            // outermost row has py of about 0.89 and does not reach it.
            const float longitude = std::asin(px / std::sqrt(std::max(1.0f - py * py, 0.0001f)));
            // A step turns the texture by 0.7 radians and a change of facing by half of that. The
            // light below depends on px and py alone, so the bright patch stays at the upper left
            // while the land moves under it.
            const float turn = float(step) * 0.7f + float(facing - 1) * 0.35f;
            const float u = longitude + turn;
            const float continent = std::sin(u * 2.0f) + 0.6f * std::sin(py * 4.0f + u);
            const bool lit = px < -0.2f && py < 0.0f;
            Rgba colour = continent > 0.5f ? (lit ? landLight : land) : (lit ? seaLight : sea);
            PutPixel(c, x, y, colour);
        }
    }
    // Meridian ring and stand.
    RingEllipse(c, cx, cy, r + 1.5f, r + 1.5f, 1.0f, Opaque(0xd8a63a));
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // Removes the left half of the ring, recognising it by its red and green values. This
            // works because no sea or land colour has that pair; if the ring colour changes, this
            // test must change with it.
            if (x < 8 && GetPixel(c, x, y).r == 0xd8 && GetPixel(c, x, y).g == 0xa6) {
                PutPixel(c, x, y, kClear);
            }
        }
    }
    // Has to follow the erasing loop: this neck has the ring's colour and starts in column 7, so
    // drawn earlier it would lose its left pixel.
    FillRect(c, 7, 13, 2, 1, Opaque(0xd8a63a));
    FillRect(c, 4, 14, 8, 2, Opaque(0x9b6a3c));
    DrawEyes(c, 5 + (facing - 1), 5, 4, facing, Opaque(0xffffff));
    AddOutline(c, kInk);
    return c;
}

Canvas DrawRoundFlask(int facing, int step) {
    Canvas c = MakeCanvas(16, 16, kClear);
    FillEllipse(c, 8.0f, 9.5f, 6.5f, 6.0f, Opaque(0xe4f2f7));
    FillRect(c, 6, 2, 4, 3, Opaque(0xe4f2f7));
    // Here the mask is the bulb and the neck together, again taken before rim and glints.
    const Canvas glass = c;
    FillLiquid(c, glass, 10, Opaque(0xf0629a), Opaque(0xffa3c6), step, 5);
    FillRect(c, 5, 1, 6, 2, Opaque(0xb9dfe6));
    PutPixel(c, 3, 8, Opaque(0xffffff));
    PutPixel(c, 3, 7, Opaque(0xffffff));
    PutPixel(c, 4, 6, Opaque(0xffffff));
    DrawEyes(c, 5 + (facing - 1), 10, 4, facing, Opaque(0xffffff));
    AddOutline(c, kInk);
    return c;
}

// ---------------------------------------------------------------------------
// Erasers for the enemy bullets. No sleeve is yellow, orange or gold: a bullet
// must never be taken for a pencil or a credit at a glance.

struct EraserColours {
    Rgba rubber;
    Rgba rubberShade;
    Rgba sleeve;
    Rgba sleeveShade;
    Rgba stripe;
};

// The first index is the colourway, white rubber then dark, and the second is the cell in the
// sheet. The sheet functions derive darkRubber from colourway == 1, so the two groups must keep
// this order.
const EraserColours kEraserSleeves[2][10] = {
    {
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x2f6fe0), Opaque(0x1f4ea6), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0xe0403a), Opaque(0xa62a26), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x3fae4a), Opaque(0x2a7d33), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x1f9e8a), Opaque(0x15736a), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x8a52d0), Opaque(0x633a9a), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x2fb6c8), Opaque(0x1f8696), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0xf06aa0), Opaque(0xb84a78), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x4a4a58), Opaque(0x2e2e3a), Opaque(0xe0403a)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x34408c), Opaque(0x232c66), Opaque(0xffffff)},
        {Opaque(0xffffff), Opaque(0xd8d8e0), Opaque(0x8a6a4a), Opaque(0x634a32), Opaque(0xffffff)},
    },
    {
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0xe0403a), Opaque(0xa62a26), Opaque(0xffd23f)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x2f6fe0), Opaque(0x1f4ea6), Opaque(0xffd23f)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x3fae4a), Opaque(0x2a7d33), Opaque(0xffd23f)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x1f9e8a), Opaque(0x15736a), Opaque(0xffffff)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x8a52d0), Opaque(0x633a9a), Opaque(0xffd23f)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x2fb6c8), Opaque(0x1f8696), Opaque(0xffffff)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0xf06aa0), Opaque(0xb84a78), Opaque(0xffffff)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0xf4f4f4), Opaque(0xc8c8d0), Opaque(0xe0403a)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x34408c), Opaque(0x232c66), Opaque(0xe0403a)},
        {Opaque(0x3a3340), Opaque(0x231e29), Opaque(0x8a6a4a), Opaque(0x634a32), Opaque(0xffd23f)},
    },
};

Canvas DrawEraserBody(const EraserColours& colours, bool darkRubber) {
    // The block covers columns 4 to 12 and rows 2 to 16, which leaves two free rows above and
    // below. DrawEraser and DrawEraserStandingOut need them for an ink line and a second line
    // around it.
    Canvas c = MakeCanvas(17, 19, kClear);
    // Upright block 9 x 15 with rounded corners, centred in the cell.
    const int x0 = 4;
    const int y0 = 2;
    const int w = 9;
    const int h = 15;
    FillRect(c, x0, y0, w, h, colours.rubber);
    PutPixel(c, x0, y0, kClear);
    PutPixel(c, x0 + w - 1, y0, kClear);
    PutPixel(c, x0, y0 + h - 1, kClear);
    PutPixel(c, x0 + w - 1, y0 + h - 1, kClear);
    FillRect(c, x0 + w - 2, y0 + 1, 1, 5, colours.rubberShade);
    FillRect(c, x0 + 1, y0 + 1, 1, 2, darkRubber ? Opaque(0x5a5262) : Opaque(0xffffff));
    // The paper sleeve over the lower two thirds.
    FillRect(c, x0, y0 + 6, w, 8, colours.sleeve);
    FillRect(c, x0 + w - 2, y0 + 6, 2, 8, colours.sleeveShade);
    // Six columns wide, so it ends just before the two shaded columns of the sleeve and the shadow
    // runs on unbroken.
    FillRect(c, x0 + 1, y0 + 9, w - 3, 2, colours.stripe);
    // Leaves out the first and last column, because the cleared corners of this bottom row would
    // otherwise be filled again.
    FillRect(c, x0 + 1, y0 + 14, w - 2, 1, colours.rubberShade);
    return c;
}

Canvas DrawEraser(const EraserColours& colours, bool darkRubber) {
    Canvas c = DrawEraserBody(colours, darkRubber);
    AddOutline(c, kInk);
    if (darkRubber) {
        // A pale rim keeps the dark eraser visible on dark ground too.
        Canvas rimmed = c;
        AddOutline(rimmed, Opaque(0xffc8d8));
        // Takes over just those pixels the second outline added, at alpha 170 of 255. The rim is
        // drawn on a copy so that it can be told from the eraser and its ink line, which stay as
        // they were.
        for (size_t i = 0; i < c.pixels.size(); i++) {
            if (c.pixels[i].a == 0 && rimmed.pixels[i].a != 0) {
                c.pixels[i] = WithAlpha(rimmed.pixels[i], 170);
            }
        }
    }
    return c;
}

// The same eraser made to stand out on the darkened field: its colours brought
// halfway to white (a light core), the ink outline, and a white rim around all.
Canvas DrawEraserStandingOut(const EraserColours& colours, bool darkRubber) {
    Canvas c = DrawEraserBody(colours, darkRubber);
    // The lightening comes before the outlines so that the ink stays dark. Empty pixels are
    // skipped, as the outlines need the background to remain empty.
    for (Rgba& p : c.pixels) {
        if (p.a != 0) {
            p = Mix(p, Opaque(0xffffff), 0.5f);
        }
    }
    AddOutline(c, kInk);
    // The ink line now belongs to the filled shape, so this second call lays the white rim outside
    // it. Swapping the two calls would swap the colours.
    AddOutline(c, Opaque(0xffffff));
    return c;
}

// Cell position and size are in sheet pixels, after scaling. An odd leftover pixel goes to the
// right and bottom: a 36 pixel figure doubled is 72, and in a 73 pixel cell the offset is 1 / 2 =
// 0. A figure larger than its cell would spill into the neighbours.
void PutCell(Canvas& sheet, const Canvas& native, int cellX, int cellY, int cellW, int cellH, int scale) {
    const Canvas big = ScaleCanvas(native, scale);
    Blit(sheet, big, cellX + (cellW - big.width) / 2, cellY + (cellH - big.height) / 2);
}

}  // namespace

// Row 0 is the front view, row 1 the side view facing right, and any other row its mirror image.
// Mirroring the finished figure takes pencil and outline along, so both sides always match.
Canvas MakePlayerFigure(int row, int step) {
    if (row == 0) {
        return DrawStudentFront(step);
    }
    const Canvas right = DrawStudentSide(step);
    return row == 1 ? right : MirrorCanvas(right);
}

Canvas MakePlayerSheet() {
    // Four steps across and three views down, in cells of 73 pixels: 4 x 73 = 292 and 3 x 73 =
    // 219. Another cell size has to be changed here and in the PutCell call alike.
    Canvas sheet = MakeCanvas(292, 219, kClear);
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 4; col++) {
            PutCell(sheet, MakePlayerFigure(row, col), col * 73, row * 73, 73, 73, 2);
        }
    }
    return sheet;
}

Canvas MakeHitOverlay() {
    // A red "no entry" stamp over the student, with stars circling the head.
    Canvas stamp = MakeCanvas(73, 73, kClear);
    const Rgba red = Opaque(0xe0282e);
    RingEllipse(stamp, 36.5f, 40.5f, 27.0f, 27.0f, 5.0f, red);
    // The four corners average to (36.5, 40.5), the centre of the ring, so bar and ring have to be
    // moved together.
    const float bar[] = {17.0f, 24.0f, 21.0f, 20.0f, 56.0f, 57.0f, 52.0f, 61.0f};
    FillPolygon(stamp, bar, 4, red);
    AddOutline(stamp, kInk);
    Canvas c = MakeCanvas(73, 73, kClear);
    // The stamp is finished in solid colour first and made translucent in one pass. Translucent
    // ring, bar and outline drawn one after another could show darker patches where they overlap.
    for (size_t i = 0; i < c.pixels.size(); i++) {
        if (stamp.pixels[i].a != 0) {
            c.pixels[i] = WithAlpha(stamp.pixels[i], 190);
        }
    }
    // The stars have a canvas of their own, so their outline follows only them and they keep full
    // strength over the translucent stamp.
    Canvas stars = MakeCanvas(73, 73, kClear);
    const int starX[3] = {14, 36, 58};
    const int starY[3] = {9, 5, 9};
    for (int i = 0; i < 3; i++) {
        const float sx = float(starX[i]) + 0.5f;
        const float sy = float(starY[i]) + 0.5f;
        float points[20];
        for (int k = 0; k < 10; k++) {
            // Ten corners, 36 degrees apart, alternate between the tips at radius 6 and the
            // notches at 2.6. The angle starts at minus a quarter turn, which points up because y
            // grows downwards, so k = 0 lands at (sx, sy - 6).
            const float radius = (k % 2 == 0) ? 6.0f : 2.6f;
            const float angle = -kPi / 2.0f + float(k) * kPi / 5.0f;
            points[k * 2] = sx + radius * std::cos(angle);
            points[k * 2 + 1] = sy + radius * std::sin(angle);
        }
        FillPolygon(stars, points, 10, Opaque(0xffd23f));
    }
    AddOutline(stars, kInk);
    Blit(c, stars, 0, 0);
    return c;
}

Canvas MakeShotPicture() {
    // A pencil flying point first, 9 x 26 with its outline.
    Canvas c = MakeCanvas(9, 26, kClear);
    const Rgba graphite = Opaque(0x3a3a44);
    const Rgba wood = Opaque(0xf2cf9a);
    FillRect(c, 4, 1, 1, 2, graphite);
    FillRect(c, 3, 3, 3, 1, wood);
    PutPixel(c, 4, 3, graphite);
    FillRect(c, 2, 4, 5, 2, wood);
    PutPixel(c, 3, 5, Opaque(0xe0b57a));
    // Bands from light to dark, left to right, make the flat body look round. The body fills
    // columns 1 to 7 of 9, leaving one free column on each side for the outline.
    for (int y = 6; y < 19; y++) {
        PutPixel(c, 1, y, Opaque(0xffe27a));
        FillRect(c, 2, y, 2, 1, Opaque(0xffd23f));
        FillRect(c, 4, y, 2, 1, Opaque(0xffc82e));
        PutPixel(c, 6, y, Opaque(0xeaa92a));
        PutPixel(c, 7, y, Opaque(0xc47c1c));
    }
    FillRect(c, 1, 19, 7, 2, Opaque(0xd3d3de));
    FillRect(c, 6, 19, 2, 2, Opaque(0x8f8fa3));
    FillRect(c, 1, 21, 7, 3, Opaque(0xf49ab0));
    FillRect(c, 6, 21, 2, 3, Opaque(0xd8768f));
    AddOutline(c, kInk);
    return c;
}

// Facing is 0 left, 1 ahead, 2 right, and step runs from 0 to 2. Any kind other than 0 to 4 gives
// the round flask.
Canvas MakeEnemyFigure(int kind, int facing, int step) {
    switch (kind) {
    case 0: return DrawSetSquare(facing, step);
    case 1: return DrawFlag(facing, step);
    case 2: return DrawConicalFlask(facing, step);
    case 3: return DrawUnknown(facing, step);
    case 4: return DrawGlobe(facing, step);
    default: return DrawRoundFlask(facing, step);
    }
}

Canvas MakeEnemySheet(int kind) {
    Canvas sheet = MakeCanvas(96, 96, kClear);
    for (int facing = 0; facing < 3; facing++) {
        for (int step = 0; step < 3; step++) {
            PutCell(sheet, MakeEnemyFigure(kind, facing, step), step * 32, facing * 32, 32, 32, 2);
        }
    }
    return sheet;
}

// The colourway indexes the sleeve table directly and without a check, so it must be 0 or 1. The
// width is ten cells of 17 pixels, the size of the canvas DrawEraserBody makes.
Canvas MakeBulletSheet(int colourway) {
    Canvas sheet = MakeCanvas(170, 19, kClear);
    for (int cell = 0; cell < 10; cell++) {
        Blit(sheet, DrawEraser(kEraserSleeves[colourway][cell], colourway == 1), cell * 17, 0);
    }
    return sheet;
}

// Uses the same cell order and size as MakeBulletSheet, so a cell position found for one sheet
// fits the other. The colourway must again be 0 or 1.
Canvas MakeBulletSheetStandingOut(int colourway) {
    Canvas sheet = MakeCanvas(170, 19, kClear);
    for (int cell = 0; cell < 10; cell++) {
        Blit(sheet, DrawEraserStandingOut(kEraserSleeves[colourway][cell], colourway == 1), cell * 17, 0);
    }
    return sheet;
}

Canvas MakeCreditPicture() {
    // A gold coin stamped with 単位.
    Canvas c = MakeCanvas(33, 33, kClear);
    FillEllipse(c, 16.5f, 16.5f, 15.5f, 15.5f, Opaque(0xd08a1c));
    // Centred half a pixel higher than the dark disc beneath it, so the dark edge is 1 pixel thick
    // at the top and 2 at the bottom, which gives the coin its thickness. The next disc is shifted
    // up and left as a sheen.
    FillEllipse(c, 16.5f, 16.0f, 14.0f, 14.0f, Opaque(0xf7c64a));
    FillEllipse(c, 15.5f, 14.5f, 11.5f, 11.5f, Opaque(0xffdc6e));
    RingEllipse(c, 16.5f, 16.0f, 14.0f, 14.0f, 1.0f, Opaque(0xfff0b0));
    DrawText(c, FontId::Kanji, 5, 10, "単位", 1, Opaque(0xa3241b));
    AddOutline(c, kInk);
    return c;
}
