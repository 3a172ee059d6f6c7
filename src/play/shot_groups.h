#pragma once

struct PlayState;

struct Bullet {
    int active;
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
constexpr int kShotPatterns = 11;
constexpr int kSoundSlots = 10;
constexpr int kEnemyShotSoundSlot = 2;

enum ShotGroupStateValue : int {
    GroupFree = 0,
    GroupOpen = 1,       // owner alive
    GroupOwnerGone = 2,  // no more bullets are created
};

// One volley: an enemy's shot pattern and the bullets it has fired.
struct ShotGroup {
    int state;
    int shotPattern;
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
    int BulletSheets[2][10] = {};
    int EnemySoundSlots[kSoundSlots] = {};
    int EnemySoundRequests[kSoundSlots] = {};
    int BulletAssetsPending = 1;
};

using ShotPattern = void (*)(PlayState& p, int group);
extern const ShotPattern ShotPatternTable[kShotPatterns];

void InitShotGroups(PlayState& p);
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

int GetShotGroupCapacity();
int GetShotGroupState(const PlayState& p, int group);
int GetBulletActive(const PlayState& p, int group, int bullet);
int GetBulletAge(const PlayState& p, int group, int bullet);
double GetBulletX(const PlayState& p, int group, int bullet);
double GetBulletY(const PlayState& p, int group, int bullet);
// One past the highest bullet number that has flown since the group opened.
int GetBulletTop(const PlayState& p, int group);
void RemoveBullet(PlayState& p, int group, int bullet);
