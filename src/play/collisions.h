#pragma once

struct PlayState;

enum HitStateValue : int {
    HitNone = 0,
    HitStunned = 2,
};

constexpr int kHitSoundDestroyed = 0;
constexpr int kHitSoundPlayerHit = 1;

// Contact distances between centres (a contact is a distance below them), squared as compared.
constexpr double kShotEnemyRadius = 22.0;
constexpr double kBulletPlayerRadius = 27.0;
constexpr double kItemPlayerRadius = 30.0;
constexpr double kShotEnemyRadiusSquared = kShotEnemyRadius * kShotEnemyRadius;
constexpr double kBulletPlayerRadiusSquared = kBulletPlayerRadius * kBulletPlayerRadius;
constexpr double kItemPlayerRadiusSquared = kItemPlayerRadius * kItemPlayerRadius;

// A hit stuns the player until the pass in which the hit timer passes kHitFrames: the
// player stands still for the kStunPasses passes after the one of the hit.
constexpr int kHitFrames = 60;
constexpr int kStunPasses = kHitFrames + 1;

// Every contact of a frame: shots against enemies, bullets against the player, pick-ups.
struct Collisions {
    HitStateValue HitState = HitNone;
    int HitTimer = 0;
    int CollisionSoundSlots[10] = {};
    int CollisionSoundRequests[10] = {};
    int CollisionSoundsPending = 1;
};

// The destroy and hit sounds, loaded in the first game of a run.
void LoadCollisionSounds(PlayState& p);
void ResetHitState(PlayState& p);
void RunCollisionPass(PlayState& p);
HitStateValue GetHitState(const PlayState& p);
int GetHitTimer(const PlayState& p);

void CheckShotsAgainstEnemies(PlayState& p);
void CheckBulletsAgainstPlayer(PlayState& p);
void CheckItemPickups(PlayState& p);
void PlayCollisionSounds(PlayState& p);
void TickHitState(PlayState& p);
bool ShotHitsEnemy(const PlayState& p, int shot, int enemy);
bool BulletHitsPlayer(const PlayState& p, int group, int bullet);
void CheckEnemyDestroyed(PlayState& p, int enemy);
