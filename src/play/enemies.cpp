/*
 * Spawns, moves and draws the enemies, held in a fixed pool of slots. An update first fills free
 * slots from the schedule rows due at SpawnFrame, then moves the live enemies, and last stores the
 * frame count as the next SpawnFrame. Since spawning comes first, a new enemy already takes a step
 * in the pass that creates it. EnemyTop bounds the loops: a spawn raises it, and the next move
 * lowers it when slots at the top have come free.
 */
#include "play/enemies.h"

#include <cmath>

#include "play/motion_patterns.h"
#include "play/play_field.h"
#include "play/play_state.h"
#include "play/pool.h"
#include "play/shot_groups.h"
#include "play/spawn_schedule.h"
#include "play/term_clock.h"

namespace {

const char* const kEnemySheetPaths[kEnemyKinds] = {
    "イラスト/エネミー/さんかくん.png", "イラスト/エネミー/日の丸.png", "イラスト/エネミー/三角フラスコ.png",
    "イラスト/エネミー/アンノウン.png", "イラスト/エネミー/地球儀.png", "イラスト/エネミー/ふらすこ.png",
};

// A new enemy in a free slot, as its spawn row gives it: still, at age 0, facing ahead.
void PlaceEnemy(Enemy& enemy, const SpawnEntry& row) {
    // The picture cell is not set here; MoveEnemies works it out later in the same update, before
    // the enemy is drawn.
    enemy.state = EnemyAlive;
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

}  // namespace

void ResetEnemies(PlayState& p) {
    Enemies& e = p.enemies;
    // The first update spawns the rows of frame 1, whatever the frame count says by then.
    e.SpawnFrame = 1;
    e.EnemyTop = 0;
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
    // Read after the spawning, so the rows for this count come in the next update.
    p.enemies.SpawnFrame = GetFrameCount(p);
}

void SpawnDueEnemies(PlayState& p) {
    Enemies& e = p.enemies;
    // The rows due in this pass, in table order.
    for (const int row : SpawnRowsAt(e.SpawnFrame)) {
        const int slot = FindFreeEnemySlot(p);
        // A row that finds the pool full is passed over, not kept for a later pass.
        if (slot == -1) {
            continue;
        }
        PlaceEnemy(e.EnemyPool[slot], SpawnSchedule[row]);
        RaiseTop(e.EnemyTop, slot);
    }
}

int FindFreeEnemySlot(const PlayState& p) {
    return FindFreeSlotBelowTop(p.enemies.EnemyPool, p.enemies.EnemyTop);
}

void MarkEnemySlotTaken(PlayState& p, int slot) {
    RaiseTop(p.enemies.EnemyTop, slot);
}

int GetEnemyTop(const PlayState& p) {
    return p.enemies.EnemyTop;
}

void MoveEnemies(PlayState& p) {
    // Enemies culled or destroyed at the top of the pool since the last pass lower the mark.
    LowerTop(p.enemies.EnemyPool, p.enemies.EnemyTop);
    const int top = p.enemies.EnemyTop;
    for (int slot = 0; slot < top; slot++) {
        Enemy& e = p.enemies.EnemyPool[slot];
        if (e.state != EnemyAlive) {
            continue;
        }
        // The pattern runs before the step, so a change it makes to the angle, speed or velocity
        // counts in this same pass.
        MotionPatternOf(e.motionPattern)(p, slot);
        // Two motions add up, one by angle and speed, one by vx and vy: angle 0, speed 2 and vy 1
        // move the enemy by (2, 1).
        e.x += std::cos(e.angle) * e.speed;
        e.y += std::sin(e.angle) * e.speed;
        e.x += e.vx;
        e.y += e.vy;
        e.age += 1;
        // Each facing has a row of three cells, shown for 6 passes apiece: facing 1 at age 13
        // gives 3 + 13 / 6 = 5.
        e.cell = e.facing * 3 + (e.age % 18) / 6;
        if (BeyondFieldMargin(e.x, e.y)) {
            FreeSlot(e);
        }
        // An enemy culled in this very pass still opens its volley.
        if (e.shotStartAge == e.age) {
            // The age compared is the one just raised, so a shotStartAge of 1 fits an enemy's
            // first pass and 0 does not.
            StartShotGroup(p, slot);
        }
    }
}

void DrawEnemies(PlayState& p) {
    const Enemies& en = p.enemies;
    for (int slot = 0; slot < en.EnemyTop; slot++) {
        const Enemy& e = en.EnemyPool[slot];
        if (e.state != EnemyAlive) {
            continue;
        }
        const float cx = static_cast<float>(GetFieldLeft() + e.x);
        const float cy = static_cast<float>(GetFieldTop() + e.y);
        p.core.kit.DrawImageRotatedF(cx, cy, 1.0, 0.0, en.EnemySheets[e.kind][e.cell], 1, 0);
    }
}

double RandomSpread(PlayState& p, double x) {
    const int r = p.core.kit.RandomInt(10000);
    // Maps 0 to -x, 5000 to 0 and 10000 to x: with x = 2, a draw of 2500 gives 1 - 2 = -1.
    return r * (2.0 * x) / 10000.0 - x;
}

const Enemy& GetEnemy(const PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot];
}
