#include "play/collisions.h"

#include "play/credit_counter.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/play_state.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/pool.h"
#include "play/shot_groups.h"

namespace {

// Shots and credit items touch by their positions cut down to whole pixels.
double WholePixels(double v) {
    return static_cast<int>(v);
}

double DistanceSquared(double ax, double ay, double bx, double by) {
    const double dx = ax - bx;
    const double dy = ay - by;
    return dx * dx + dy * dy;
}

// A shot (its position truncated) touches an enemy within 22 pixels of its centre.
bool ShotTouches(double shotX, double shotY, double enemyX, double enemyY) {
    return DistanceSquared(shotX, shotY, enemyX, enemyY) < kShotEnemyRadiusSquared;
}

// A bullet touches the player within 27 pixels of the player's centre.
bool BulletTouches(double bulletX, double bulletY, double playerX, double playerY) {
    return DistanceSquared(bulletX, bulletY, playerX, playerY) < kBulletPlayerRadiusSquared;
}

struct EnemySpot {
    int slot;
    double x;
    double y;
};

// Lists the live enemies with their positions, in slot order; returns how many there are.
int ListLiveEnemies(const PlayState& p, EnemySpot* live) {
    int count = 0;
    const int top = GetEnemyTop(p);
    for (int slot = 0; slot < top; slot++) {
        const Enemy& e = p.enemies.EnemyPool[slot];
        if (e.state == EnemyAlive) {
            live[count] = EnemySpot{slot, e.x, e.y};
            count += 1;
        }
    }
    return count;
}

}  // namespace

void LoadCollisionSounds(PlayState& p) {
    Collisions& c = p.collisions;
    if (c.CollisionSoundsPending == 1) {
        c.CollisionSoundSlots[kHitSoundDestroyed] =
            p.core.kit.LoadSound("サウンド/システム/雑魚撃破音.wav", 3, -1);
        c.CollisionSoundSlots[kHitSoundPlayerHit] =
            p.core.kit.LoadSound("サウンド/システム/自機撃墜音.wav", 3, -1);
        c.CollisionSoundsPending = 0;
    }
}

void ResetHitState(PlayState& p) {
    p.collisions.HitState = HitNone;
    p.collisions.HitTimer = 0;
}

void RunCollisionPass(PlayState& p) {
    CheckShotsAgainstEnemies(p);
    CheckBulletsAgainstPlayer(p);
    CheckItemPickups(p);
    PlayCollisionSounds(p);
    TickHitState(p);
}

HitStateValue GetHitState(const PlayState& p) {
    return p.collisions.HitState;
}

int GetHitTimer(const PlayState& p) {
    return p.collisions.HitTimer;
}

void CheckShotsAgainstEnemies(PlayState& p) {
    // Nothing moves during the pass; enemies only die. The live enemies and their positions
    // are read once, and a contact then checks that its enemy has not been destroyed by an
    // earlier shot of the same pass.
    const int shotTop = GetShotTop(p);
    if (shotTop == 0) {
        return;  // no shot in flight
    }
    EnemySpot live[kEnemyCapacity];
    const int liveCount = ListLiveEnemies(p, live);
    for (int s = 0; s < shotTop; s++) {
        PlayerShot& shot = p.shots.PlayerShotPool[s];
        // A shot that has not moved yet touches nothing.
        if (shot.state != ShotFlying || shot.age <= 0) {
            continue;
        }
        const double shotX = WholePixels(shot.x);
        const double shotY = WholePixels(shot.y);
        // A shot that touches several enemies in one pass damages each of them.
        for (int i = 0; i < liveCount; i++) {
            const EnemySpot& spot = live[i];
            Enemy& enemy = p.enemies.EnemyPool[spot.slot];
            if (ShotTouches(shotX, shotY, spot.x, spot.y) && enemy.state == EnemyAlive) {
                FreeSlot(shot);
                enemy.hitPoints -= shot.power;
                CheckEnemyDestroyed(p, spot.slot);
            }
        }
    }
}

bool ShotHitsEnemy(const PlayState& p, int shot, int enemy) {
    const PlayerShot& s = GetPlayerShot(p, shot);
    const Enemy& e = GetEnemy(p, enemy);
    return s.age > 0 && ShotTouches(WholePixels(s.x), WholePixels(s.y), e.x, e.y);
}

void CheckEnemyDestroyed(PlayState& p, int enemy) {
    Enemy& e = p.enemies.EnemyPool[enemy];
    if (e.hitPoints < 0) {
        FreeSlot(e);
        p.collisions.CollisionSoundRequests[kHitSoundDestroyed] = 1;
        DropCreditItem(p, enemy);
    }
}

void CheckBulletsAgainstPlayer(PlayState& p) {
    Collisions& c = p.collisions;
    // The player stands still during the pass.
    const double playerX = GetPlayerX(p);
    const double playerY = GetPlayerY(p);
    const int groupTop = GetShotGroupTop(p);
    for (int group = 0; group < groupTop; group++) {
        ShotGroup& g = p.groups.ShotGroupPool[group];
        if (g.state == GroupFree) {
            continue;
        }
        for (int i = 0; i < g.bulletTop; i++) {
            Bullet& b = g.bullets[i];
            // A bullet that has not moved yet touches nothing.
            if (b.state != BulletFlying || b.age <= 0 || !BulletTouches(b.x, b.y, playerX, playerY)) {
                continue;
            }
            FreeSlot(b);
            if (c.HitState == HitNone) {
                c.HitState = HitStunned;
                c.HitTimer = 0;
                c.CollisionSoundRequests[kHitSoundPlayerHit] = 1;
            }
            return;  // at most one bullet per pass
        }
    }
}

bool BulletHitsPlayer(const PlayState& p, int group, int bullet) {
    const Bullet& b = GetShotGroup(p, group).bullets[bullet];
    return b.age > 0 && BulletTouches(b.x, b.y, GetPlayerX(p), GetPlayerY(p));
}

void CheckItemPickups(PlayState& p) {
    const int itemTop = GetItemTop(p);
    for (int slot = 0; slot < itemTop; slot++) {
        CreditItem& item = p.items.CreditItemPool[slot];
        if (item.state != ItemFalling) {
            continue;
        }
        if (DistanceSquared(WholePixels(item.x), WholePixels(item.y), GetPlayerX(p), GetPlayerY(p)) <
            kItemPlayerRadiusSquared) {
            FreeSlot(item);
            AddCredit(p);
        }
    }
}

void PlayCollisionSounds(PlayState& p) {
    Collisions& c = p.collisions;
    for (int k = 0; k < 10; k++) {
        if (c.CollisionSoundRequests[k] == 1) {
            p.core.kit.PlaySound(c.CollisionSoundSlots[k], kPlayOnce, 1);
        }
    }
    for (int& request : c.CollisionSoundRequests) {
        request = 0;
    }
}

void TickHitState(PlayState& p) {
    Collisions& c = p.collisions;
    if (c.HitState == HitStunned && c.HitTimer > kHitFrames) {
        c.HitTimer = 0;
        c.HitState = HitNone;
    }
    c.HitTimer += 1;
}
