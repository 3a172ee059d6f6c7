#include "lettering.h"
#include "pictures.h"
#include "typeset.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kInk = Opaque(0x2b1d2e);

// ---------------------------------------------------------------------------
// Shared scenery.

// Chalk: every lit pixel of the source is laid down with a little grain.
void ChalkOver(Canvas& c, const Canvas& drawing, uint32_t seed) {
    Rng rng = {seed};
    for (int y = 0; y < drawing.height; y++) {
        for (int x = 0; x < drawing.width; x++) {
            const Rgba p = GetPixel(drawing, x, y);
            const int grain = RandomRange(rng, 0, 99);
            if (p.a == 0 || grain < 12) {
                continue;
            }
            BlendPixel(c, x, y, WithAlpha(p, grain < 35 ? 150 : 235));
        }
    }
}

void ChalkText(Canvas& c, FontId font, int x, int y, const char* text, int scale, Rgba colour,
               uint32_t seed) {
    Canvas layer = MakeCanvas(c.width, c.height, kClear);
    DrawText(layer, font, x, y, text, scale, colour);
    ChalkOver(c, layer, seed);
}

// Chalk for writing meant to be read: every stroke is kept, only its strength varies.
void ChalkWriting(Canvas& c, const Canvas& drawing, int x, int y, uint32_t seed) {
    Rng rng = {seed};
    for (int py = 0; py < drawing.height; py++) {
        for (int px = 0; px < drawing.width; px++) {
            const Rgba p = GetPixel(drawing, px, py);
            const int grain = RandomRange(rng, 0, 99);
            if (p.a != 0) {
                BlendPixel(c, x + px, y + py, WithAlpha(p, grain < 25 ? 200 : 250));
            }
        }
    }
}

// A line set in the face, chalked on with its middle at centreX and its top at y.
void ChalkLine(Canvas& c, const char* text, int pixels, int centreX, int y, Rgba colour, uint32_t seed) {
    const Canvas line = TypesetLine(text, pixels, colour);
    ChalkWriting(c, line, centreX - line.width / 2, y, seed);
}

// A line set in the face, chalked on with its left end at x and its top at y.
void ChalkLineFrom(Canvas& c, const char* text, int pixels, int x, int y, Rgba colour, uint32_t seed) {
    ChalkWriting(c, TypesetLine(text, pixels, colour), x, y, seed);
}

// A line in the pixel font, chalked on with its middle at centreX and its top at y.
void ChalkLetters(Canvas& c, FontId font, const char* text, int scale, int centreX, int y, Rgba colour,
                  uint32_t seed) {
    const int width = TextWidth(font, text, scale);
    Canvas layer = MakeCanvas(width, FontHeight(font) * scale, kClear);
    DrawText(layer, font, 0, 0, text, scale, colour);
    ChalkWriting(c, layer, centreX - width / 2, y, seed);
}

// A blackboard: dark green with faint wiped streaks.
void DrawBlackboard(Canvas& c, int x, int y, int width, int height, uint32_t seed, float smudge) {
    const Rgba board = Opaque(0x2c4a3e);
    const Rgba wiped = Opaque(0x37594b);
    FillRect(c, x, y, width, height, board);
    Rng rng = {seed};
    const int streaks = int(float(width * height) / 900.0f * smudge);
    for (int i = 0; i < streaks; i++) {
        const int sx = x + RandomRange(rng, 0, width - 1);
        const int sy = y + RandomRange(rng, 0, height - 1);
        const int length = RandomRange(rng, 12, 40);
        for (int k = 0; k < length; k++) {
            const int px = sx + k;
            const int py = sy + int(std::lround(std::sin(float(k) * 0.15f) * 2.0f));
            if (px < x + width && py >= y && py < y + height && DitherPick(px, py, 0.5f)) {
                PutPixel(c, px, py, wiped);
            }
        }
    }
}

// Wood with grain running along x (or along y when `vertical`).
void DrawWood(Canvas& c, int x, int y, int width, int height, bool vertical, uint32_t seed) {
    const Rgba base = Opaque(0x8a5a33);
    const Rgba dark = Opaque(0x6e4526);
    const Rgba light = Opaque(0xa06c40);
    Rng rng = {seed};
    const float phase = float(RandomRange(rng, 0, 100));
    for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
            const int along = vertical ? row + y : col + x;
            const int across = vertical ? col + x : row + y;
            const float ring =
                std::sin(float(across) * 0.55f + std::sin(float(along) * 0.02f + phase) * 2.5f);
            Rgba colour = base;
            if (ring > 0.82f) {
                colour = dark;
            } else if (ring < -0.9f) {
                colour = light;
            }
            PutPixel(c, x + col, y + row, colour);
        }
    }
}

