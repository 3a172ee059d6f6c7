/*
 * Steers enemies by their age: a flight is called with a slot and changes that enemy's velocities,
 * speed, angle or facing, but not its position. A few helpers hold the shapes, and the Motion
 * functions bind them to speeds and sides. The table maps each MotionPatternId to its flight, and
 * MotionPatternOf hands it out. Many steps test for one exact age and rely on the velocity staying
 * in the record afterwards, so a flight has to run at every age from 0 or it misses its turns.
 */
#include "play/motion_patterns.h"

#include <cmath>
#include <iterator>

#include "play/enemies.h"
#include "play/play_state.h"

namespace {

// The slot is not range-checked; it must lie from 0 to kEnemyCapacity - 1.
Enemy& EnemyAt(PlayState& p, int slot) {
    return p.enemies.EnemyPool[slot];
}

// Comes down at `fallSpeed` until age 40, hovers for `wait` passes, then rises.
void DescendHoverRise(Enemy& e, double fallSpeed) {
    if (e.age == 0) {
        e.vy = fallSpeed;
    }
    if (e.age == 40) {
        e.vy = 0.0;
    }
    // With a wait of 100 the rise starts at age 140. With a wait of 0 this runs in the same pass
    // as the stop above and, coming later, wins, so there is no hover.
    if (e.age == e.wait + 40) {
        e.vy = -3.0;
    }
}

void DescendHoverLeave(Enemy& e, double vx, int facing) {
    if (e.age == 0) {
        e.vy = 3.0;
    }
    if (e.age == 40) {
        e.vy = 0.0;
    }
    if (e.age == e.wait + 40) {
        e.vx = vx;
        // Positive y is down, so the enemy leaves downwards and sideways. The facing turns only
        // now, with the sideways speed.
        e.vy = 2.0;
        e.facing = facing;
    }
}

void DiveAndBend(Enemy& e, double bend, int facing) {
    if (e.age == 0) {
        e.vy = 5.0;
    }
    if (e.age == 30) {
        e.facing = facing;
    }
    // Runs for ages 0 to 99, so 100 steps of 0.05 take vy from 5 down to about 0 while vx changes
    // by 5 in total: the dive ends as level sideways flight.
    if (e.age < 100) {
        e.vx += bend;
        e.vy -= 0.05;
    }
}

void StraightLine(Enemy& e, double vx, int facing) {
    if (e.age == 0) {
        e.vx = vx;
        e.vy = 2.0;
        e.facing = facing;
    }
}

void HoverThenDrift(Enemy& e, double vx, int facing) {
    // Until this age the velocities are left as the record holds them; nothing here stops the
    // enemy.
    if (e.age == e.wait) {
        e.vx = vx;
        e.vy = -0.3;
        e.facing = facing;
    }
}

// clang-format off
void SquareLoop(Enemy& e, double turn) {
    // Integer division makes legs of 50 passes: ages 0 to 49 are case 0, 50 to 99 case 1, and from
    // 200 on the default. Opposite legs have equal length and speed, so they cancel out.
    switch (e.age / 50) {
    case 0: e.vx = 0.0; e.vy = 3.0; break;
    case 1: e.vx = 3.0 * turn; e.vy = 0.0; break;
    case 2: e.vx = 0.0; e.vy = -3.0; break;
    case 3: e.vx = -3.0 * turn; e.vy = 0.0; break;
    // vx is not rewritten here, so the sideways speed of the fourth leg goes on during the climb.
    default: e.vy = -6.0; break;
    }
}
// clang-format on

void MotionDropHoverRise(PlayState& p, int slot) {
    DescendHoverRise(EnemyAt(p, slot), 3.0);
}
// In these pairs a negative vx goes with facing 0, the left row of the sheet, and a positive one
// with facing 2, the right row.
void MotionDropHoverLeaveLeft(PlayState& p, int slot) {
    DescendHoverLeave(EnemyAt(p, slot), -1.0, 0);
}
void MotionDropHoverLeaveRight(PlayState& p, int slot) {
    DescendHoverLeave(EnemyAt(p, slot), 1.0, 2);
}
void MotionDiveBendLeft(PlayState& p, int slot) {
    DiveAndBend(EnemyAt(p, slot), -0.05, 0);
}
void MotionDiveBendRight(PlayState& p, int slot) {
    DiveAndBend(EnemyAt(p, slot), 0.05, 2);
}
void MotionSlantLeft(PlayState& p, int slot) {
    StraightLine(EnemyAt(p, slot), -1.0, 0);
}
void MotionSlantRight(PlayState& p, int slot) {
    StraightLine(EnemyAt(p, slot), 1.0, 2);
}
void MotionHoverDriftLeft(PlayState& p, int slot) {
    HoverThenDrift(EnemyAt(p, slot), -0.7, 0);
}
void MotionHoverDriftRight(PlayState& p, int slot) {
    HoverThenDrift(EnemyAt(p, slot), 0.7, 2);
}

void MotionHoverRise(PlayState& p, int slot) {
    Enemy& e = EnemyAt(p, slot);
    if (e.age == e.wait) {
        e.vy = -1.0;
    }
}

// Comes down, then dashes alternately left and right, each dash slowing; finally rises.
void MotionDashSideToSide(PlayState& p, int slot) {
    Enemy& e = EnemyAt(p, slot);
    if (e.age == 0) {
        e.vy = 4.0;
    }
    if (e.age == 40) {
        e.vy = 0.0;
    }
    if (e.age >= 40) {
        // The first dash comes at age 60, the next at 120, because ages below 40 never get here.
        if (e.age % 60 == 0) {
            // The last heading picks the next one. From angle 0 the cosine is 1, so d is 1, giving
            // angle 3.0 (cosine about -0.99) and facing 0, left. From 3.0, d is 0, giving angle 0
            // and facing 2, right.
            const int d = std::cos(e.angle) >= 0.0 ? 1 : 0;
            // Gives a dash speed from 4 to 8.
            e.speed = 6.0 + RandomSpread(p, 2.0);
            e.angle = 3.0 * d;
            e.facing = 2 - 2 * d;
        }
        // Also applies in the pass that starts a dash: 6 becomes 5.7 at once, and about 0.28 after
        // 60 passes.
        e.speed *= 0.95;
    }
    // The climb builds up by 0.05 a pass, reaching -3 after 60 passes from rest, while the dashes
    // go on.
    if (e.age >= e.wait + 40) {
        e.vy -= 0.05;
    }
}

void MotionFall(PlayState& p, int slot) {
    EnemyAt(p, slot).vy = 3.0;
}
void MotionSquareLoopRight(PlayState& p, int slot) {
    SquareLoop(EnemyAt(p, slot), 1.0);
}
void MotionSquareLoopLeft(PlayState& p, int slot) {
    SquareLoop(EnemyAt(p, slot), -1.0);
}
void MotionDropFastHoverRise(PlayState& p, int slot) {
    DescendHoverRise(EnemyAt(p, slot), 6.0);
}
void MotionDropSlowHoverRise(PlayState& p, int slot) {
    DescendHoverRise(EnemyAt(p, slot), 2.0);
}

// The id is there for the compile-time check below; the lookup itself goes by position only.
struct MotionPatternRow {
    MotionPatternId id;
    MotionPattern flight;
};

// One row per MotionPatternId, in the order of their numbers.
constexpr MotionPatternRow kMotionPatternTable[] = {
    {MotionPatternId::DropHoverRise, MotionDropHoverRise},
    {MotionPatternId::DropHoverLeaveLeft, MotionDropHoverLeaveLeft},
    {MotionPatternId::DropHoverLeaveRight, MotionDropHoverLeaveRight},
    {MotionPatternId::DiveBendLeft, MotionDiveBendLeft},
    {MotionPatternId::DiveBendRight, MotionDiveBendRight},
    {MotionPatternId::SlantLeft, MotionSlantLeft},
    {MotionPatternId::SlantRight, MotionSlantRight},
    {MotionPatternId::HoverDriftLeft, MotionHoverDriftLeft},
    {MotionPatternId::HoverDriftRight, MotionHoverDriftRight},
    {MotionPatternId::HoverRise, MotionHoverRise},
    {MotionPatternId::DashSideToSide, MotionDashSideToSide},
    {MotionPatternId::Fall, MotionFall},
    {MotionPatternId::SquareLoopRight, MotionSquareLoopRight},
    {MotionPatternId::SquareLoopLeft, MotionSquareLoopLeft},
    {MotionPatternId::DropFastHoverRise, MotionDropFastHoverRise},
    {MotionPatternId::DropSlowHoverRise, MotionDropSlowHoverRise},
};

// Evaluated at compile time, so a swapped or misplaced row stops the build instead of giving
// enemies another pattern's flight. A new id needs its row at the matching position.
constexpr bool RowsStandAtTheirNumbers() {
    for (int i = 0; i < kMotionPatterns; i++) {
        if (static_cast<int>(kMotionPatternTable[i].id) != i) {
            return false;
        }
    }
    return true;
}

static_assert(std::size(kMotionPatternTable) == kMotionPatterns, "one flight for every MotionPatternId");
static_assert(RowsStandAtTheirNumbers(), "every flight stands at its MotionPatternId's number");

}  // namespace

// The id is used as an unchecked index, so it must be one of the enumerators; a number cast from
// data has to be in range already.
MotionPattern MotionPatternOf(MotionPatternId id) {
    return kMotionPatternTable[static_cast<int>(id)].flight;
}
