#include "play/collisions.h"

#include "play/credit_counter.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/play_state.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/shot_groups.h"

namespace {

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

int GetHitState(const PlayState& p) {
    return p.collisions.HitState;
}

int GetHitTimer(const PlayState& p) {
    return p.collisions.HitTimer;
}

void CheckShotsAgainstEnemies(PlayState& p) {
    // Nothing moves during the pass; enemies only die. The live enemies and their positions
    // are read once, and a contact then checks that its enemy has not been destroyed by an
    // earlier shot of the same pass.
    EnemySpot live[kEnemyCapacity];
    int liveCount = 0;
    for (int e = 0; e < GetEnemyCapacity(); e++) {
        if (GetEnemyActive(p, e) == EnemyAlive) {
            live[liveCount] = EnemySpot{e, GetEnemyX(p, e), GetEnemyY(p, e)};
            liveCount += 1;
        }
    }
    for (int s = 0; s < GetShotCapacity(); s++) {
        // A shot that has not moved yet touches nothing.
        if (GetShotActive(p, s) != ShotFlying || GetShotAge(p, s) <= 0) {
            continue;
        }
        const double shotX = GetShotX(p, s);
        const double shotY = GetShotY(p, s);
        // A shot that touches several enemies in one pass damages each of them.
        for (int i = 0; i < liveCount; i++) {
            const EnemySpot& e = live[i];
            if (ShotTouches(shotX, shotY, e.x, e.y) && GetEnemyActive(p, e.slot) == EnemyAlive) {
                RemoveShot(p, s);
                DamageEnemy(p, s, e.slot);
                CheckEnemyDestroyed(p, e.slot);
            }
        }
    }
}

bool ShotHitsEnemy(const PlayState& p, int shot, int enemy) {
    return GetShotAge(p, shot) > 0 &&
           ShotTouches(GetShotX(p, shot), GetShotY(p, shot), GetEnemyX(p, enemy), GetEnemyY(p, enemy));
}

void CheckEnemyDestroyed(PlayState& p, int enemy) {
    if (GetEnemyHitPoints(p, enemy) < 0) {
        RemoveEnemy(p, enemy);
        p.collisions.CollisionSoundRequests[kHitSoundDestroyed] = 1;
        DropCreditItem(p, enemy);
    }
}

void CheckBulletsAgainstPlayer(PlayState& p) {
    Collisions& c = p.collisions;
    // The player stands still during the pass.
    const double playerX = GetPlayerX(p);
    const double playerY = GetPlayerY(p);
    for (int g = 0; g < GetShotGroupCapacity(); g++) {
        if (GetShotGroupState(p, g) <= 0) {
            continue;
        }
        const int top = GetBulletTop(p, g);
        for (int b = 0; b < top; b++) {
            // A bullet that has not moved yet touches nothing.
            if (GetBulletActive(p, g, b) != BulletFlying || GetBulletAge(p, g, b) <= 0 ||
                !BulletTouches(GetBulletX(p, g, b), GetBulletY(p, g, b), playerX, playerY)) {
                continue;
            }
            RemoveBullet(p, g, b);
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
    return GetBulletAge(p, group, bullet) > 0 &&
           BulletTouches(GetBulletX(p, group, bullet), GetBulletY(p, group, bullet), GetPlayerX(p),
                         GetPlayerY(p));
}

void CheckItemPickups(PlayState& p) {
    for (int i = 0; i < GetItemCapacity(); i++) {
        if (GetItemActive(p, i) != ItemFalling) {
            continue;
        }
        if (DistanceSquared(GetItemX(p, i), GetItemY(p, i), GetPlayerX(p), GetPlayerY(p)) <
            kItemPlayerRadiusSquared) {
            RemoveItem(p, i);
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