// A raised edge around a rectangle: light above and left, dark below and right.
void DrawBevel(Canvas& c, int x, int y, int width, int height, Rgba light, Rgba dark) {
    FillRect(c, x, y, width, 1, light);
    FillRect(c, x, y, 1, height, light);
    FillRect(c, x, y + height - 1, width, 1, dark);
    FillRect(c, x + width - 1, y, 1, height, dark);
}

// A small blackboard in a wooden frame, for a note to the player.
void DrawNoteBoard(Canvas& c, int x, int y, int width, int height, uint32_t seed) {
    DrawBlackboard(c, x, y, width, height, seed, 0.4f);
    DrawBevel(c, x - 1, y - 1, width + 2, height + 2, kInk, Opaque(0xb7844f));
    DrawBevel(c, x - 2, y - 2, width + 4, height + 4, Opaque(0x8a5a33), Opaque(0x6e4526));
    DrawBevel(c, x - 3, y - 3, width + 6, height + 6, Opaque(0xa06c40), Opaque(0x4a2e18));
    FrameRect(c, x - 4, y - 4, width + 8, height + 8, kInk);
}

// Draws a sprite made at native size, enlarged.
void DrawFigure(Canvas& c, const Canvas& native, int x, int y, int scale) {
    Blit(c, ScaleCanvas(native, scale), x, y);
}

void DrawStar(Canvas& c, float cx, float cy, float outer, float inner, Rgba colour) {
    float points[20];
    for (int k = 0; k < 10; k++) {
        const float radius = (k % 2 == 0) ? outer : inner;
        const float angle = -kPi / 2.0f + float(k) * kPi / 5.0f;
        points[k * 2] = cx + radius * std::cos(angle);
        points[k * 2 + 1] = cy + radius * std::sin(angle);
    }
    FillPolygon(c, points, 10, colour);
}

// A pencil lying at any angle, for decoration.
void DrawLyingPencil(Canvas& c, float x, float y, float angle, float length, float width) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float nx = -dy * width * 0.5f;
    const float ny = dx * width * 0.5f;
    const float tipLength = width * 1.6f;
    const float bodyEnd = length - tipLength;
    const auto quad = [&](float from, float to, Rgba colour) {
        const float pts[] = {x + dx * from + nx, y + dy * from + ny, x + dx * to + nx,   y + dy * to + ny,
                             x + dx * to - nx,   y + dy * to - ny,   x + dx * from - nx, y + dy * from - ny};
        FillPolygon(c, pts, 4, colour);
    };
    quad(0.0f, width * 1.2f, Opaque(0xf49ab0));
    quad(width * 1.2f, width * 2.0f, Opaque(0xc9c9d6));
    quad(width * 2.0f, bodyEnd, Opaque(0xffc82e));
    const float tip[] = {x + dx * bodyEnd + nx, y + dy * bodyEnd + ny, x + dx * length,
                         y + dy * length,       x + dx * bodyEnd - nx, y + dy * bodyEnd - ny};
    FillPolygon(c, tip, 3, Opaque(0xf2cf9a));
    FillEllipse(c, x + dx * (length - 2.0f), y + dy * (length - 2.0f), 1.6f, 1.6f, Opaque(0x3a3a44));
}

// ---------------------------------------------------------------------------
// Field background: a page of graph paper with pencil doodles.

