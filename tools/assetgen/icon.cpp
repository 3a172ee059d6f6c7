// The game's icon for the desktop's menus: the student on a small framed chalkboard.

#include "pictures.h"

namespace {

constexpr int kIconSize = 48;
constexpr int kCornerRadius = 5;
constexpr Rgba kInk = Opaque(0x2b1d2e);  // the sprites' outline colour

// True for the pixels cut off to round the tile's corners.
bool OutsideCorner(int x, int y) {
    const int r = kCornerRadius;
    const int cx = x < r ? r : (x >= kIconSize - r ? kIconSize - r - 1 : x);
    const int cy = y < r ? r : (y >= kIconSize - r ? kIconSize - r - 1 : y);
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy > r * r;
}

}  // namespace

Canvas MakeIcon() {
    Canvas c = MakeCanvas(kIconSize, kIconSize, kClear);
    const Rgba wood = Opaque(0x8a5a33);
    const Rgba woodLight = Opaque(0xb7844f);
    const Rgba board = Opaque(0x2c4a3e);
    FillRect(c, 0, 0, kIconSize, kIconSize, wood);
    FillRect(c, 1, 1, kIconSize - 2, 1, woodLight);
    FillRect(c, 3, 3, kIconSize - 6, kIconSize - 6, kInk);
    FillRect(c, 4, 4, kIconSize - 8, kIconSize - 8, board);
    // A chalk line along the bottom of the board, under the student's feet.
    FillRect(c, 6, kIconSize - 8, kIconSize - 12, 1, Opaque(0xd8e0d0));
    for (int y = 0; y < kIconSize; y++) {
        for (int x = 0; x < kIconSize; x++) {
            if (OutsideCorner(x, y)) {
                PutPixel(c, x, y, kClear);
            }
        }
    }
    const Canvas student = MakePlayerFigure(0, 0);
    Blit(c, student, (kIconSize - student.width) / 2, kIconSize - 6 - student.height);
    return c;
}
