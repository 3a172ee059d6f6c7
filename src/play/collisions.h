#pragma once

struct Program;

enum HitStateValue : int {
    HitNone = 0,
    HitStunned = 2,
};

constexpr int kHitSoundDestroyed = 0;
constexpr int kHitSoundPlayerHit = 1;

// Every contact of a frame: shots against enemies, bullets against the player, pick-ups.
struct Collisions {
    int HitState = HitNone;
    int HitTimer = 0;
    int CollisionSoundSlots[10] = {};
    int CollisionSoundRequests[10] = {};
    int CollisionSoundsPending = 1;
};

void InitCollisions(Program& p);
void RunCollisionPass(Program& p);
int GetHitState(const Program& p);

void CheckShotsAgainstEnemies(Program& p);
void CheckBulletsAgainstPlayer(Program& p);
void CheckItemPickups(Program& p);
void PlayCollisionSounds(Program& p);
void TickHitState(Program& p);
bool ShotHitsEnemy(const Program& p, int shot, int enemy);
bool BulletHitsPlayer(const Program& p, int group, int bullet);
void CheckEnemyDestroyed(Program& p, int enemy);