void DrawDoodle(Canvas& c, int kind, int x, int y, Rng& rng) {
    const Rgba pencil = WithAlpha(Opaque(0x8c8aa0), 150);
    switch (kind) {
    case 0: {  // a triangle with its right angle marked
        const int size = RandomRange(rng, 16, 26);
        DrawLine(c, x, y, x, y + size, pencil);
        DrawLine(c, x, y + size, x + size, y + size, pencil);
        DrawLine(c, x, y, x + size, y + size, pencil);
        FrameRect(c, x + 1, y + size - 4, 4, 4, pencil);
        break;
    }
    case 1: {  // a circle with its radius
        const float r = float(RandomRange(rng, 8, 13));
        RingEllipse(c, float(x), float(y), r, r, 1.0f, pencil);
        DrawLine(c, x, y, x + int(r) - 1, y, pencil);
        PutPixel(c, x, y, pencil);
        break;
    }
    case 2:  // a little sum
        DrawText(c, FontId::Latin, x, y, "A+B=C", 1, pencil);
        break;
    case 3:  // a star
        DrawStar(c, float(x), float(y), 7.0f, 3.0f, WithAlpha(Opaque(0x8c8aa0), 60));
        break;
    case 4: {  // a wave
        for (int k = 0; k < 30; k++) {
            PutPixel(c, x + k, y + int(std::lround(std::sin(float(k) * 0.42f) * 4.0f)), pencil);
        }
        break;
    }
    case 5: {  // an arrow
        DrawLine(c, x, y, x + 18, y - 8, pencil);
        DrawLine(c, x + 18, y - 8, x + 12, y - 8, pencil);
        DrawLine(c, x + 18, y - 8, x + 15, y - 3, pencil);
        break;
    }
    default:  // a small cube
        FrameRect(c, x, y + 5, 12, 12, pencil);
        FrameRect(c, x + 5, y, 12, 12, pencil);
        DrawLine(c, x, y + 5, x + 5, y, pencil);
        DrawLine(c, x + 11, y + 5, x + 16, y, pencil);
        DrawLine(c, x + 11, y + 16, x + 16, y + 11, pencil);
        DrawLine(c, x, y + 16, x + 5, y + 11, pencil);
        break;
    }
}

// The colour of the board's edge at screen x, the same in every row: the groove along
// the paper, then a rail of dark wood with straight grain, then a lit edge and a
// shadow where it meets the chalkboard's moulding. Dark throughout, so the game's
// white and red labels read on it.
Rgba BoardEdgeColour(int x) {
    // From the paper: the groove's three lines and the rail's shadow.
    const uint32_t paperSide[] = {0x8a5a33, 0xa06c40, 0xb7844f, 0x4a2e18};
    // From the moulding: a shadow, a dark line and the rail's lit edge.
    const uint32_t mouldingSide[] = {0x4a2e18, 0x5a3a20, 0x7a4c2a};
    if (x - kBoardEdgeLeft < 4) {
        return Opaque(paperSide[x - kBoardEdgeLeft]);
    }
    if (kBoardEdgeRight - 1 - x < 3) {
        return Opaque(mouldingSide[kBoardEdgeRight - 1 - x]);
    }
    const float grain = std::sin(float(x) * 0.9f) + 0.5f * std::sin(float(x) * 0.37f + 1.3f);
    if (grain > 1.05f) {
        return Opaque(0x5a3a20);
    }
    if (grain < -1.2f) {
        return Opaque(0x7a4c2a);
    }
    return Opaque(0x6e4526);
}

}  // namespace

void DrawBoardEdge(Canvas& c, int screenLeft, int top, int height) {
    for (int x = kBoardEdgeLeft; x < kBoardEdgeRight; x++) {
        const int column = x - screenLeft;
        if (column >= 0 && column < c.width) {
            FillRect(c, column, top, 1, height, BoardEdgeColour(x));
        }
    }
}

Canvas MakeFieldBackground() {
    const int width = 384;
    const int height = 700;
    Canvas c = MakeCanvas(width, height, Opaque(0xece6d2));
    // Paper grain.
    Rng grain = {0x51a7u};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            if (RandomRange(grain, 0, 99) < 6) {
                PutPixel(c, x, y, Opaque(0xe4ddc6));
            }
        }
    }
    // The grid: 20-pixel squares, every fifth line stronger. 700 is a multiple of 20
    // and of 100, so the lines run on across the join.
    const Rgba minor = Opaque(0xcdd8e2);
    const Rgba major = Opaque(0xaec2d8);
    for (int y = 0; y < height; y += 20) {
        FillRect(c, 0, y, width, 1, (y % 100 == 0) ? major : minor);
    }
    for (int x = 12; x < width; x += 20) {
        FillRect(c, x, 0, 1, height, ((x - 12) % 100 == 0) ? major : minor);
    }
    // Doodles, drawn three times a page apart so those crossing the join match up.
    Canvas doodles = MakeCanvas(width, height, kClear);
    Rng rng = {0xd00d1eu};
    for (int i = 0; i < 26; i++) {
        const int kind = i % 7;
        const int x = RandomRange(rng, 10, width - 40);
        const int y = i * (height / 26) + RandomRange(rng, 0, 12);
        Rng shape = {NextRandom(rng)};
        for (int copy = -1; copy <= 1; copy++) {
            Rng same = shape;
            DrawDoodle(doodles, kind, x, y + copy * height, same);
        }
    }
    Blit(c, doodles, 0, 0);
    // The picture is drawn at screen x 32; its right-hand columns are the board's edge.
    DrawBoardEdge(c, 32, 0, height);
    return c;
}

