#include "sim/autoplayer_plan.h"

#include <algorithm>
#include <cmath>

#include "play/collisions.h"
#include "play/credit_items.h"
#include "play/term_clock.h"

namespace {

struct PlanOutcome {
    int ruinAt = 0;  // pass of a ruinous pick-up, 0 for none
    int goalAt = 0;  // pass in which the count reaches what the run wants
    int hitAt = 0;   // pass in which a bullet touches the player
    int nearAt = 0;  // pass in which a bullet or an enemy comes close
    int taken = 0;   // credits taken without harm within the bullet look-ahead
    int endX = 0;
    int endY = 0;
};

// Notes in `out` whether, with the player at (x, y) in pass `t` (1 = the coming one), a
// bullet touches the player, or a bullet or an enemy comes within its margin.
void WatchDanger(const View& v, int t, int x, int y, PlanOutcome& out) {
    // The places in pass t of the bullets that could matter then, worked out once a step
    // (FocusOnPlayer); the others are too far to touch or come near any plan's spot.
    for (int i = v.aheadStart[t - 1]; i < v.aheadStart[t]; i++) {
        const double d = Square(v.bulletsAhead[2 * i] - x) + Square(v.bulletsAhead[2 * i + 1] - y);
        if (d < kBulletPlayerRadiusSquared) {
            out.hitAt = t;
            break;
        }
        if (d < kBulletMargin * kBulletMargin && out.nearAt == 0) {
            out.nearAt = t;
        }
    }
    if (out.nearAt == 0) {
        for (const SeenMover& e : *v.nearEnemies) {
            if (Square(e.x + e.vx * t - x) + Square(e.y + e.vy * t - y) < kEnemyMargin * kEnemyMargin) {
                out.nearAt = t;
                return;
            }
        }
    }
}

// The credit items as a plan follows them: falling on, taken or lost.
struct FallingItems {
    int count = 0;
    double y[kItemCapacity];
    bool gone[kItemCapacity];
};

// Takes the items within reach of the player at (x, y), as the game's pick-up test
// does; how many.
int TakeItems(const View& v, FallingItems& items, int x, int y) {
    int taken = 0;
    for (int i = 0; i < items.count; i++) {
        if (items.gone[i]) {
            continue;
        }
        const int ix = static_cast<int>((*v.items)[i].x);
        const int iy = static_cast<int>(items.y[i]);
        if ((ix - x) * (ix - x) + (iy - y) * (iy - y) < kItemPlayerRadiusSquared) {
            items.gone[i] = true;
            taken += 1;
        }
    }
    return taken;
}

// One pass of falling, as the game moves them.
void FallItems(FallingItems& items) {
    for (int i = 0; i < items.count; i++) {
        items.y[i] += kItemFallSpeed;
        if (items.y[i] > kItemLostBelow) {
            items.gone[i] = true;
        }
    }
}

// Follows a plan: `dx`, `dy` held for `hold` passes, then standing still. Items are
// followed for `itemPasses` passes (fewer when no pick-up can spoil the count).
PlanOutcome FollowPlan(AutoplayMode mode, const View& v, int dx, int dy, int hold, int itemPasses) {
    PlanOutcome out;
    int x = v.px;
    int y = v.py;
    int count = v.credits;
    FallingItems items;
    items.count = static_cast<int>(v.items->size());
    for (int i = 0; i < items.count; i++) {
        items.y[i] = (*v.items)[i].y;
        items.gone[i] = false;
    }
    int standUntil = itemPasses;
    for (int t = 1; t <= standUntil; t++) {
        const bool stunned = out.hitAt != 0;
        if (!stunned && t <= hold) {
            StepPlayerInField(x, y, dx, dy);
        }
        if (stunned && itemPasses <= kBulletPasses) {
            break;  // it stands still from here on and no item can matter
        }
        if (!stunned && t <= kBulletPasses) {
            WatchDanger(v, t, x, y, out);
            if (out.hitAt != 0 && itemPasses > kBulletPasses) {
                standUntil = std::max(standUntil, t + kStunPasses);
            }
        }
        const int taken = TakeItems(v, items, x, y);
        if (taken > 0) {
            const Take judged = JudgeTake(mode, count, taken);
            if (judged == Take::Ruin) {
                out.ruinAt = t;
                break;
            }
            if (judged == Take::Goal) {
                out.goalAt = t;
                break;
            }
            count += taken;
            if (t <= kBulletPasses) {
                out.taken += taken;
            }
        }
        FallItems(items);
    }
    out.endX = x;
    out.endY = y;
    return out;
}

double PlanCost(const PlanOutcome& o, int gx, int gy, double goalWeight) {
    double cost = goalWeight * std::sqrt(Square(o.endX - gx) + Square(o.endY - gy));
    if (o.ruinAt != 0) {
        cost += 1e9 + 1e6 * (kItemPasses + kStunPasses - o.ruinAt);
    }
    if (o.goalAt != 0) {
        cost -= 1e8 + 1e3 * (kItemPasses - o.goalAt);
    }
    if (o.hitAt != 0) {
        cost += 1e6 + 1e3 * (kBulletPasses - o.hitAt);
    } else if (o.nearAt != 0) {
        cost += 1e4 + 1e2 * (kBulletPasses - o.nearAt);
    }
    cost -= 3e3 * o.taken;
    return cost;
}

}  // namespace

Take JudgeTake(AutoplayMode mode, int count, int taken) {
    const int after = count + taken;
    switch (mode) {
    case AutoplayMode::Clear:
        return after > kCreditsToClear ? Take::Ruin : after == kCreditsToClear ? Take::Goal : Take::Good;
    case AutoplayMode::Overshoot:
        if (count > kCreditsToClear) {
            return Take::Good;
        }
        return after == kCreditsToClear ? Take::Ruin : after > kCreditsToClear ? Take::Goal : Take::Good;
    case AutoplayMode::Timeout:
    case AutoplayMode::Random: return after >= kCreditsToClear ? Take::Ruin : Take::Good;
    }
    return Take::Good;
}

Move ChooseMove(AutoplayMode mode, const View& v, const Goal& goal) {
    static const int kHolds[] = {1, 3, 8, kBulletPasses};
    Move best{0, 0};
    // In the tight steps of the overshoot pair the goal counts more than near misses.
    const double goalWeight = goal.urgent ? 2000.0 : 1.0;
    // Items are followed far only while taking them could spoil or settle the count.
    const int itemCount = static_cast<int>(v.items->size());
    const bool countAtStake =
        (mode == AutoplayMode::Overshoot && v.credits <= kCreditsToClear)
            ? v.credits + itemCount >= kCreditsToClear
            : mode != AutoplayMode::Overshoot && v.credits + itemCount >= kCreditsToClear;
    const int itemPasses = countAtStake ? kItemPasses : kBulletPasses;
    if (v.bullets->empty() && !countAtStake && itemCount == 0) {
        // Nothing to dodge or to mind: straight for the goal.
        return Move{Sign(goal.x - v.px), Sign(goal.y - v.py)};
    }
    double bestCost = PlanCost(FollowPlan(mode, v, 0, 0, 0, itemPasses), goal.x, goal.y, goalWeight);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            for (const int hold : kHolds) {
                const double cost =
                    PlanCost(FollowPlan(mode, v, dx, dy, hold, itemPasses), goal.x, goal.y, goalWeight);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = Move{dx, dy};
                }
            }
        }
    }
    return best;
}
