#pragma once

#include "play/motion_patterns.h"
#include "play/shot_groups.h"

struct PlayState;

// An enemy slot: free, or an enemy on the field.
enum EnemySlotState : int { EnemyFree = 0, EnemyAlive = 1 };

struct Enemy {
    EnemySlotState state;
    int age;
    MotionPatternId motionPattern;
    int facing;  // sheet row: 0 turned left, 1 neutral, 2 turned right
    int kind;
    int hitPoints;
    int cell;
    double x;
    double y;
    double vx;
    double vy;
    double speed;
    double angle;
    int shotStartAge;
    ShotPatternId shotPattern;
    int bulletSheet;
    int bulletCell;
    int wait;
};

constexpr int kEnemyCapacity = 999;
constexpr int kEnemyKinds = 6;
constexpr int kEnemySheetCells = 9;

// The enemy pool, fed by the spawn schedule.
struct Enemies {
    Enemy EnemyPool[kEnemyCapacity] = {};
    // Every live enemy's slot is below this mark; the loops over the pool stop there.
    int EnemyTop = 0;
    int SpawnFrame = 1;
    int EnemySheets[kEnemyKinds][kEnemySheetCells] = {};
    int EnemySheetsPending = 1;
};

// The six enemy sheets, loaded in the first game of a run.
void LoadEnemySheets(PlayState& p);
void ResetEnemies(PlayState& p);
void UpdateEnemies(PlayState& p);
void SpawnDueEnemies(PlayState& p);
// Runs every live enemy's flight, moves, animates and culls it, and opens its volley.
void MoveEnemies(PlayState& p);
void DrawEnemies(PlayState& p);
// A uniform random value from -x to +x, in steps of x / 5000.
double RandomSpread(PlayState& p, double x);

// The lowest free enemy slot, or -1 when all 999 are live.
int FindFreeEnemySlot(const PlayState& p);
// Puts `slot` below the pool's top mark: for a slot made live by hand (tests, benchmarks).
void MarkEnemySlotTaken(PlayState& p, int slot);
// One past the highest slot that may hold a live enemy: the loops over the pool stop there.
int GetEnemyTop(const PlayState& p);

// The whole record of an enemy slot, for the modules that read it (volleys, collisions, credit items)
// and for readers outside the game (the runner's trace and autoplayer).
const Enemy& GetEnemy(const PlayState& p, int slot);