Canvas MakeFieldBackgroundDarkened() {
    // The same page at a fifth of its brightness, tinted towards night blue:
    // grid and doodles stay readable, and the bullets' white rims stand out.
    Canvas c = MakeFieldBackground();
    const Rgba night = Opaque(0x0c1020);
    for (Rgba& p : c.pixels) {
        p = Mix(night, p, 0.2f);
    }
    // The board's edge stays as the board is.
    DrawBoardEdge(c, 32, 0, c.height);
    return c;
}

Canvas MakeBoardScreen() {
    Canvas c = MakeCanvas(640, 480, kClear);
    // Wooden frame all round; the left side's grain runs downwards.
    DrawWood(c, 0, 0, 640, 480, false, 7);
    DrawWood(c, 0, 16, 32, 448, true, 11);
    // A groove and a shadow around the paper (x 32 to 375, y 23 to 463); right of it the
    // board's edge, a rail between the top and bottom frames.
    const int grooveRight = kBoardEdgeLeft + 2;
    DrawBevel(c, 29, 20, grooveRight - 28, 447, Opaque(0x5a3a20), Opaque(0xb7844f));
    DrawBevel(c, 30, 21, grooveRight - 30, 445, Opaque(0x3c2614), Opaque(0xa06c40));
    DrawBevel(c, 31, 22, grooveRight - 32, 443, kInk, Opaque(0x8a5a33));
    DrawBoardEdge(c, 0, 23, 441);
    DrawBevel(c, 0, 0, 640, 480, Opaque(0xb7844f), Opaque(0x4a2e18));

    // The right panel: a blackboard with a chalk tray.
    const int boardX = 426;
    const int boardY = 10;
    const int boardW = 204;
    const int boardH = 428;
    DrawBevel(c, boardX - 3, boardY - 3, boardW + 6, boardH + 6, Opaque(0x5a3a20), Opaque(0xb7844f));
    DrawBevel(c, boardX - 2, boardY - 2, boardW + 4, boardH + 4, Opaque(0x3c2614), Opaque(0xa06c40));
    DrawBevel(c, boardX - 1, boardY - 1, boardW + 2, boardH + 2, kInk, Opaque(0x6e4526));
    DrawBlackboard(c, boardX, boardY, boardW, boardH, 0xb0a4du, 0.6f);
    // Keep the status labels and their captions on quiet ground (they sit at y 40 to 255).
    FillRect(c, boardX, 36, boardW, 228, Opaque(0x2c4a3e));
    // Small English captions beside the game's own words, which it writes at (380, 60)
    // (months left), (410, 120) and (435, 120) (credits) and (420, 200) (the year),
    // about 50 pixels high.
    const Rgba caption = Opaque(0xb8d8c8);
    ChalkLineFrom(c, "months left", 13, boardX + 6, 42, caption, 0x201u);
    ChalkLineFrom(c, "credits", 13, 566, 139, caption, 0x202u);
    ChalkLineFrom(c, "first year", 13, 548, 218, caption, 0x203u);

    // Chalk tray with chalk and a board eraser.
    FillRect(c, boardX - 6, 444, boardW + 12, 8, Opaque(0x9b6a3c));
    FillRect(c, boardX - 6, 444, boardW + 12, 1, Opaque(0xc08a55));
    FillRect(c, boardX - 6, 451, boardW + 12, 1, Opaque(0x4a2e18));
    FillRect(c, boardX + 20, 441, 12, 3, Opaque(0xf4f4f0));
    FillRect(c, boardX + 38, 441, 9, 3, Opaque(0xf7a3c0));
    FillRect(c, boardX + 52, 441, 10, 3, Opaque(0xffe27a));
    FillRect(c, boardX + 140, 436, 34, 8, Opaque(0x3a5aa8));
    FillRect(c, boardX + 140, 442, 34, 2, Opaque(0xf0ead8));
    FrameRect(c, boardX + 139, 435, 36, 10, kInk);

    // The game's title in chalk below the labels.
    const uint32_t chalkSeed = 0xc4a1u;
    const char* kana = "ポルカトン！！";
    const int kanaWidth = TextWidth(FontId::Kana, kana, 3);
    ChalkText(c, FontId::Kana, boardX + (boardW - kanaWidth) / 2, 282, kana, 3, Opaque(0xffe9a0), chalkSeed);
    const char* latin = "PORUKATON!!";
    const int latinWidth = TextWidth(FontId::Latin, latin, 2);
    ChalkText(c, FontId::Latin, boardX + (boardW - latinWidth) / 2, 314, latin, 2, Opaque(0xf4f4f0),
              chalkSeed + 1);
    Canvas underline = MakeCanvas(640, 480, kClear);
    for (int k = 0; k < 150; k++) {
        PutPixel(underline, boardX + 27 + k, 333 + int(std::lround(std::sin(float(k) * 0.08f))),
                 Opaque(0xf7a3c0));
    }
    ChalkOver(c, underline, chalkSeed + 2);

    // The cast: the student, a credit and the set square.
    DrawFigure(c, MakePlayerFigure(0, 0), boardX + 14, 350, 2);
    DrawFigure(c, MakeEnemyFigure(0, 0, 0), boardX + 150, 376, 3);
    Canvas coin = MakeCreditPicture();
    Blit(c, coin, boardX + 100, 392);
    return c;
}

