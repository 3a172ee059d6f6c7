#include "sim/autoplayer_view.h"

#include <algorithm>
#include <cmath>

#include "play/play_state.h"

namespace {

// Up to where a bullet or an enemy moving `speed` pixels a pass can come within `margin`
// of a spot in the look-ahead (the player steps at most 3 pixels on each axis).
double Reach(double margin, double vx, double vy) {
    return margin + kBulletPasses * (std::sqrt(vx * vx + vy * vy) + 4.25);
}

void LookAtEnemies(Sight& s, const PlayState& p) {
    s.seenEnemies.clear();
    for (int i = 0; i < GetEnemyTop(p); i++) {
        const Enemy& e = GetEnemy(p, i);
        if (e.state != EnemyAlive) {
            continue;
        }
        SeenObject& seen = s.enemies[i];
        double vx = 0.0;
        double vy = 0.0;
        // Enemies fly at most about 9 pixels a pass: a longer jump is a new enemy in the slot.
        if (seen.pass == s.pass - 1 && Square(e.x - seen.x) + Square(e.y - seen.y) < 12.0 * 12.0) {
            vx = e.x - seen.x;
            vy = e.y - seen.y;
        } else {
            seen.hits = 0;
            seen.firstPass = s.pass;
        }
        seen.pass = s.pass;
        seen.x = e.x;
        seen.y = e.y;
        s.seenEnemies.push_back(SeenMover{i, e.x, e.y, vx, vy});
    }
}

// A shot that was flying and is gone although it had not reached the top hit the
// enemies around the spot it moved to.
void LookAtShots(Sight& s, const PlayState& p) {
    s.seenShots.clear();
    for (int i = 0; i < kShotCapacity; i++) {
        const PlayerShot& shot = GetPlayerShot(p, i);
        SeenObject& seen = s.shots[i];
        const bool wasFlying = seen.pass == s.pass - 1;
        const bool sameShot = shot.state == ShotFlying && wasFlying && shot.y < seen.y;
        if (wasFlying && !sameShot && shot.state != ShotFlying) {
            const double y = seen.y + kPlayerShotSpeed;
            if (y >= kShotTopLimit) {
                const int sx = static_cast<int>(seen.x);
                const int sy = static_cast<int>(y);
                for (const SeenMover& e : s.seenEnemies) {
                    if (Square(sx - e.x) + Square(sy - e.y) < kShotEnemyRadiusSquared) {
                        s.enemies[e.slot].hits += 1;
                    }
                }
            }
        }
        if (shot.state == ShotFlying) {
            seen.pass = s.pass;
            seen.x = shot.x;
            seen.y = shot.y;
            s.seenShots.push_back(SeenMover{i, shot.x, shot.y, 0.0, kPlayerShotSpeed});
        } else {
            seen.pass = -1;
        }
    }
}

// Where a bullet seen flying is heading: the displacement since the last pass, or for
// a bullet seen for the first time, away from the enemy it was made at (it was made
// at its enemy's centre and has moved once); false when neither tells.
bool BulletHeading(const Sight& s, const SeenObject& seen, const Bullet& bullet, double& vx, double& vy) {
    bool known = false;
    if (seen.pass == s.pass - 1) {
        vx = bullet.x - seen.x;
        vy = bullet.y - seen.y;
        known = vx * vx + vy * vy < 10.0 * 10.0;
    }
    if (!known) {
        double best = 10.0 * 10.0;
        for (const SeenMover& e : s.seenEnemies) {
            const double d = Square(bullet.x - e.x) + Square(bullet.y - e.y);
            if (d < best) {
                best = d;
                vx = bullet.x - e.x;
                vy = bullet.y - e.y;
                known = true;
            }
        }
    }
    return known;
}

// Bullets fly straight: the displacement since the last pass is the one of the next.
void LookAtBullets(Sight& s, const PlayState& p, int px, int py) {
    s.seenBullets.clear();
    const int groupTop = GetShotGroupTop(p);
    for (int g = groupTop; g < kShotGroupCapacity; g++) {
        s.groupTop[g] = -1;  // the groups above the pool's mark are free
    }
    for (int g = 0; g < groupTop; g++) {
        const ShotGroup& group = GetShotGroup(p, g);
        if (group.state == GroupFree) {
            s.groupTop[g] = -1;  // a free group has no bullet in flight
            continue;
        }
        // A new bullet takes the lowest free number: past the highest one seen so far,
        // new bullets can only follow each other.
        for (int b = 0;
             b < kBulletsPerGroup && (b <= s.groupTop[g] || group.bullets[b].state == BulletFlying); b++) {
            const Bullet& bullet = group.bullets[b];
            SeenObject& seen = s.bullets[g * kBulletsPerGroup + b];
            if (bullet.state != BulletFlying) {
                continue;
            }
            s.groupTop[g] = std::max(s.groupTop[g], b);
            double vx = 0.0;
            double vy = 0.0;
            if (!BulletHeading(s, seen, bullet, vx, vy)) {
                // No telling where it came from: take it as aimed at the player.
                const double dx = px - bullet.x;
                const double dy = py - bullet.y;
                const double length = std::sqrt(dx * dx + dy * dy);
                vx = length > 0.0 ? 3.0 * dx / length : 0.0;
                vy = length > 0.0 ? 3.0 * dy / length : 3.0;
            }
            seen.pass = s.pass;
            seen.x = bullet.x;
            seen.y = bullet.y;
            // Only bullets that could come near the player within the look-ahead matter.
            const double reach = Reach(kBulletMargin, vx, vy);
            if (Square(bullet.x - px) + Square(bullet.y - py) < reach * reach) {
                s.seenBullets.push_back(SeenMover{g * kBulletsPerGroup + b, bullet.x, bullet.y, vx, vy});
            }
        }
    }
}

void LookAtItems(Sight& s, const PlayState& p) {
    s.seenItems.clear();
    for (int i = 0; i < GetItemTop(p); i++) {
        const CreditItem& item = GetCreditItem(p, i);
        if (item.state == ItemFalling) {
            s.seenItems.push_back(SeenMover{i, item.x, item.y, 0.0, kItemFallSpeed});
        }
    }
}

// The movers of `all` that could come within `margin` of a spot the player can step to
// within the look-ahead.
void PickNear(const std::vector<SeenMover>& all, double margin, int px, int py,
              std::vector<SeenMover>& near) {
    near.clear();
    for (const SeenMover& m : all) {
        const double reach = Reach(margin, m.vx, m.vy);
        if (Square(m.x - px) + Square(m.y - py) < reach * reach) {
            near.push_back(m);
        }
    }
}

}  // namespace

