#include "sim/autoplayer_goals.h"

#include <cmath>

#include "play/credit_items.h"
#include "play/player_shots.h"
#include "play/term_clock.h"

namespace {

// Where it waits for enemies: eleven steps below the start.
constexpr int kHomeY = kPlayerStartY + 11 * kPlayerStep;
constexpr int kMeetItemTopY = 240;     // it goes no higher than this to meet an item
constexpr double kLastCatchY = 424.0;  // an item lower than this is out of the player's reach
constexpr double kFetchSlack = 120;    // passes to spare at which it goes for an item

int ClampInt(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

bool Isolated(const View& v, const SeenMover& item) {
    for (const SeenMover& other : *v.items) {
        if (other.slot != item.slot && Square(other.x - item.x) + Square(other.y - item.y) < 64.0 * 64.0) {
            return false;
        }
    }
    return true;
}

// The credit item to fetch now, or -1: the one whose time runs out first, once it
// runs short. Until then the player shoots on; an item in its column falls to it.
int ChooseItem(AutoplayMode mode, const View& v) {
    const bool oneAtATime = (mode == AutoplayMode::Clear && v.credits == kCreditsToClear - 1) ||
                            (mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 2);
    if (mode == AutoplayMode::Timeout ||
        (mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 1)) {
        return -1;
    }
    int best = -1;
    double bestSlack = kFetchSlack;
    for (int i = 0; i < static_cast<int>(v.items->size()); i++) {
        const SeenMover& item = (*v.items)[i];
        const double travel = std::abs(item.x - v.px) / kPlayerStep;
        const double slack = (kLastCatchY - item.y) / kItemFallSpeed - travel;
        if (slack < 0.0 || (oneAtATime && !Isolated(v, item))) {
            continue;
        }
        if (slack < bestSlack) {
            bestSlack = slack;
            best = i;
        }
    }
    return best;
}

// The enemy to shoot at: the one hit most often so far, then the nearest; rising
// enemies are about to leave.
int ChooseTarget(Aims& aims, const Sight& s, const View& v) {
    int best = -1;
    double bestScore = -1e9;
    for (const SeenMover& e : *v.enemies) {
        if (e.y < 0.0 || e.y > v.py - 70 || e.x < 6.0 || e.x > GetFieldWidth() + 15.0) {
            continue;
        }
        double score = 30.0 * s.enemies[e.slot].hits - 0.5 * std::abs(e.x - v.px);
        if (e.slot == aims.target) {
            score += 60.0;
        }
        if (e.vy < -0.5) {
            score -= 80.0;
        }
        if (score > bestScore) {
            bestScore = score;
            best = e.slot;
        }
    }
    aims.target = best;
    return best;
}

}  // namespace

Goal ChooseGoal(Aims& aims, AutoplayMode mode, const Sight& s, const View& v, bool shotHeld) {
    Goal goal;
    goal.x = v.px;
    goal.y = kHomeY;
    goal.fire = mode != AutoplayMode::Timeout;
    if (mode == AutoplayMode::Timeout) {
        goal.x = kPlayerStartX;
        return goal;
    }
    if (mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 1) {
        ChoosePairGoal(aims.pair, s, v, shotHeld, goal);
        return goal;
    }
    const int item = ChooseItem(mode, v);
    if (item >= 0) {
        const SeenMover& it = (*v.items)[item];
        goal.x = static_cast<int>(it.x);
        goal.y = ClampInt(static_cast<int>(it.y) + 27, kMeetItemTopY, kBottommostY);
        return goal;
    }
    const int target = ChooseTarget(aims, s, v);
    for (const SeenMover& e : *v.enemies) {
        if (e.slot == target) {
            const double flight = (v.py - e.y) / kShotRise + 3.0;
            goal.x = ClampInt(static_cast<int>(e.x + e.vx * flight), kLeftmostX, kRightmostX);
        }
    }
    return goal;
}
