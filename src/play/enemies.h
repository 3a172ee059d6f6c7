#pragma once

struct Program;

struct Enemy {
    int active;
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

void InitEnemies(Program& p);
void UpdateEnemies(Program& p);
void SpawnDueEnemies(Program& p);
int FindFreeEnemySlot(const Program& p);
// A uniform random value from -x to +x, in steps of x / 5000.
double RandomSpread(Program& p, double x);

double GetEnemyX(const Program& p, int slot);
double GetEnemyY(const Program& p, int slot);
int GetEnemyHitPoints(const Program& p, int slot);
void DamageEnemy(Program& p, int shot, int slot);
int GetEnemyActive(const Program& p, int slot);
void RemoveEnemy(Program& p, int slot);
int GetEnemyCapacity();
int GetEnemyShotPattern(const Program& p, int slot);
int GetEnemyBulletSheet(const Program& p, int slot);
int GetEnemyBulletCell(const Program& p, int slot);
