#pragma once

struct PlayState;

// The volley (shot) patterns by the number the spawn schedule gives them.
enum class ShotPatternId : int {
    SingleAimed = 0,            // one bullet at the student
    AimedStream = 1,            // ten bullets at the student, one every 10 passes
    LineAlongFirstAim = 2,      // ten bullets along the direction of the first
    AimedStreamSpeedingUp = 3,  // ten aimed bullets, each faster than the last
    StackedBursts = 4,          // six bursts of twenty bullets on one another
    AimedSpray = 5,             // twelve aimed bullets of scattered speed
    SlowingSpray = 6,           // twelve aimed bullets of scattered speed that slow down
    EndlessAimedStream = 7,     // an aimed bullet every 10 passes while the owner lives
    RapidSlowingSpray = 8,      // thirty aimed bullets, one every 4 passes, that slow down
    EndlessSlowingSpray = 9,    // an aimed, slowing bullet every 10 passes while the owner lives
    NoShots = 10,               // fires nothing
};

constexpr int kShotPatterns = static_cast<int>(ShotPatternId::NoShots) + 1;

// A volley: one pass of the shot group `group`, firing its bullets.
using ShotPattern = void (*)(PlayState& p, int group);

// The volley a spawn row's ShotPatternId names.
ShotPattern ShotPatternOf(ShotPatternId id);

// A bullet slot of a volley: free, or a bullet in flight.
enum BulletSlotState : int { BulletFree = 0, BulletFlying = 1 };

struct Bullet {
    BulletSlotState state;
    int sheet;
    int age;
    int cell;
    double x;
    double y;
    double angle;
    double speed;
};

constexpr int kShotGroupCapacity = 30;
constexpr int kBulletsPerGroup = 1000;
constexpr int kSoundSlots = 10;
constexpr int kEnemyShotSoundSlot = 2;

enum ShotGroupStateValue : int {
    GroupFree = 0,
    GroupOpen = 1,       // owner alive
    GroupOwnerGone = 2,  // no more bullets are created
};

// One volley: an enemy's shot pattern and the bullets it has fired.
struct ShotGroup {
    ShotGroupStateValue state;
    ShotPatternId shotPattern;
    int frame;
    int owner;
    double savedAngle;
    // Bullets take the lowest free number, so every bullet that has flown since the
    // group opened lies below this mark; the scans over a group stop there.
    int bulletTop;
    Bullet bullets[kBulletsPerGroup];
};

struct ShotGroups {
    ShotGroup ShotGroupPool[kShotGroupCapacity] = {};
    // Every group in use lies below this mark (pool.h); the loops over the groups stop there.
    int GroupTop = 0;
    int BulletSheets[2][10] = {};
    int EnemySoundSlots[kSoundSlots] = {};
    int EnemySoundRequests[kSoundSlots] = {};
    int BulletAssetsPending = 1;
};

// The two bullet sheets and the enemy shot sound, loaded in the first game of a run.
void LoadBulletAssets(PlayState& p);
void ResetShotGroups(PlayState& p);
void StartShotGroup(PlayState& p, int slot);
void UpdateShotGroups(PlayState& p);
void DrawBullets(PlayState& p);

double AimAtPlayer(const PlayState& p, int group);
int FindFreeBullet(const PlayState& p, int group);
// Creates a bullet unless the group's owner is gone or the group is full. A nonzero
// `spread` adds RandomSpread(spread) to the speed, drawn only when a bullet is made.
void FireBullet(PlayState& p, int group, double angle, double speed, double spread);
void MoveShotGroup(PlayState& p, int group);
void PlayEnemySoundRequests(PlayState& p);

const ShotGroup& GetShotGroup(const PlayState& p, int group);
// The groups in use lie below this number.
int GetShotGroupTop(const PlayState& p);
// Puts `group` below the pool's top mark: for a group opened by hand (tests, benchmarks).
void MarkShotGroupTaken(PlayState& p, int group);
