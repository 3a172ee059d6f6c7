#include "sim/autoplayer.h"

#include <algorithm>
#include <cmath>

#include "app/program.h"
#include "platform/key_codes.h"
#include "play/play_field.h"

// How it plays. In the play scene it holds Z (the timeout run excepted) and steers:
// every pass it tries a few short plans (hold one of the nine directions for 1, 3, 8
// or 20 passes, then stand), follows each through the coming passes with the
// bullets, enemies and credit items flying on in straight lines, and takes the
// first step of the plan that is safest and ends nearest its goal. A plan is ruinous
// when it picks up credits that spoil the count (two at once at 47 in a clearing
// run, any single one at 47 in an overshoot run), and bad when a bullet touches the
// player (who then stands stunned while the items fall on). The goal is the credit
// item whose time to be caught runs short, or else the spot below the enemy it has
// hit most often.
//
// An overshoot run at 47 works on a pair of enemies that came in together, one
// hovering straight above the other: it wounds the lower one until one more pencil
// kills it, kills the upper one once it drifts off sideways, and times the lower
// one's last pencil so that it dies as the first item falls past it. The two items
// then fall side by side, and it walks to a spot from which one step takes both.

namespace {

constexpr int kStep = 3;            // the player's step per pass
constexpr int kHomeY = 369;         // where it waits for enemies: start 336 plus 11 steps
constexpr int kMeetItemTopY = 240;  // it goes no higher than this to meet an item
constexpr int kBulletPasses = 20;   // passes it looks ahead for bullets and enemies
constexpr int kItemPasses = 90;     // passes it looks ahead for credit items
constexpr int kStunPasses = 61;     // passes a stunned player stands still
constexpr double kBulletReach2 = 27.0 * 27.0;
constexpr double kBulletMargin2 = 34.0 * 34.0;
constexpr double kEnemyMargin2 = 48.0 * 48.0;
constexpr int kItemReach2 = 30 * 30;
constexpr double kItemFall = 1.6;
constexpr double kItemLostBelow = 450.0;
constexpr double kShotSpeed = 20.0;
constexpr int kShotReach2 = 22 * 22;
constexpr int kCreditsToClear = 48;
constexpr int kMaxItems = 30;
constexpr double kLastCatchY = 424.0;  // an item lower than this is out of the player's reach
constexpr double kFetchSlack = 120;    // passes to spare at which it goes for an item

// What taking some credits at once does to the run.
enum class Take { Ruin, Good, Goal };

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

// One step of the player, with the game's push-back at the field's edges.
void StepPlayer(int& x, int& y, int dx, int dy) {
    if (dy < 0) {
        y -= kStep;
    }
    if (dy > 0) {
        y += kStep;
    }
    if (dx > 0) {
        x += kStep;
    }
    if (dx < 0) {
        x -= kStep;
    }
    if (x >= GetFieldWidth()) {
        x -= kStep;
    }
    if (x <= GetFieldLeft()) {
        x += kStep;
    }
    if (y >= GetFieldHeight()) {
        y -= kStep;
    }
    if (y <= GetFieldTop()) {
        y += kStep;
    }
}

double Square(double v) {
    return v * v;
}

int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

int ClampInt(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

// What the player sees of the play scene in this pass.
struct View {
    int px;
    int py;
    int credits;
    const std::vector<SeenMover>* enemies;
    const std::vector<SeenMover>* bullets;
    const std::vector<SeenMover>* items;
    const std::vector<SeenMover>* shots;
    const std::vector<SeenMover>* nearEnemies;  // those that could come near the player soon
    const std::vector<SeenMover>* nearBullets;
};

// --- looking -------------------------------------------------------------------

void LookAtEnemies(Autoplayer& a, const Program& p) {
    a.seenEnemies.clear();
    for (int i = 0; i < kEnemyCapacity; i++) {
        const Enemy& e = p.play.enemies.EnemyPool[i];
        if (e.active != 1) {
            continue;
        }
        SeenObject& seen = a.enemies[i];
        double vx = 0.0;
        double vy = 0.0;
        // Enemies fly at most about 9 pixels a pass: a longer jump is a new enemy in the slot.
        if (seen.pass == a.pass - 1 && Square(e.x - seen.x) + Square(e.y - seen.y) < 12.0 * 12.0) {
            vx = e.x - seen.x;
            vy = e.y - seen.y;
        } else {
            seen.hits = 0;
            seen.firstPass = a.pass;
        }
        seen.pass = a.pass;
        seen.x = e.x;
        seen.y = e.y;
        a.seenEnemies.push_back(SeenMover{i, e.x, e.y, vx, vy});
    }
}

// A shot that was flying and is gone although it had not reached the top hit the
// enemies around the spot it moved to.
void LookAtShots(Autoplayer& a, const Program& p) {
    a.seenShots.clear();
    for (int s = 0; s < kShotCapacity; s++) {
        const PlayerShot& shot = p.play.shots.PlayerShotPool[s];
        SeenObject& seen = a.shots[s];
        const bool wasFlying = seen.pass == a.pass - 1;
        const bool sameShot = shot.active == 1 && wasFlying && shot.y < seen.y;
        if (wasFlying && !sameShot && shot.active != 1) {
            const double y = seen.y - kShotSpeed;
            if (y >= -7.0) {
                const int sx = static_cast<int>(seen.x);
                const int sy = static_cast<int>(y);
                for (const SeenMover& e : a.seenEnemies) {
                    if (Square(sx - e.x) + Square(sy - e.y) < kShotReach2) {
                        a.enemies[e.slot].hits += 1;
                    }
                }
            }
        }
        if (shot.active == 1) {
            seen.pass = a.pass;
            seen.x = shot.x;
            seen.y = shot.y;
            a.seenShots.push_back(SeenMover{s, shot.x, shot.y, 0.0, -kShotSpeed});
        } else {
            seen.pass = -1;
        }
    }
}

// Bullets fly straight: the displacement since the last pass is the one of the next.
// A bullet seen for the first time was made at its enemy's centre and has moved once.
void LookAtBullets(Autoplayer& a, const Program& p, int px, int py) {
    a.seenBullets.clear();
    for (int g = 0; g < kShotGroupCapacity; g++) {
        const ShotGroup& group = p.play.groups.ShotGroupPool[g];
        if (group.state == GroupFree) {
            a.groupTop[g] = -1;  // a free group has no bullet in flight
            continue;
        }
        // A new bullet takes the lowest free number: past the highest one seen so far,
        // new bullets can only follow each other.
        for (int b = 0; b < kBulletsPerGroup && (b <= a.groupTop[g] || group.bullets[b].active == 1); b++) {
            const Bullet& bullet = group.bullets[b];
            SeenObject& seen = a.bullets[g * kBulletsPerGroup + b];
            if (bullet.active != 1) {
                continue;
            }
            a.groupTop[g] = std::max(a.groupTop[g], b);
            double vx = 0.0;
            double vy = 0.0;
            bool known = false;
            if (seen.pass == a.pass - 1) {
                vx = bullet.x - seen.x;
                vy = bullet.y - seen.y;
                known = vx * vx + vy * vy < 10.0 * 10.0;
            }
            if (!known) {
                double best = 10.0 * 10.0;
                for (const SeenMover& e : a.seenEnemies) {
                    const double d = Square(bullet.x - e.x) + Square(bullet.y - e.y);
                    if (d < best) {
                        best = d;
                        vx = bullet.x - e.x;
                        vy = bullet.y - e.y;
                        known = true;
                    }
                }
            }
            if (!known) {
                // No telling where it came from: take it as aimed at the player.
                const double dx = px - bullet.x;
                const double dy = py - bullet.y;
                const double length = std::sqrt(dx * dx + dy * dy);
                vx = length > 0.0 ? 3.0 * dx / length : 0.0;
                vy = length > 0.0 ? 3.0 * dy / length : 3.0;
            }
            seen.pass = a.pass;
            seen.x = bullet.x;
            seen.y = bullet.y;
            // Only bullets that could come near the player within the look-ahead matter.
            const double reach = 34.0 + kBulletPasses * (std::sqrt(vx * vx + vy * vy) + 4.25);
            if (Square(bullet.x - px) + Square(bullet.y - py) < reach * reach) {
                a.seenBullets.push_back(SeenMover{g * kBulletsPerGroup + b, bullet.x, bullet.y, vx, vy});
            }
        }
    }
}

void LookAtItems(Autoplayer& a, const Program& p) {
    a.seenItems.clear();
    for (int i = 0; i < kItemCapacity; i++) {
        const CreditItem& item = p.play.items.CreditItemPool[i];
        if (item.active == 1) {
            a.seenItems.push_back(SeenMover{i, item.x, item.y, 0.0, kItemFall});
        }
    }
}

// --- plans -----------------------------------------------------------------------

struct PlanOutcome {
    int ruinAt = 0;  // pass of a ruinous pick-up, 0 for none
    int goalAt = 0;  // pass in which the count reaches what the run wants
    int hitAt = 0;   // pass in which a bullet touches the player
    int nearAt = 0;  // pass in which a bullet or an enemy comes close
    int taken = 0;   // credits taken without harm within the bullet look-ahead
    int endX = 0;
    int endY = 0;
};

// Follows a plan: `dx`, `dy` held for `hold` passes, then standing still. Items are
// followed for `itemPasses` passes (fewer when no pick-up can spoil the count).
PlanOutcome FollowPlan(const Autoplayer& a, const View& v, int dx, int dy, int hold, int itemPasses) {
    PlanOutcome out;
    int x = v.px;
    int y = v.py;
    int count = v.credits;
    double itemY[kMaxItems];
    bool itemGone[kMaxItems];
    const int itemCount = static_cast<int>(v.items->size());
    for (int i = 0; i < itemCount; i++) {
        itemY[i] = (*v.items)[i].y;
        itemGone[i] = false;
    }
    int standUntil = itemPasses;
    for (int t = 1; t <= standUntil; t++) {
        const bool stunned = out.hitAt != 0;
        if (!stunned && t <= hold) {
            StepPlayer(x, y, dx, dy);
        }
        if (stunned && itemPasses <= kBulletPasses) {
            break;  // it stands still from here on and no item can matter
        }
        if (!stunned && t <= kBulletPasses) {
            for (const SeenMover& b : *v.nearBullets) {
                const double d = Square(b.x + b.vx * t - x) + Square(b.y + b.vy * t - y);
                if (d < kBulletReach2) {
                    out.hitAt = t;
                    if (itemPasses > kBulletPasses) {
                        standUntil = std::max(standUntil, t + kStunPasses);
                    }
                    break;
                }
                if (d < kBulletMargin2 && out.nearAt == 0) {
                    out.nearAt = t;
                }
            }
            if (out.nearAt == 0) {
                for (const SeenMover& e : *v.nearEnemies) {
                    if (Square(e.x + e.vx * t - x) + Square(e.y + e.vy * t - y) < kEnemyMargin2) {
                        out.nearAt = t;
                        break;
                    }
                }
            }
        }
        int taken = 0;
        for (int i = 0; i < itemCount; i++) {
            if (itemGone[i]) {
                continue;
            }
            const int ix = static_cast<int>((*v.items)[i].x);
            const int iy = static_cast<int>(itemY[i]);
            if ((ix - x) * (ix - x) + (iy - y) * (iy - y) < kItemReach2) {
                itemGone[i] = true;
                taken += 1;
            }
        }
        if (taken > 0) {
            const Take judged = JudgeTake(a.mode, count, taken);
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
        for (int i = 0; i < itemCount; i++) {
            itemY[i] += kItemFall;
            if (itemY[i] > kItemLostBelow) {
                itemGone[i] = true;
            }
        }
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

struct Move {
    int dx;
    int dy;
};

Move ChooseMove(const Autoplayer& a, const View& v, int gx, int gy) {
    static const int kHolds[] = {1, 3, 8, kBulletPasses};
    Move best{0, 0};
    // In the tight steps of the overshoot pair the goal counts more than near misses.
    const double goalWeight = a.urgent ? 2000.0 : 1.0;
    // Items are followed far only while taking them could spoil or settle the count.
    const int itemCount = static_cast<int>(v.items->size());
    const bool countAtStake =
        (a.mode == AutoplayMode::Overshoot && v.credits <= kCreditsToClear)
            ? v.credits + itemCount >= kCreditsToClear
            : a.mode != AutoplayMode::Overshoot && v.credits + itemCount >= kCreditsToClear;
    const int itemPasses = countAtStake ? kItemPasses : kBulletPasses;
    if (v.bullets->empty() && !countAtStake && itemCount == 0) {
        // Nothing to dodge or to mind: straight for the goal.
        return Move{Sign(gx - v.px), Sign(gy - v.py)};
    }
    double bestCost = PlanCost(FollowPlan(a, v, 0, 0, 0, itemPasses), gx, gy, goalWeight);
    for (int dy = -1; dy <= 1; dy++) {
        for (int dx = -1; dx <= 1; dx++) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            for (const int hold : kHolds) {
                const double cost = PlanCost(FollowPlan(a, v, dx, dy, hold, itemPasses), gx, gy, goalWeight);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = Move{dx, dy};
                }
            }
        }
    }
    return best;
}

// --- goals -----------------------------------------------------------------------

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
int ChooseItem(const Autoplayer& a, const View& v) {
    const bool oneAtATime = (a.mode == AutoplayMode::Clear && v.credits == kCreditsToClear - 1) ||
                            (a.mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 2);
    if (a.mode == AutoplayMode::Timeout ||
        (a.mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 1)) {
        return -1;
    }
    int best = -1;
    double bestSlack = kFetchSlack;
    for (int i = 0; i < static_cast<int>(v.items->size()); i++) {
        const SeenMover& item = (*v.items)[i];
        const double travel = std::abs(item.x - v.px) / kStep;
        const double slack = (kLastCatchY - item.y) / kItemFall - travel;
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

// Overshoot at 47: a way to take two falling items in the same pass. The player
// walks to (x, y) along a path that keeps out of every item's reach, waits there,
// and in pass `at` (1 = the coming pass) takes the step (dx, dy) that brings it
// within reach of both at once. `firstDx`, `firstDy` is the step to take now.
struct DoubleTake {
    int at;
    int x;
    int y;
    int dx;
    int dy;
    int firstDx;
    int firstDy;
};

constexpr int kDoublePasses = 160;

bool Reaches(int ix, int iy, int x, int y) {
    return (ix - x) * (ix - x) + (iy - y) * (iy - y) < kItemReach2;
}

// Where each item stands at the pick-up test of pass t (index t - 1), added up as the game does.
struct ItemPaths {
    int n = 0;
    int x[kMaxItems];
    int y[kMaxItems][kDoublePasses];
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
            StepPlayer(x, y, dx, dy);
            ok = OutOfReach(paths, t, x, y);
        }
        if (ok && x == tx && y == ty) {
            return true;
        }
    }
    return false;
}

bool FindDoubleTake(const View& v, DoubleTake& best) {
    static ItemPaths paths;
    const std::vector<SeenMover>& items = *v.items;
    paths.n = static_cast<int>(items.size());
    for (int i = 0; i < paths.n; i++) {
        paths.x[i] = static_cast<int>(items[i].x);
        double y = items[i].y;
        for (int t = 0; t < kDoublePasses; t++) {
            paths.y[i][t] = static_cast<int>(y);
            y += kItemFall;
        }
    }
    bool found = false;
    for (int t = 1; t < kDoublePasses && !found; t++) {
        for (int i = 0; i < paths.n && !found; i++) {
            for (int j = i + 1; j < paths.n && !found; j++) {
                const int xi = paths.x[i];
                const int xj = paths.x[j];
                const int yi = paths.y[i][t - 1];
                const int yj = paths.y[j][t - 1];
                if (std::abs(xi - xj) > 58 || std::abs(yi - yj) > 58) {
                    continue;
                }
                const int lowX = std::max(xi, xj) - 29;
                const int lowY = std::max(yi, yj) - 29;
                for (int qx = lowX + ((3 - lowX % 3) % 3); qx <= std::min(xi, xj) + 29 && !found;
                     qx += kStep) {
                    for (int qy = lowY + ((3 - lowY % 3) % 3); qy <= std::min(yi, yj) + 29 && !found;
                         qy += kStep) {
                        if (qx < 24 || qx > 372 || qy < 24 || qy > 399 || !Reaches(xi, yi, qx, qy) ||
                            !Reaches(xj, yj, qx, qy)) {
                            continue;
                        }
                        bool others = false;
                        for (int k = 0; k < paths.n; k++) {
                            others = others ||
                                     (k != i && k != j && Reaches(paths.x[k], paths.y[k][t - 1], qx, qy));
                        }
                        if (others) {
                            continue;
                        }
                        for (int m = 0; m < 9 && !found; m++) {
                            const int dx = m % 3 - 1;
                            const int dy = m / 3 - 1;
                            const int px = qx - dx * kStep;
                            const int py = qy - dy * kStep;
                            int sx = px;
                            int sy = py;
                            StepPlayer(sx, sy, dx, dy);
                            if (sx != qx || sy != qy || (t > 1 && !OutOfReach(paths, t - 1, px, py))) {
                                continue;
                            }
                            int firstDx = dx;
                            int firstDy = dy;
                            if (t == 1 ? (px == v.px && py == v.py)
                                       : WalkThere(v, paths, px, py, t, firstDx, firstDy)) {
                                best = DoubleTake{t, px, py, dx, dy, firstDx, firstDy};
                                found = true;
                            }
                        }
                    }
                }
            }
        }
    }
    return found;
}

// The enemy to shoot at: the one hit most often so far, then the nearest; rising
// enemies are about to leave.
int ChooseTarget(Autoplayer& a, const View& v) {
    int best = -1;
    double bestScore = -1e9;
    for (const SeenMover& e : *v.enemies) {
        if (e.y < 0.0 || e.y > v.py - 70 || e.x < 6.0 || e.x > GetFieldWidth() + 15.0) {
            continue;
        }
        double score = 30.0 * a.enemies[e.slot].hits - 0.5 * std::abs(e.x - v.px);
        if (e.slot == a.target) {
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
    a.target = best;
    return best;
}

// --- the overshoot pair ---------------------------------------------------------------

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
        if (std::abs(static_cast<int>(s.x) - e.x) < 22.0 && s.y > e.y) {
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
    for (int x = 24; x <= 372; x += kStep) {
        const double off = std::abs(x - aim.x);
        if (off > (nearPlayer ? 14.0 : 17.0) || (avoid != nullptr && std::abs(x - avoid->x) < 22.0)) {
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
    return std::sqrt(std::max(0.0, 900.0 - Square(30.0 - dx)));
}

// Passes until a shot fired `delay` passes from now at (x, y) hits a moving enemy,
// or -1 when it passes by.
int ShotFlightTo(int x, int y, const SeenMover& e, int delay) {
    for (int k = 1; k <= 30; k++) {
        const int sy = y - static_cast<int>(kShotSpeed) * k;
        if (sy < -7) {
            return -1;
        }
        const double ex = e.x + e.vx * (delay + 1 + k);
        const double ey = e.y + e.vy * (delay + 1 + k);
        if (Square(x - ex) + Square(sy - ey) < kShotReach2) {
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
void ChoosePair(Autoplayer& a, const View& v) {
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
            const long long age = a.pass - a.enemies[early.slot].firstPass;
            const long long drift = age < 120 ? 120 : 200;
            const int hits = a.enemies[late.slot].hits;
            const double wounding = 6.0 * (ShotsToKill(hits) - 1 - hits) + 8.0;
            const double travel = std::abs(late.x - v.px) / kStep;
            const double cost = age + travel + wounding;
            if (cost > drift || cost >= bestCost) {
                continue;
            }
            bestCost = cost;
            a.early = early.slot;
            a.late = late.slot;
        }
    }
    if (bestCost < 1e9) {
        a.pairStep = PairStep::WoundLate;
    }
}

// The item an enemy left: where it died, fallen since.
const SeenMover* FindDroppedItem(const Autoplayer& a, const View& v, int slot) {
    const SeenObject& seen = a.enemies[slot];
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
    const double flight = (v.py - aim.y) / kShotSpeed + 4.0;
    const SeenMover ahead{aim.slot, aim.x + aim.vx * flight, aim.y, 0.0, 0.0};
    const SeenMover* away = avoid;
    SeenMover avoidAhead{};
    if (avoid != nullptr) {
        avoidAhead = SeenMover{avoid->slot, avoid->x + avoid->vx * flight, avoid->y, 0.0, 0.0};
        away = &avoidAhead;
    }
    return ShotColumn(v.px, ahead, away, nearPlayer);
}

// Overshoot at 47 credits: the goal and whether to shoot.
void PairGoal(Autoplayer& a, const View& v, int& gx, int& gy, bool& fire) {
    fire = false;
    gx = v.px;
    gy = kHomeY;
    DoubleTake take{};
    if (FindDoubleTake(v, take)) {
        gx = take.x;
        gy = take.y;
        a.forced = true;
        a.forcedMove[0] = take.firstDx;
        a.forcedMove[1] = take.firstDy;
        return;
    }
    const SeenMover* late = FindEnemy(v, a.late);
    if (late == nullptr || !InField(*late)) {
        a.pairStep = PairStep::None;
    }
    if (a.pairStep == PairStep::None) {
        ChoosePair(a, v);
        late = FindEnemy(v, a.late);
        if (a.pairStep == PairStep::None) {
            return;
        }
    }
    const SeenMover* early = FindEnemy(v, a.early);
    if (a.pairStep == PairStep::WoundLate) {
        if (early == nullptr) {
            a.pairStep = PairStep::None;
            return;
        }
        const int hits = a.enemies[late->slot].hits;
        if (hits + ShotsFlyingAt(v, *late) < ShotsToKill(hits) - 1) {
            gx = LeadColumn(v, *late, nullptr);
            fire = gx >= 0 && std::abs(gx - v.px) <= kStep;
            gx = gx < 0 ? v.px : gx;
            return;
        }
        a.pairStep = PairStep::KillEarly;
    }
    if (a.pairStep == PairStep::KillEarly) {
        if (early == nullptr) {
            a.pairStep = PairStep::None;  // gone before its last shot
            return;
        }
        const int hits = a.enemies[early->slot].hits;
        if (hits + ShotsFlyingAt(v, *early) < ShotsToKill(hits)) {
            // Still straight above the lower one: wait below them for it to drift off.
            const int column = LeadColumn(v, *early, late, true);
            gx = column >= 0 ? column : ShotColumn(v.px, *late, nullptr);
            // Z goes down on the way there: the first shot leaves five passes later,
            // by when the player is past the lower enemy's reach.
            const bool onTheWay = (gx - late->x) * (v.px - late->x) > 0.0 && std::abs(v.px - late->x) >= 9.0;
            fire = column >= 0 && onTheWay;
            a.urgent = true;
            return;
        }
        a.pairStep = PairStep::FinishLate;
    }
    // FinishLate: the upper enemy's last shot is on its way or has hit; the lower one
    // dies as the upper one's item comes level with it.
    double itemX = 0.0;
    double itemY = 0.0;
    int itemAge = 0;  // passes the item will have fallen by the pass the lower one dies in, less 6 + flight
    if (early != nullptr) {
        int arrival = -1;
        for (const SeenMover& s : *v.shots) {
            if (std::abs(static_cast<int>(s.x) - early->x) >= 22.0 || s.y <= early->y) {
                continue;
            }
            const int k = ShotFlightTo(static_cast<int>(s.x), static_cast<int>(s.y), *early, -1);
            if (k > 0 && (arrival < 0 || k < arrival)) {
                arrival = k;
            }
        }
        if (arrival < 0) {
            a.pairStep = PairStep::None;  // it lived through its last shot: it takes more
            return;
        }
        itemX = early->x + early->vx * arrival;
        itemY = early->y + early->vy * arrival;
        itemAge = -arrival;
    } else {
        const SeenMover* item = FindDroppedItem(a, v, a.early);
        if (item == nullptr) {
            a.pairStep = PairStep::None;
            return;
        }
        itemX = item->x;
        itemY = item->y;
        itemAge = -1;
    }
    gx = LeadColumn(v, *late, nullptr);
    gx = gx < 0 ? v.px : gx;
    const int hits = a.enemies[late->slot].hits;
    if (hits + ShotsFlyingAt(v, *late) >= ShotsToKill(hits)) {
        return;  // the last shot is on its way
    }
    if (a.finishing && a.shotHeld) {
        fire = true;  // counting up to the last shot
        return;
    }
    a.finishing = false;
    a.urgent = true;
    if (a.shotHeld) {
        return;  // a pass with Z up restarts the count of held passes
    }
    const int flight = ShotFlightTo(v.px, v.py, *late, 5);
    if (flight < 0 || std::abs(v.px - gx) > kStep) {
        return;
    }
    const double dx = std::abs(itemX - (late->x + late->vx * (6 + flight)));
    const double dy = itemY + kItemFall * (6 + flight + itemAge) - (late->y + late->vy * (6 + flight));
    if (dy > PairWidth(dx) - 6.0 || dx > 50.0) {
        a.pairStep = PairStep::None;  // too late: the item has fallen past
        return;
    }
    fire = dy >= -0.8;
    a.finishing = fire;
}

void ChooseGoal(Autoplayer& a, const View& v, int& gx, int& gy, bool& fire) {
    a.urgent = false;
    a.forced = false;
    a.forcedMove[0] = 0;
    a.forcedMove[1] = 0;
    gx = v.px;
    gy = kHomeY;
    if (a.mode == AutoplayMode::Timeout) {
        gx = 192;
        return;
    }
    if (a.mode == AutoplayMode::Overshoot && v.credits == kCreditsToClear - 1) {
        PairGoal(a, v, gx, gy, fire);
        return;
    }
    const int item = ChooseItem(a, v);
    if (item >= 0) {
        const SeenMover& it = (*v.items)[item];
        gx = static_cast<int>(it.x);
        gy = ClampInt(static_cast<int>(it.y) + 27, kMeetItemTopY, 399);
        return;
    }
    const int target = ChooseTarget(a, v);
    for (const SeenMover& e : *v.enemies) {
        if (e.slot == target) {
            const double flight = (v.py - e.y) / kShotSpeed + 3.0;
            gx = ClampInt(static_cast<int>(e.x + e.vx * flight), 24, 372);
        }
    }
}

// --- buttons -----------------------------------------------------------------------

// A fresh press of Z: released in one pass, held in the next.
void PressShot(Autoplayer& a, FrameInput& in) {
    if (!a.shotHeld) {
        in.keys[kKeyZ] = 1;
    }
}

FrameInput PlayPass(Autoplayer& a, const Program& p) {
    FrameInput in;
    a.playPasses += 1;
    if (a.mode == AutoplayMode::Overshoot && a.playPasses > kOvershootPlayPasses) {
        in.close = true;
        return in;
    }
    const int px = p.play.player.PlayerX;
    const int py = p.play.player.PlayerY;
    LookAtEnemies(a, p);
    LookAtShots(a, p);
    LookAtBullets(a, p, px, py);
    LookAtItems(a, p);
    if (a.playPasses <= a.idlePasses) {
        return in;
    }
    if (p.play.collisions.HitState != HitNone) {
        in.keys[kKeyZ] = a.mode != AutoplayMode::Timeout ? 1 : 0;
        return in;  // stunned: no step is taken
    }
    a.nearEnemies.clear();
    for (const SeenMover& e : a.seenEnemies) {
        const double reach = 48.0 + kBulletPasses * (std::sqrt(e.vx * e.vx + e.vy * e.vy) + 4.25);
        if (Square(e.x - px) + Square(e.y - py) < reach * reach) {
            a.nearEnemies.push_back(e);
        }
    }
    // Only bullets that could reach the margin of a spot the player can step to within the
    // planned passes take part in the planning (the player steps at most 3 pixels on each axis).
    a.nearBullets.clear();
    for (const SeenMover& b : a.seenBullets) {
        const double reach = 34.0 + kBulletPasses * (std::sqrt(b.vx * b.vx + b.vy * b.vy) + 4.25);
        if (Square(b.x - px) + Square(b.y - py) < reach * reach) {
            a.nearBullets.push_back(b);
        }
    }
    const View v{px,           py,           p.play.credits.CreditCount, &a.seenEnemies, &a.seenBullets,
                 &a.seenItems, &a.seenShots, &a.nearEnemies,        &a.nearBullets};
    int gx = 0;
    int gy = 0;
    bool fire = a.mode != AutoplayMode::Timeout;
    ChooseGoal(a, v, gx, gy, fire);
    in.keys[kKeyZ] = fire ? 1 : 0;
    const Move m = a.forced ? Move{a.forcedMove[0], a.forcedMove[1]} : ChooseMove(a, v, gx, gy);
    in.keys[kKeyLeft] = m.dx < 0 ? 1 : 0;
    in.keys[kKeyRight] = m.dx > 0 ? 1 : 0;
    in.keys[kKeyUp] = m.dy < 0 ? 1 : 0;
    in.keys[kKeyDown] = m.dy > 0 ? 1 : 0;
    return in;
}

// Every pass each of the six keys, and each of joypad 1's sixteen bits, changes with
// a chance of one in eight; X never goes down on the title, which it would end.
FrameInput MashButtons(Autoplayer& a, const Program& p) {
    static const int kKeys[] = {kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyZ, kKeyX};
    for (const int key : kKeys) {
        if (a.random.Uniform(7) == 0) {
            a.mashed.keys[key] = a.mashed.keys[key] != 0 ? 0 : 1;
        }
    }
    for (int bit = 0; bit < 16; bit++) {
        if (a.random.Uniform(7) == 0) {
            a.mashed.pad ^= 1 << bit;
        }
    }
    FrameInput in = a.mashed;
    if (GetCurrentScene(p.core) == SceneId::SceneTitle) {
        in.keys[kKeyX] = 0;
        in.pad &= ~(1 << 5);
    }
    return in;
}

}  // namespace

bool ParseAutoplayMode(const std::string& name, AutoplayMode& mode) {
    if (name == "clear") {
        mode = AutoplayMode::Clear;
    } else if (name == "timeout") {
        mode = AutoplayMode::Timeout;
    } else if (name == "overshoot") {
        mode = AutoplayMode::Overshoot;
    } else if (name == "random") {
        mode = AutoplayMode::Random;
    } else {
        return false;
    }
    return true;
}

const char* AutoplayModeName(AutoplayMode mode) {
    switch (mode) {
    case AutoplayMode::Clear: return "clear";
    case AutoplayMode::Timeout: return "timeout";
    case AutoplayMode::Overshoot: return "overshoot";
    case AutoplayMode::Random: return "random";
    }
    return "clear";
}

Autoplayer::Autoplayer(AutoplayMode playMode, uint64_t variant)
    : mode(playMode),
      idlePasses(static_cast<int>(variant % 60)),
      random(variant),
      enemies(kEnemyCapacity),
      shots(kShotCapacity),
      bullets(static_cast<size_t>(kShotGroupCapacity) * kBulletsPerGroup),
      groupTop(kShotGroupCapacity, -1) {
    seenEnemies.reserve(kEnemyCapacity);
    seenBullets.reserve(256);
    seenItems.reserve(kItemCapacity);
    seenShots.reserve(kShotCapacity);
    nearEnemies.reserve(kEnemyCapacity);
    nearBullets.reserve(kShotGroupCapacity * kBulletsPerGroup);
}

FrameInput ChooseAutoplayInput(Autoplayer& a, const Program& p) {
    a.pass += 1;
    if (a.mode == AutoplayMode::Random) {
        return MashButtons(a, p);
    }
    FrameInput in;
    switch (GetCurrentScene(p.core)) {
    case SceneId::ScenePlay: in = PlayPass(a, p); break;
    case SceneId::SceneTitle:
        a.playPasses = 0;
        a.target = -1;
        a.pairStep = PairStep::None;
        if (a.gameOvers > 0 && (a.mode != AutoplayMode::Overshoot || a.gameOvers >= kOvershootAttempts)) {
            in.keys[kKeyX] = 1;  // back on the title after a lost year: quit
        } else {
            PressShot(a, in);
        }
        break;
    case SceneId::SceneGameOver:
        if (a.playPasses > 0) {
            // An overshoot run tries the year again, starting a little later.
            a.gameOvers += 1;
            a.idlePasses = (a.idlePasses + 7) % 60;
            a.playPasses = 0;
        }
        PressShot(a, in);
        break;
    case SceneId::SceneEnding: PressShot(a, in); break;
    default: break;
    }
    a.shotHeld = in.keys[kKeyZ] != 0;
    return in;
}
