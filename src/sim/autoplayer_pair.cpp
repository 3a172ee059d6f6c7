#include "sim/autoplayer_pair.h"

#include <algorithm>
#include <cmath>

#include "play/collisions.h"
#include "play/credit_items.h"
#include "play/player_shots.h"
#include "sim/autoplayer_double_take.h"

// The overshoot run at 47 works on a pair of enemies that came in together, one
// hovering straight above the other: it wounds the lower one until one more pencil
// kills it, kills the upper one once it drifts off sideways, and times the lower
// one's last pencil so that it dies as the first item falls past it. The two items
// then fall side by side, and it walks to a spot from which one step takes both.

namespace {

const SeenMover* FindEnemy(const View& v, int slot) {
    for (const SeenMover& e : *v.enemies) {
        if (e.slot == slot) {
            return &e;
        }
    }
    return nullptr;
}

bool Hovering(const SeenMover& e) {
    return std::abs(e.vx) < 0.05 && std::abs(e.vy) < 0.05;
}

// Shots an enemy takes: 6, or 11 when it has taken 6 and lives on, and so on.
int ShotsToKill(int hits) {
    return hits < 6 ? 6 : hits < 11 ? 11 : hits < 16 ? 16 : hits + 1;
}

// Player shots on their way to an enemy: in its column and below it.
int ShotsFlyingAt(const View& v, const SeenMover& e) {
    int count = 0;
    for (const SeenMover& s : *v.shots) {
        if (std::abs(static_cast<int>(s.x) - e.x) < kShotEnemyRadius && s.y > e.y) {
            count += 1;
        }
    }
    return count;
}

// The column below `aim` from which shots hit it and pass `avoid` by, or -1: the one
// nearest its centre, or with `nearPlayer` the one nearest the player.
int ShotColumn(int px, const SeenMover& aim, const SeenMover* avoid, bool nearPlayer = false) {
    int best = -1;
    double bestCost = 1e9;
    for (int x = kLeftmostX; x <= kRightmostX; x += kPlayerStep) {
        const double off = std::abs(x - aim.x);
        if (off > (nearPlayer ? 14.0 : 17.0) ||
            (avoid != nullptr && std::abs(x - avoid->x) < kShotEnemyRadius)) {
            continue;
        }
        const double cost = nearPlayer ? 0.3 * off + std::abs(x - px) : off + 0.01 * std::abs(x - px);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

double PairWidth(double dx) {
    return std::sqrt(std::max(0.0, kItemPlayerRadiusSquared - Square(kItemPlayerRadius - dx)));
}

// Passes until a shot fired `delay` passes from now at (x, y) hits a moving enemy,
// or -1 when it passes by.
int ShotFlightTo(int x, int y, const SeenMover& e, int delay) {
    for (int k = 1; k <= 30; k++) {
        const int sy = y - static_cast<int>(kShotRise) * k;
        if (sy < kShotTopLimit) {
            return -1;
        }
        const double ex = e.x + e.vx * (delay + 1 + k);
        const double ey = e.y + e.vy * (delay + 1 + k);
        if (Square(x - ex) + Square(sy - ey) < kShotEnemyRadiusSquared) {
            return k;
        }
    }
    return -1;
}

bool InField(const SeenMover& e) {
    return e.x > 0.0 && e.x < GetFieldWidth() && e.y > 10.0 && e.y < GetFieldHeight();
}

// A hovering enemy with another one hovering straight above it: a pair that came in
// together. The upper one drifts off sideways 120 or 200 passes after it came (200
// when it is still there after 120), and 40 passes later the lower one rises away.
// There must be time to wound the lower one before the upper one drifts.
void ChoosePair(PairWork& w, const Sight& sight, const View& v) {
    double bestCost = 1e9;
    for (const SeenMover& late : *v.enemies) {
        if (!InField(late) || late.y > v.py - 80 || !Hovering(late)) {
            continue;
        }
        for (const SeenMover& early : *v.enemies) {
            if (early.slot == late.slot || !Hovering(early) || std::abs(early.x - late.x) > 2.0 ||
                early.y > late.y - 60.0) {
                continue;
            }
            const long long age = sight.pass - sight.enemies[early.slot].firstPass;
            const long long drift = age < 120 ? 120 : 200;
            const int hits = sight.enemies[late.slot].hits;
            const double wounding = 6.0 * (ShotsToKill(hits) - 1 - hits) + 8.0;
            const double travel = std::abs(late.x - v.px) / kPlayerStep;
            const double cost = age + travel + wounding;
            if (cost > drift || cost >= bestCost) {
                continue;
            }
            bestCost = cost;
            w.early = early.slot;
            w.late = late.slot;
        }
    }
    if (bestCost < 1e9) {
        w.step = PairStep::WoundLate;
    }
}

// The item an enemy left: where it died, fallen since.
const SeenMover* FindDroppedItem(const Sight& sight, const View& v, int slot) {
    const SeenObject& seen = sight.enemies[slot];
    const SeenMover* best = nullptr;
    for (const SeenMover& item : *v.items) {
        if (std::abs(item.x - seen.x) < 1.5 && item.y >= seen.y - 4.0 &&
            (best == nullptr || item.y < best->y)) {
            best = &item;
        }
    }
    return best;
}

// The column nearest the player from which shots hit `aim` (flying on meanwhile)
// and pass `avoid` by, or -1.
int LeadColumn(const View& v, const SeenMover& aim, const SeenMover* avoid, bool nearPlayer = false) {
    const double flight = (v.py - aim.y) / kShotRise + 4.0;
    const SeenMover ahead{aim.slot, aim.x + aim.vx * flight, aim.y, 0.0, 0.0};
    const SeenMover* away = avoid;
    SeenMover avoidAhead{};
    if (avoid != nullptr) {
        avoidAhead = SeenMover{avoid->slot, avoid->x + avoid->vx * flight, avoid->y, 0.0, 0.0};
        away = &avoidAhead;
    }
    return ShotColumn(v.px, ahead, away, nearPlayer);
}

// Shoots the lower enemy until one more shot kills it; true when that settles the pass.
bool WoundLower(PairWork& w, const Sight& sight, const View& v, const SeenMover& late, const SeenMover* early,
                Goal& goal) {
    if (early == nullptr) {
        w.step = PairStep::None;
        return true;
    }
    const int hits = sight.enemies[late.slot].hits;
    if (hits + ShotsFlyingAt(v, late) < ShotsToKill(hits) - 1) {
        goal.x = LeadColumn(v, late, nullptr);
        goal.fire = goal.x >= 0 && std::abs(goal.x - v.px) <= kPlayerStep;
        goal.x = goal.x < 0 ? v.px : goal.x;
        return true;
    }
    w.step = PairStep::KillEarly;
    return false;
}

// Kills the upper enemy from a column that misses the lower one; true when that
// settles the pass.
bool KillUpper(PairWork& w, const Sight& sight, const View& v, const SeenMover& late, const SeenMover* early,
               Goal& goal) {
    if (early == nullptr) {
        w.step = PairStep::None;  // gone before its last shot
        return true;
    }
    const int hits = sight.enemies[early->slot].hits;
    if (hits + ShotsFlyingAt(v, *early) < ShotsToKill(hits)) {
        // Still straight above the lower one: wait below them for it to drift off.
        const int column = LeadColumn(v, *early, &late, true);
        goal.x = column >= 0 ? column : ShotColumn(v.px, late, nullptr);
        // Z goes down on the way there: the first shot leaves five passes later,
        // by when the player is past the lower enemy's reach.
        const bool onTheWay = (goal.x - late.x) * (v.px - late.x) > 0.0 && std::abs(v.px - late.x) >= 9.0;
        goal.fire = column >= 0 && onTheWay;
        goal.urgent = true;
        return true;
    }
    w.step = PairStep::FinishLate;
    return false;
}

// Where the upper enemy's item is, or will be when its last shot hits: `itemAge` is
// the passes it will have fallen by the pass the lower one dies in, less 6 + flight.
// False when there is no such item (the pair is then given up).
bool FindFirstItem(PairWork& w, const Sight& sight, const View& v, const SeenMover* early, double& itemX,
                   double& itemY, int& itemAge) {
    if (early != nullptr) {
        int arrival = -1;
        for (const SeenMover& s : *v.shots) {
            if (std::abs(static_cast<int>(s.x) - early->x) >= kShotEnemyRadius || s.y <= early->y) {
                continue;
            }
            const int k = ShotFlightTo(static_cast<int>(s.x), static_cast<int>(s.y), *early, -1);
            if (k > 0 && (arrival < 0 || k < arrival)) {
                arrival = k;
            }
        }
        if (arrival < 0) {
            w.step = PairStep::None;  // it lived through its last shot: it takes more
            return false;
        }
        itemX = early->x + early->vx * arrival;
        itemY = early->y + early->vy * arrival;
        itemAge = -arrival;
        return true;
    }
    const SeenMover* item = FindDroppedItem(sight, v, w.early);
    if (item == nullptr) {
        w.step = PairStep::None;
        return false;
    }
    itemX = item->x;
    itemY = item->y;
    itemAge = -1;
    return true;
}

// The upper enemy's last shot is on its way or has hit: the lower one dies as the
// upper one's item comes level with it.
void FinishLower(PairWork& w, const Sight& sight, const View& v, bool shotHeld, const SeenMover& late,
                 const SeenMover* early, Goal& goal) {
    double itemX = 0.0;
    double itemY = 0.0;
    int itemAge = 0;
    if (!FindFirstItem(w, sight, v, early, itemX, itemY, itemAge)) {
        return;
    }
    goal.x = LeadColumn(v, late, nullptr);
    goal.x = goal.x < 0 ? v.px : goal.x;
    const int hits = sight.enemies[late.slot].hits;
    if (hits + ShotsFlyingAt(v, late) >= ShotsToKill(hits)) {
        return;  // the last shot is on its way
    }
    if (w.finishing && shotHeld) {
        goal.fire = true;  // counting up to the last shot
        return;
    }
    w.finishing = false;
    goal.urgent = true;
    if (shotHeld) {
        return;  // a pass with Z up restarts the count of held passes
    }
    const int flight = ShotFlightTo(v.px, v.py, late, 5);
    if (flight < 0 || std::abs(v.px - goal.x) > kPlayerStep) {
        return;
    }
    const double dx = std::abs(itemX - (late.x + late.vx * (6 + flight)));
    const double dy = itemY + kItemFallSpeed * (6 + flight + itemAge) - (late.y + late.vy * (6 + flight));
    if (dy > PairWidth(dx) - 6.0 || dx > 50.0) {
        w.step = PairStep::None;  // too late: the item has fallen past
        return;
    }
    goal.fire = dy >= -0.8;
    w.finishing = goal.fire;
}

}  // namespace

void ChoosePairGoal(PairWork& w, const Sight& sight, const View& v, bool shotHeld, Goal& goal) {
    goal.fire = false;
    DoubleTake take{};
    if (FindDoubleTake(v, take)) {
        goal.x = take.x;
        goal.y = take.y;
        goal.forced = true;
        goal.forcedDx = take.firstDx;
        goal.forcedDy = take.firstDy;
        return;
    }
    const SeenMover* late = FindEnemy(v, w.late);
    if (late == nullptr || !InField(*late)) {
        w.step = PairStep::None;
    }
    if (w.step == PairStep::None) {
        ChoosePair(w, sight, v);
        late = FindEnemy(v, w.late);
        if (w.step == PairStep::None) {
            return;
        }
    }
    const SeenMover* early = FindEnemy(v, w.early);
    if (w.step == PairStep::WoundLate && WoundLower(w, sight, v, *late, early, goal)) {
        return;
    }
    if (w.step == PairStep::KillEarly && KillUpper(w, sight, v, *late, early, goal)) {
        return;
    }
    FinishLower(w, sight, v, shotHeld, *late, early, goal);
}