Canvas MakeTitlePicture() {
    Canvas c = MakeCanvas(640, 482, kClear);
    // The classroom wall and a big blackboard.
    DrawWood(c, 0, 0, 640, 482, false, 21);
    DrawBlackboard(c, 14, 14, 612, 420, 0x7171u, 1.0f);
    DrawBevel(c, 13, 13, 614, 422, kInk, Opaque(0xb7844f));
    DrawBevel(c, 12, 12, 616, 424, Opaque(0x5a3a20), Opaque(0xa06c40));
    // Quiet board behind the game's prompt, written at (90, 280) about 50 pixels high.
    FillRect(c, 70, kTitlePromptTop, 540, kTitlePromptHeight, Opaque(0x2c4a3e));

    // Chalk doodles in the corners, clear of the writing.
    Canvas doodles = MakeCanvas(640, 482, kClear);
    const Rgba chalk = Opaque(0xe8efe8);
    DrawLine(doodles, 40, 98, 40, 38, chalk);
    DrawLine(doodles, 40, 98, 92, 98, chalk);
    DrawLine(doodles, 40, 38, 92, 98, chalk);
    FrameRect(doodles, 41, 90, 8, 8, chalk);
    DrawText(doodles, FontId::Latin, 30, 106, "A", 2, chalk);
    DrawText(doodles, FontId::Latin, 96, 106, "B", 2, chalk);
    RingEllipse(doodles, 580.0f, 70.0f, 28.0f, 28.0f, 1.5f, chalk);
    DrawLine(doodles, 580, 70, 607, 70, chalk);
    DrawText(doodles, FontId::Latin, 588, 56, "R", 2, chalk);
    for (int k = 0; k < 90; k++) {
        PutPixel(doodles, 522 + k, 254 + int(std::lround(std::sin(float(k) * 0.12f) * 6.0f)),
                 Opaque(0xa8d8f0));
    }
    DrawText(doodles, FontId::Latin, 30, 250, "1+1=2", 2, Opaque(0xffe9a0));
    ChalkOver(c, doodles, 0x9d0du);

    // The title.
    const TextStyle title = {Opaque(0xfff27a), Opaque(0xff9a2a), kInk, WithAlpha(Opaque(0x0e1a14), 160), 1};
    const char* latin = "PORUKATON!!";
    const int scale = 6;
    const int latinWidth = TextWidth(FontId::Latin, latin, scale);
    DrawStyledText(c, FontId::Latin, (640 - latinWidth) / 2, 24, latin, scale, title);
    const TextStyle kanaStyle = {Opaque(0xffffff), Opaque(0xffc8d8), kInk, WithAlpha(Opaque(0x0e1a14), 160),
                                 1};
    const char* kana = "ポルカトン！！";
    const int kanaWidth = TextWidth(FontId::Kana, kana, 4);
    DrawStyledText(c, FontId::Kana, (640 - kanaWidth) / 2, 78, kana, 4, kanaStyle);
    ChalkLetters(c, FontId::Latin, "A SCHOOL YEAR SHOOTER", 2, 320, 122, Opaque(0xf4f4f0), 0x77u);

    // The rules, in Japanese with a little English under each line.
    const Rgba white = Opaque(0xf4f4f0);
    const Rgba yellow = Opaque(0xffe9a0);
    const Rgba pink = Opaque(0xffc8d8);
    const Rgba small = Opaque(0xb8d8c8);
    Canvas underline = MakeCanvas(640, 482, kClear);
    for (int k = 0; k < 300; k++) {
        PutPixel(underline, 170 + k, 145 + int(std::lround(std::sin(float(k) * 0.05f))), pink);
    }
    ChalkOver(c, underline, 0x5e1u);
    ChalkLine(c, "1年（12ヶ月）のうちに 単位を ちょうど48 あつめよう！", 18, 320, 154, yellow, 0x101u);
    ChalkLine(c, "Collect exactly 48 credits (単位) within the year of 12 months.", 14, 320, 177, small,
              0x102u);
    ChalkLine(c, "48を こえてしまうと、1年が おわらない…", 18, 320, 204, white, 0x103u);
    ChalkLine(c, "More than 48, and the year never ends.", 14, 320, 229, small, 0x104u);

    // The controls, under the prompt.
    ChalkLine(c, "←↑↓→ いどう　　Z ショット・スタート　　X やめる", 16, 292, 352, white, 0x105u);
    ChalkLine(c, "Arrow keys move    Z shoots and starts    X quits", 14, 292, 373, small, 0x106u);

    // The cast along the bottom of the board.
    for (int kind = 0; kind < kEnemyKinds; kind++) {
        const int ex = 60 + kind * 72;
        const int ey = 398 + ((kind % 2 == 0) ? 0 : -4);
        DrawFigure(c, MakeEnemyFigure(kind, 1, kind % 3), ex, ey, 2);
    }
    DrawFigure(c, MakePlayerFigure(0, 0), 544, 356, 2);

    // Chalk tray.
    FillRect(c, 10, 436, 620, 10, Opaque(0x9b6a3c));
    FillRect(c, 10, 436, 620, 1, Opaque(0xc08a55));
    FillRect(c, 10, 445, 620, 1, Opaque(0x4a2e18));
    FillRect(c, 80, 431, 16, 5, Opaque(0xf4f4f0));
    FillRect(c, 104, 432, 12, 4, Opaque(0xf7a3c0));
    FillRect(c, 124, 432, 14, 4, Opaque(0xffe27a));
    FillRect(c, 470, 424, 48, 12, Opaque(0x3a5aa8));
    FillRect(c, 470, 432, 48, 4, Opaque(0xf0ead8));
    FrameRect(c, 469, 423, 50, 14, kInk);
    DrawLyingPencil(c, 200.0f, 470.0f, -0.05f, 120.0f, 7.0f);
    return c;
}

