#include "sim/autoplayer_double_take.h"

#include <algorithm>
#include <cmath>

#include "play/collisions.h"
#include "play/credit_items.h"

namespace {

// The farthest whole-pixel offset on one axis at which an item is within reach.
constexpr int kItemReachOffset = static_cast<int>(kItemPlayerRadius) - 1;

constexpr int kDoublePasses = 160;  // passes it looks ahead for a double take

bool Reaches(int ix, int iy, int x, int y) {
    return (ix - x) * (ix - x) + (iy - y) * (iy - y) < kItemPlayerRadiusSquared;
}

// Where each item stands at the pick-up test of pass t (index t - 1), added up as the game does.
struct ItemPaths {
    int n = 0;
    int x[kItemCapacity];
    int y[kItemCapacity][kDoublePasses];
};

bool OutOfReach(const ItemPaths& paths, int t, int x, int y) {
    for (int k = 0; k < paths.n; k++) {
        if (Reaches(paths.x[k], paths.y[k][t - 1], x, y)) {
            return false;
        }
    }
    return true;
}

// Walks from the player to (tx, ty) in one of three shapes (diagonal first, upright
// first, sideways first), then waits there until pass `until` - 1, keeping out of
// reach of every item; true with the first step when that works.
bool WalkThere(const View& v, const ItemPaths& paths, int tx, int ty, int until, int& firstDx, int& firstDy) {
    for (int shape = 0; shape < 3; shape++) {
        int x = v.px;
        int y = v.py;
        bool ok = true;
        for (int t = 1; t < until && ok; t++) {
            int dx = Sign(tx - x);
            int dy = Sign(ty - y);
            if (shape == 1 && dy != 0) {
                dx = 0;
            }
            if (shape == 2 && dx != 0) {
                dy = 0;
            }
            if (t == 1) {
                firstDx = dx;
                firstDy = dy;
            }
            StepPlayerInField(x, y, dx, dy);
            ok = OutOfReach(paths, t, x, y);
        }
        if (ok && x == tx && y == ty) {
            return true;
        }
    }
    return false;
}

// Whether the items i and j, and no other, are within reach of (x, y) in pass t.
bool OnlyPairReaches(const ItemPaths& paths, int t, int i, int j, int x, int y) {
    if (!Reaches(paths.x[i], paths.y[i][t - 1], x, y) || !Reaches(paths.x[j], paths.y[j][t - 1], x, y)) {
        return false;
    }
    for (int k = 0; k < paths.n; k++) {
        if (k != i && k != j && Reaches(paths.x[k], paths.y[k][t - 1], x, y)) {
            return false;
        }
    }
    return true;
}

// A step into (qx, qy) in pass t from a spot out of every item's reach in the pass
// before, that the player can walk to in time (or stands on, for the coming pass).
bool StepInto(const View& v, const ItemPaths& paths, int t, int qx, int qy, DoubleTake& take) {
    for (int m = 0; m < 9; m++) {
        const int dx = m % 3 - 1;
        const int dy = m / 3 - 1;
        const int px = qx - dx * kPlayerStep;
        const int py = qy - dy * kPlayerStep;
        int sx = px;
        int sy = py;
        StepPlayerInField(sx, sy, dx, dy);
        if (sx != qx || sy != qy || (t > 1 && !OutOfReach(paths, t - 1, px, py))) {
            continue;
        }
        int firstDx = dx;
        int firstDy = dy;
        if (t == 1 ? (px == v.px && py == v.py) : WalkThere(v, paths, px, py, t, firstDx, firstDy)) {
            take = DoubleTake{t, px, py, dx, dy, firstDx, firstDy};
            return true;
        }
    }
    return false;
}

// A spot the player can stand on from which the items i and j are both taken in pass t.
bool TakePairAt(const View& v, const ItemPaths& paths, int t, int i, int j, DoubleTake& take) {
    const int xi = paths.x[i];
    const int xj = paths.x[j];
    const int yi = paths.y[i][t - 1];
    const int yj = paths.y[j][t - 1];
    if (std::abs(xi - xj) > 2 * kItemReachOffset || std::abs(yi - yj) > 2 * kItemReachOffset) {
        return false;
    }
    const int lowX = std::max(xi, xj) - kItemReachOffset;
    const int lowY = std::max(yi, yj) - kItemReachOffset;
    for (int qx = lowX + ((kPlayerStep - lowX % kPlayerStep) % kPlayerStep);
         qx <= std::min(xi, xj) + kItemReachOffset; qx += kPlayerStep) {
        for (int qy = lowY + ((kPlayerStep - lowY % kPlayerStep) % kPlayerStep);
             qy <= std::min(yi, yj) + kItemReachOffset; qy += kPlayerStep) {
            if (qx < kLeftmostX || qx > kRightmostX || qy < kTopmostY || qy > kBottommostY ||
                !OnlyPairReaches(paths, t, i, j, qx, qy)) {
                continue;
            }
            if (StepInto(v, paths, t, qx, qy, take)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FindDoubleTake(const View& v, DoubleTake& take) {
    ItemPaths paths;  // on the stack: two autoplayers may run at once (threads)
    const std::vector<SeenMover>& items = *v.items;
    paths.n = static_cast<int>(items.size());
    for (int i = 0; i < paths.n; i++) {
        paths.x[i] = static_cast<int>(items[i].x);
        double y = items[i].y;
        for (int t = 0; t < kDoublePasses; t++) {
            paths.y[i][t] = static_cast<int>(y);
            y += kItemFallSpeed;
        }
    }
    // The earliest pass, then the first pair.
    for (int t = 1; t < kDoublePasses; t++) {
        for (int i = 0; i < paths.n; i++) {
            for (int j = i + 1; j < paths.n; j++) {
                if (TakePairAt(v, paths, t, i, j, take)) {
                    return true;
                }
            }
        }
    }
    return false;
}
