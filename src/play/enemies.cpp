#include "play/enemies.h"

#include <cmath>

#include "play/motion_patterns.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/player_shots.h"
#include "play/pool.h"
#include "play/shot_groups.h"
#include "play/spawn_schedule.h"
#include "play/term_clock.h"

namespace {

const char* const kEnemySheetPaths[kEnemyKinds] = {
    "イラスト/エネミー/さんかくん.png", "イラスト/エネミー/日の丸.png", "イラスト/エネミー/三角フラスコ.png",
    "イラスト/エネミー/アンノウン.png", "イラスト/エネミー/地球儀.png", "イラスト/エネミー/ふらすこ.png",
};

}  // namespace

void ResetEnemies(PlayState& p) {
    Enemies& e = p.enemies;
    e.SpawnFrame = 1;
    for (Enemy& enemy : e.EnemyPool) {
        enemy = Enemy{};
    }
}

void LoadEnemySheets(PlayState& p) {
    Enemies& e = p.enemies;
    if (e.EnemySheetsPending == 1) {
        for (int kind = 0; kind < kEnemyKinds; kind++) {
            p.core.kit.LoadImageGrid(kEnemySheetPaths[kind], kEnemySheetCells, 3, 3, 32, 32,
                                     e.EnemySheets[kind], 0);
        }
        e.EnemySheetsPending = 0;
    }
}

void UpdateEnemies(PlayState& p) {
    SpawnDueEnemies(p);
    MoveEnemies(p);
    p.enemies.SpawnFrame = GetFrameCount(p);
}

void SpawnDueEnemies(PlayState& p) {
    Enemies& e = p.enemies;
    for (const SpawnEntry& row : SpawnSchedule) {
        if (row.frame != e.SpawnFrame) {
            continue;
        }
        const int slot = FindFreeEnemySlot(p);
        if (slot == -1) {
            continue;
        }
        Enemy& enemy = e.EnemyPool[slot];
        enemy.active = EnemyAlive;
        enemy.age = 0;
        enemy.facing = 1;
        enemy.vx = 0.0;
        enemy.vy = 0.0;
        enemy.angle = 0.0;
        enemy.motionPattern = row.motionPattern;
        enemy.kind = row.kind;
        enemy.x = row.x;
        enemy.y = row.y;
        enemy.speed = row.speed;
        enemy.shotStartAge = row.shotStartAge;
        enemy.shotPattern = row.shotPattern;
        enemy.bulletSheet = row.bulletSheet;
        enemy.bulletCell = row.bulletCell;
        enemy.wait = row.wait;
        enemy.hitPoints = row.hitPoints;
    }
}

void MoveEnemies(PlayState& p) {
    for (int slot = 0; slot < kEnemyCapacity; slot++) {
        Enemy& e = p.enemies.EnemyPool[slot];
        if (e.active != EnemyAlive) {
            continue;
        }
        MotionPatternTable[e.motionPattern](p, slot);
        e.x += std::cos(e.angle) * e.speed;
        e.y += std::sin(e.angle) * e.speed;
        e.x += e.vx;
        e.y += e.vy;
        e.age += 1;
        e.cell = e.facing * 3 + (e.age % 18) / 6;
        if (BeyondFieldMargin(e.x, e.y)) {
            e.active = EnemyFree;
        }
        // An enemy culled in this very pass still opens its volley.
        if (e.shotStartAge == e.age) {
            StartShotGroup(p, slot);
        }
    }
}

void DrawEnemies(PlayState& p) {
    const Enemies& en = p.enemies;
    for (const Enemy& e : en.EnemyPool) {
        if (e.active != EnemyAlive) {
            continue;
        }
        const float cx = static_cast<float>(GetFieldLeft() + e.x);
        const float cy = static_cast<float>(GetFieldTop() + e.y);
        p.core.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, en.EnemySheets[e.kind][e.cell], 1, 0);
    }
}

int FindFreeEnemySlot(const PlayState& p) {
    return FindFreeSlot(p.enemies.EnemyPool, kEnemyCapacity);
}

double RandomSpread(PlayState& p, double x) {
    const int r = p.core.kit.RandomInt(10000);
    return r * (2.0 * x) / 10000.0 - x;
}

double GetEnemyX(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].x;
}

double GetEnemyY(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].y;
}

int GetEnemyHitPoints(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].hitPoints;
}

void DamageEnemy(PlayState& p, int shot, int slot) {
    p.enemies.EnemyPool[slot].hitPoints -= GetShotPower(p, shot);
}

int GetEnemyActive(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].active;
}

void RemoveEnemy(PlayState& p, int slot) {
    p.enemies.EnemyPool[slot].active = EnemyFree;
}

int GetEnemyCapacity() {
    return kEnemyCapacity;
}

int GetEnemyShotPattern(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].shotPattern;
}

int GetEnemyBulletSheet(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].bulletSheet;
}

int GetEnemyBulletCell(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot].bulletCell;
}

const Enemy& GetEnemy(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot];
}