Canvas MakeClearPicture() {
    Canvas c = MakeCanvas(640, 480, kClear);
    // A spring sky over the school, cherry blossom all round.
    VerticalGradient(c, 0, 0, 640, 330, Opaque(0x8fd0f5), Opaque(0xe6f4fb));
    // The school building.
    FillRect(c, 120, 190, 400, 140, Opaque(0xf2ead8));
    FillRect(c, 270, 162, 100, 38, Opaque(0xf2ead8));
    FrameRect(c, 120, 190, 400, 140, Opaque(0xb8ab90));
    FrameRect(c, 270, 162, 100, 29, Opaque(0xb8ab90));
    FillEllipse(c, 320.0f, 177.0f, 11.0f, 11.0f, Opaque(0xffffff));
    RingEllipse(c, 320.0f, 177.0f, 11.0f, 11.0f, 2.0f, Opaque(0x5a5f6e));
    DrawLine(c, 320, 177, 320, 169, kInk);
    DrawLine(c, 320, 177, 326, 177, kInk);
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 9; col++) {
            if (col == 4 && row == 2) {
                continue;
            }
            const int wx = 136 + col * 42;
            const int wy = 204 + row * 40;
            FillRect(c, wx, wy, 30, 24, Opaque(0x9fd4ee));
            FillRect(c, wx, wy, 30, 3, Opaque(0xd8eef8));
            FrameRect(c, wx - 1, wy - 1, 32, 26, Opaque(0x8a8a9a));
        }
    }
    FillRect(c, 302, 282, 36, 48, Opaque(0x8a5a33));
    // Ground.
    FillRect(c, 0, 330, 640, 150, Opaque(0x9ad06a));
    for (int y = 330; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            if (DitherPick(x, y, float(y - 330) / 300.0f)) {
                PutPixel(c, x, y, Opaque(0x86bd58));
            }
        }
    }
    // Cherry trees at both sides.
    const float treeX[2] = {60.0f, 580.0f};
    for (int t = 0; t < 2; t++) {
        FillRect(c, int(treeX[t]) - 8, 220, 16, 120, Opaque(0x6e4526));
        Rng rng = {0x5a0u + uint32_t(t)};
        for (int k = 0; k < 40; k++) {
            const float bx = treeX[t] + float(RandomRange(rng, -80, 80));
            const float by = 150.0f + float(RandomRange(rng, -70, 80));
            const float r = float(RandomRange(rng, 14, 26));
            FillEllipse(c, bx, by, r, r * 0.85f, k % 3 == 0 ? Opaque(0xf9b8cf) : Opaque(0xfcd3e1));
        }
    }
    // Falling petals.
    Rng petals = {0x9e7a1u};
    for (int k = 0; k < 90; k++) {
        const int px = RandomRange(petals, 0, 639);
        const int py = RandomRange(petals, 0, 479);
        FillRect(c, px, py, 3, 2, Opaque(0xf7a3c0));
        PutPixel(c, px + 1, py, Opaque(0xffd6e4));
    }

    // The banner.
    const TextStyle banner = {Opaque(0xfff27a), Opaque(0xff8a3a), kInk, WithAlpha(kInk, 140), 1};
    const char* text = "YEAR CLEAR!!";
    const int width = TextWidth(FontId::Latin, text, 7);
    DrawStyledText(c, FontId::Latin, (640 - width) / 2, 40, text, 7, banner);
    // The student with her 48 credits.
    DrawFigure(c, MakePlayerFigure(0, 0), 248, 268, 4);
    const TextStyle credits = {Opaque(0xffffff), Opaque(0xffe0a0), Opaque(0xa3241b), WithAlpha(kInk, 120), 1};
    const int creditWidth = TextWidth(FontId::Kanji, "48単位", 4);
    DrawStyledText(c, FontId::Kanji, (640 - creditWidth) / 2, 106, "48単位", 4, credits);
    const Canvas coin = ScaleCanvas(MakeCreditPicture(), 2);
    Blit(c, coin, 60, 380);
    Blit(c, coin, 514, 380);
    Blit(c, MakeCreditPicture(), 150, 420);
    Blit(c, MakeCreditPicture(), 456, 420);
    // How to leave, on a little board at the student's feet.
    DrawNoteBoard(c, 202, 418, 236, 52, 0xc1ea7u);
    ChalkLine(c, "Zキーで ゲームおわり", 18, 320, 422, Opaque(0xf4f4f0), 0x201u);
    ChalkLine(c, "Press Z to end the game", 12, 320, 448, Opaque(0xb8d8c8), 0x202u);
    return c;
}