Sight::Sight()
    : enemies(kEnemyCapacity),
      shots(kShotCapacity),
      bullets(static_cast<size_t>(kShotGroupCapacity) * kBulletsPerGroup),
      groupTop(kShotGroupCapacity, -1) {
    seenEnemies.reserve(kEnemyCapacity);
    seenBullets.reserve(256);
    seenItems.reserve(kItemCapacity);
    seenShots.reserve(kShotCapacity);
    nearEnemies.reserve(kEnemyCapacity);
    nearBullets.reserve(kShotGroupCapacity * kBulletsPerGroup);
    bulletsAhead.reserve(static_cast<size_t>(kBulletPasses) * 2 * 1024);
}

void LookAtPlay(Sight& s, const PlayState& p, long long pass) {
    s.pass = pass;
    const Player& player = GetPlayer(p);
    LookAtEnemies(s, p);
    LookAtShots(s, p);
    LookAtBullets(s, p, player.PlayerX, player.PlayerY);
    LookAtItems(s, p);
}

View FocusOnPlayer(Sight& s, const PlayState& p) {
    const Player& player = GetPlayer(p);
    const int px = player.PlayerX;
    const int py = player.PlayerY;
    PickNear(s.seenEnemies, kEnemyMargin, px, py, s.nearEnemies);
    PickNear(s.seenBullets, kBulletMargin, px, py, s.nearBullets);
    // By pass t the player is at most kPlayerStep * t from its spot on each axis, so
    // within 1.5 * kPlayerStep * t: a bullet farther than that plus the margin (and a
    // pixel to spare) cannot come within the margin of any plan's spot, and the plans'
    // danger checks pass over it. Those left stay in their order.
    s.bulletsAhead.clear();
    s.aheadStart[0] = 0;
    for (int t = 1; t <= kBulletPasses; t++) {
        const double reach = kBulletMargin + 1.5 * kPlayerStep * t + 1.0;
        for (const SeenMover& b : s.nearBullets) {
            const double x = b.x + b.vx * t;
            const double y = b.y + b.vy * t;
            if (Square(x - px) + Square(y - py) < reach * reach) {
                s.bulletsAhead.push_back(x);
                s.bulletsAhead.push_back(y);
            }
        }
        s.aheadStart[t] = static_cast<int>(s.bulletsAhead.size() / 2);
    }
    return View{px,           py,           GetCreditCount(p), &s.seenEnemies, &s.seenBullets,
                &s.seenItems, &s.seenShots, &s.nearEnemies,    &s.nearBullets, s.bulletsAhead.data(),
                s.aheadStart};
}
