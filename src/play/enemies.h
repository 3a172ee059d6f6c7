#pragma once

struct PlayState;

// An enemy slot: free, or an enemy on the field.
enum EnemySlotState : int { EnemyFree = 0, EnemyAlive = 1 };

struct Enemy {
    int active;  // EnemySlotState
    int age;
    int motionPattern;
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
    int shotPattern;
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
int FindFreeEnemySlot(const PlayState& p);
// A uniform random value from -x to +x, in steps of x / 5000.
double RandomSpread(PlayState& p, double x);

double GetEnemyX(const PlayState& p, int slot);
double GetEnemyY(const PlayState& p, int slot);
int GetEnemyHitPoints(const PlayState& p, int slot);
void DamageEnemy(PlayState& p, int shot, int slot);
int GetEnemyActive(const PlayState& p, int slot);
void RemoveEnemy(PlayState& p, int slot);
int GetEnemyCapacity();
int GetEnemyShotPattern(const PlayState& p, int slot);
int GetEnemyBulletSheet(const PlayState& p, int slot);
int GetEnemyBulletCell(const PlayState& p, int slot);
// The whole record of an enemy slot, for readers outside the game (the runner's trace and autoplayer).
const Enemy& GetEnemy(const PlayState& p, int slot);