Canvas MakeGameOverPicture() {
    Canvas c = MakeCanvas(640, 480, kClear);
    // An empty classroom at dusk. The prompt is written at the top-left corner,
    // so that corner stays dark and plain.
    VerticalGradient(c, 0, 0, 640, 480, Opaque(0x1b1f3a), Opaque(0x3a2a4a));
    // Window with the evening sky.
    VerticalGradient(c, 442, 172, 168, 150, Opaque(0xf08a5a), Opaque(0x5a3a7a));
    FillEllipse(c, 486.0f, 290.0f, 16.0f, 16.0f, Opaque(0xffc06a));
    FillRect(c, 442, 306, 168, 16, Opaque(0x3a2a4a));
    FrameRect(c, 439, 169, 174, 156, Opaque(0x6e4526));
    FrameRect(c, 440, 170, 172, 154, Opaque(0x6e4526));
    FillRect(c, 524, 172, 4, 150, Opaque(0x6e4526));
    FillRect(c, 442, 246, 168, 4, Opaque(0x6e4526));
    // Floor and a desk with a marked test on it.
    FillRect(c, 0, 390, 640, 90, Opaque(0x4a3226));
    for (int y = 390; y < 480; y += 12) {
        FillRect(c, 0, y, 640, 1, Opaque(0x38251c));
    }
    FillRect(c, 340, 334, 190, 12, Opaque(0x9b6a3c));
    FillRect(c, 340, 346, 190, 4, Opaque(0x6e4526));
    FillRect(c, 352, 350, 8, 48, Opaque(0x5a5f6e));
    FillRect(c, 510, 350, 8, 48, Opaque(0x5a5f6e));
    FillRect(c, 380, 318, 48, 18, Opaque(0xf4f0e0));
    DrawText(c, FontId::Latin, 386, 322, "F", 1, Opaque(0xe0282e));
    RingEllipse(c, 388.0f, 325.5f, 6.0f, 6.0f, 1.0f, Opaque(0xe0282e));
    FillRect(c, 400, 322, 22, 1, Opaque(0x9a9aa8));
    FillRect(c, 400, 326, 18, 1, Opaque(0x9a9aa8));
    FillRect(c, 400, 330, 20, 1, Opaque(0x9a9aa8));

    // The student, downcast, under the rain cloud of a lost year.
    Canvas student = MakePlayerFigure(0, 0);
    const Rgba skin = Opaque(0xffd9b8);
    const Rgba tear = Opaque(0x7ab8f0);
    FillRect(student, 13, 10, 2, 3, skin);
    FillRect(student, 21, 10, 2, 3, skin);
    FillRect(student, 13, 11, 2, 1, kInk);
    FillRect(student, 21, 11, 2, 1, kInk);
    PutPixel(student, 13, 13, tear);
    PutPixel(student, 22, 13, tear);
    FillRect(student, 17, 14, 2, 1, kInk);
    PutPixel(student, 16, 15, kInk);
    PutPixel(student, 19, 15, kInk);
    DrawFigure(c, student, 132, 258, 4);
    Canvas cloud = MakeCanvas(640, 480, kClear);
    FillEllipse(cloud, 178.0f, 226.0f, 30.0f, 15.0f, Opaque(0x8a8aa0));
    FillEllipse(cloud, 206.0f, 216.0f, 26.0f, 20.0f, Opaque(0x9a9ab0));
    FillEllipse(cloud, 232.0f, 228.0f, 24.0f, 13.0f, Opaque(0x8a8aa0));
    AddOutline(cloud, kInk);
    Blit(c, cloud, 0, 0);
    for (int k = 0; k < 9; k++) {
        const int dx = 166 + k * 10;
        DrawLine(c, dx, 248 + (k % 3) * 5, dx - 3, 258 + (k % 3) * 5, tear);
    }

    // The rule that was missed, on the classroom's board.
    DrawNoteBoard(c, 286, 190, 136, 96, 0x90a4du);
    ChalkLine(c, "めざせ", 16, 354, 196, Opaque(0xf4f4f0), 0x301u);
    ChalkLine(c, "ちょうど48単位！", 16, 354, 216, Opaque(0xffe9a0), 0x302u);
    ChalkLine(c, "Exactly 48 credits", 12, 354, 244, Opaque(0xb8d8c8), 0x303u);
    ChalkLine(c, "clear the year.", 12, 354, 262, Opaque(0xb8d8c8), 0x304u);

    const TextStyle red = {Opaque(0xff6a5a), Opaque(0xb81c24), kInk, WithAlpha(Opaque(0x000000), 140), 1};
    const char* text = "GAME OVER";
    const int width = TextWidth(FontId::Latin, text, 8);
    DrawStyledText(c, FontId::Latin, (640 - width) / 2, 96, text, 8, red);
    const char* note = "NOT ENOUGH CREDITS...";
    const int noteWidth = TextWidth(FontId::Latin, note, 2);
    DrawText(c, FontId::Latin, (640 - noteWidth) / 2, 420, note, 2, Opaque(0xe8e0f0));
    const char* again = "TRY AGAIN NEXT YEAR!";
    const int againWidth = TextWidth(FontId::Latin, again, 2);
    DrawText(c, FontId::Latin, (640 - againWidth) / 2, 446, again, 2, Opaque(0xffd23f));
    return c;
}
