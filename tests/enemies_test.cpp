// The enemy pool, the spawner, the sixteen motion patterns, animation, culling and the
// enemy draw.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game_harness.h"
#include "play/enemies.h"
#include "play/motion_patterns.h"
#include "play/pool.h"
#include "play/shot_groups.h"
#include "play/spawn_schedule.h"
#include "play/term_clock.h"
#include "play_rig.h"

namespace {

// Checks enemies from spawning to drawing, mostly by calling SpawnDueEnemies, MoveEnemies and
// DrawEnemies directly on a PlayRig, whose PutEnemy fills a chosen pool slot and returns a
// reference to it. One MoveEnemies call is one pass of an enemy's life: it runs the pattern for
// the current age, moves the enemy, culls it if it is out of bounds and leaves the age one higher.
// The tests therefore count calls to reach an exact age. Random draws are scripted where a pattern
// uses them, so paths can be worked out by hand.
int LiveEnemies(const PlayState& p) {
    int n = 0;
    for (const Enemy& e : p.enemies.EnemyPool) {
        n += e.state == 1 ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// Spawner

TEST(EnemySpawner, FirstPairEntersInPass60AtItsSpawnPoint) {
    TempAssets assets;
    GameHarness h(1, assets.root);
    h.StartGame();  // play pass 1
    h.Passes(58);   // play passes 2 to 59
    // After pass 59 the counter already reads 60, the frame the next pass will work on, so nothing
    // has spawned yet.
    ASSERT_EQ(GetFrameCount(h.p.play), 60);
    EXPECT_EQ(LiveEnemies(h.p.play), 0);

    h.Pass();  // play pass 60
    ASSERT_EQ(LiveEnemies(h.p.play), 2);
    const Enemy& first = h.p.play.enemies.EnemyPool[0];   // row 0
    const Enemy& second = h.p.play.enemies.EnemyPool[1];  // row 5, its companion
    EXPECT_EQ(first.motionPattern, MotionPatternId::DropHoverRise);
    EXPECT_EQ(second.motionPattern, MotionPatternId::HoverDriftLeft);
    for (const Enemy* e : {&first, &second}) {
        // Age 1 shows that an enemy is moved in the same pass that spawns it.
        EXPECT_EQ(e->age, 1);
        EXPECT_EQ(e->x, 190.0);
        EXPECT_EQ(e->hitPoints, 50);
        EXPECT_EQ(e->wait, 200);
        EXPECT_EQ(e->shotStartAge, 60);
    }
    // Both entered at y 10 and have moved once: the pattern-0 enemy is 3 pixels lower.
    EXPECT_EQ(first.y, 13.0);
    EXPECT_EQ(second.y, 10.0);

    int drawn = 0;
    // The pass draws other images too, so the records are filtered by the path of the enemy sheet.
    for (const DrawRecord& d : h.kit.draws) {
        if (h.kit.PathOf(d.image) != kEnemySheet0) {
            continue;
        }
        drawn += 1;
        // Drawing adds 23 to both coordinates: 190 + 23 = 213, and 13 + 23 = 36 or 10 + 23 = 33.
        EXPECT_EQ(d.x, 213.0f);
        EXPECT_TRUE(d.y == 36.0f || d.y == 33.0f) << d.y;
    }
    EXPECT_EQ(drawn, 2);
}

TEST(EnemySpawner, DueRowsTakeTheLowestFreeSlotsAndAFullPoolLosesThemForGood) {
    PlayRig rig;
    PlayState& p = rig.p;
    for (int slot = 0; slot < kEnemyCapacity; slot++) {
        rig.PutEnemy(slot, 100.0, 100.0);
    }
    // One free slot in a full pool, for two rows that are due in the same frame.
    p.enemies.EnemyPool[500].state = EnemyFree;
    p.enemies.SpawnFrame = 60;  // rows 0 and 5 are due
    SpawnDueEnemies(p);
    EXPECT_EQ(p.enemies.EnemyPool[500].motionPattern,
              MotionPatternId::DropHoverRise);  // row 0 took the one free slot
    EXPECT_EQ(p.enemies.EnemyPool[500].y, 10.0);
    EXPECT_EQ(FindFreeSlot(p.enemies.EnemyPool), -1);  // row 5 found none and is lost

    p.enemies.EnemyPool[7].state = EnemyFree;
    // Slot 7 is free again during these frames. It would be filled if row 5 were kept waiting, or
    // if some row were due from 61 to 94.
    for (int frame = 61; frame < 95; frame++) {
        p.enemies.SpawnFrame = frame;
        SpawnDueEnemies(p);
    }
    EXPECT_EQ(p.enemies.EnemyPool[7].state, 0);  // nothing retries row 5
}

TEST(EnemySpawner, ARowBeyondTheMarginIsCulledInItsSpawnPassAndNeverFires) {
    PlayRig rig;
    PlayState& p = rig.p;
    int due = 0;
    // The number of rows is counted from the schedule instead of being written down, and at least
    // two are needed so that one can be culled while another stays.
    for (const SpawnEntry& row : SpawnSchedule) {
        due += row.frame == 27100 ? 1 : 0;
    }
    ASSERT_GE(due, 2);
    p.enemies.SpawnFrame = 27100;
    SpawnDueEnemies(p);
    ASSERT_EQ(LiveEnemies(p), due);
    MoveEnemies(p);
    ASSERT_EQ(LiveEnemies(p), due - 1);
    int culled = -1;
    // The pool was empty, so the spawned rows fill slots 0 to due - 1 and only those need
    // searching.
    for (int slot = 0; slot < due; slot++) {
        if (p.enemies.EnemyPool[slot].state == 0) {
            culled = slot;
        }
    }
    ASSERT_NE(culled, -1);
    // Culling only frees the slot; the old fields can still be read. At x 480 the enemy is beyond
    // the right bound of 425.
    EXPECT_EQ(p.enemies.EnemyPool[culled].x, 480.0);
    EXPECT_EQ(p.enemies.EnemyPool[culled].age, 1);
    // Nothing spawns in this loop, so the slot is not reused, and a group owned by it could only
    // come from the culled enemy.
    for (int pass = 0; pass < 100; pass++) {
        MoveEnemies(p);
        UpdateShotGroups(p);
        for (const ShotGroup& g : p.groups.ShotGroupPool) {
            ASSERT_FALSE(g.state != 0 && g.owner == culled) << "pass " << pass;
        }
    }
}

TEST(EnemySpawner, ReenteringPlayEmptiesThePoolAndRewindsTheSchedule) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutEnemy(3, 100.0, 100.0);
    p.enemies.SpawnFrame = 500;
    // Remembers how long the load log is already, so that only loads made by the two calls below
    // are counted.
    const size_t loads = rig.kit.loads.size();
    ResetEnemies(p);
    LoadEnemySheets(p);
    EXPECT_EQ(LiveEnemies(p), 0);
    EXPECT_EQ(p.enemies.SpawnFrame, 1);
    // The sheets loaded earlier are kept: entering play again must not read them a second time.
    int sheetLoads = 0;
    for (size_t i = loads; i < rig.kit.loads.size(); i++) {
        sheetLoads += rig.kit.loads[i].path.find("エネミー/") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(sheetLoads, 0);
}

// ---------------------------------------------------------------------------------------
// Random spread

struct SpreadCase {
    // From 0 to 10000, both ends included. The result is x * (drawn / 5000 - 1), so 1 with x = 2
    // gives 2 * (0.0002 - 1) = -1.9996.
    int drawn;  // what RandomInt gives
    double x;
    double expected;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter; without it
// the struct would be printed as raw bytes.
void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << "drawn" << c.drawn << "_x" << c.x;
}

class RandomSpreadTest : public testing::TestWithParam<SpreadCase> {};

TEST_P(RandomSpreadTest, MapsTheKitsIntegerOntoMinusXToX) {
    const SpreadCase c = GetParam();
    PlayRig rig;
    rig.scripted.value = c.drawn;
    // Clears draws made while the rig was set up, so that the count below belongs to RandomSpread
    // alone.
    rig.scripted.calls = 0;
    EXPECT_NEAR(RandomSpread(rig.p, c.x), c.expected, 1e-12);
    // A second draw would shift the random sequence for everything that draws later in the game.
    EXPECT_EQ(rig.scripted.calls, 1);
    EXPECT_EQ(rig.scripted.lastMax, 10000);
}

INSTANTIATE_TEST_SUITE_P(Ends, RandomSpreadTest,
                         testing::Values(SpreadCase{0, 2.0, -2.0}, SpreadCase{10000, 2.0, 2.0},
                                         SpreadCase{5000, 2.0, 0.0}, SpreadCase{1, 2.0, -1.9996},
                                         SpreadCase{9999, 1.5, 1.4997}, SpreadCase{0, 0.0, 0.0},
                                         SpreadCase{10000, 0.0, 0.0}));

TEST(RandomSpread, StaysWithinItsRangeInStepsOfAFiveThousandth) {
    TempAssets assets;
    HeadlessKit kit(7, assets.root);
    auto program = std::make_unique<Program>(kit);
    for (int i = 0; i < 20000; i++) {
        const double v = RandomSpread(program->play, 2.0);
        ASSERT_GE(v, -2.0);
        ASSERT_LE(v, 2.0);
        // With x = 2 one step is 4 / 10000 = 0.0004, so multiplying the distance from -2 by 2500
        // must give a whole number.
        const double steps = (v + 2.0) * 2500.0;
        ASSERT_NEAR(steps, std::round(steps), 1e-6);
    }
}

// ---------------------------------------------------------------------------------------
// Motion patterns

// Patterns 0, 14 and 15 come down for 40 passes, hover for `wait` passes and rise at 3.
struct DescentCase {
    int pattern;
    // Pixels per pass on the way down, so the hover height is 40 times this below the start.
    double fall;
    int wait;
};

void PrintTo(const DescentCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern << "_wait" << c.wait;
}

class DescendHoverRiseTest : public testing::TestWithParam<DescentCase> {};

TEST_P(DescendHoverRiseTest, FollowsItsPathAndIsCulledBelowMinus50) {
    const DescentCase c = GetParam();
    PlayRig rig;
    Enemy& e = rig.PutEnemy(0, 190.0, 10.0, c.pattern, c.wait);
    // Starting from 10, this gives 130 for pattern 0, 250 for pattern 14 and 90 for pattern 15.
    const double hover = 10.0 + 40.0 * c.fall;
    // The limit only keeps the test from running forever: the longest case, pattern 0 with wait
    // 200, is culled at age 301.
    for (int age = 1; age < 1000; age++) {
        MoveEnemies(rig.p);
        double y = hover;
        if (age <= 40) {
            // With wait 0 there is no hover at all: age 40 is the last pass down and age 41
            // already rises.
            y = 10.0 + c.fall * age;
        } else if (age > c.wait + 40) {
            y = hover - 3.0 * (age - c.wait - 40);
        }
        ASSERT_EQ(e.x, 190.0) << "age " << age;
        // Exact comparison is possible because these positions are whole numbers, which a double
        // holds without rounding.
        ASSERT_EQ(e.y, y) << "age " << age;
        // The bound itself still counts as inside. Pattern 14 reaches -50 at age 260 and is culled
        // at 261, at -53.
        if (y < -50.0) {
            EXPECT_EQ(e.state, 0) << "age " << age;
            return;
        }
        ASSERT_EQ(e.state, 1) << "age " << age;
    }
    FAIL() << "never culled";
}

INSTANTIATE_TEST_SUITE_P(Patterns, DescendHoverRiseTest,
                         testing::Values(DescentCase{0, 3.0, 200}, DescentCase{0, 3.0, 0},
                                         DescentCase{14, 6.0, 120}, DescentCase{15, 2.0, 120}));

TEST(MotionPatterns, PatternZeroWithWait200StandsAt130UntilAge240AndIsCulledAtAge301) {
    PlayRig rig;
    Enemy& e = rig.PutEnemy(0, 190.0, 10.0, 0, 200);
    for (int age = 1; age <= 240; age++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.y, 130.0);
    // Sixty passes at 3 pixels cover 180, from 130 to -50.
    for (int age = 241; age <= 300; age++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.y, -50.0);  // exactly on the bound: still there
    EXPECT_EQ(e.state, 1);
    MoveEnemies(rig.p);
    EXPECT_EQ(e.state, 0);
}

struct BoundCase {
    double x;
    double y;
    bool stays;
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << "x" << c.x << "_y" << c.y << (c.stays ? "_stays" : "_culled");
}

class CullBoundTest : public testing::TestWithParam<BoundCase> {};

TEST_P(CullBoundTest, FiftyPixelsOutsideStaysAndAHundredthFurtherIsCulled) {
    const BoundCase c = GetParam();
    PlayRig rig;
    // PutEnemy's default pattern must leave the enemy where it is in its first move, or the values
    // on the edge would not test the bound.
    const Enemy& e = rig.PutEnemy(4, c.x, c.y);
    MoveEnemies(rig.p);
    EXPECT_EQ(e.state, c.stays ? 1 : 0);
}

// The bounds are -50 to 425 across and -50 to 450 down, 50 pixels outside a field of 375 by 400.
// The last two cases put an enemy on two bounds at once.
INSTANTIATE_TEST_SUITE_P(Edges, CullBoundTest,
                         testing::Values(BoundCase{-50.0, 200.0, true}, BoundCase{-50.01, 200.0, false},
                                         BoundCase{425.0, 200.0, true}, BoundCase{425.01, 200.0, false},
                                         BoundCase{100.0, -50.0, true}, BoundCase{100.0, -50.01, false},
                                         BoundCase{100.0, 450.0, true}, BoundCase{100.0, 450.01, false},
                                         BoundCase{-50.0, 450.0, true}, BoundCase{425.0, -50.0, true}));

TEST(MotionPatterns, CulledEnemyLeavesNoItemAndNoSound) {
    PlayRig rig;
    rig.PutEnemy(0, 100.0, 460.0);
    rig.kit.FlipScreen();
    MoveEnemies(rig.p);
    EXPECT_EQ(rig.p.enemies.EnemyPool[0].state, 0);
    // FindFreeSlot gives the lowest free slot, so 0 means no item was placed in an empty pool.
    EXPECT_EQ(FindFreeSlot(rig.p.items.CreditItemPool), 0);
    EXPECT_TRUE(rig.kit.sounds.empty());
}

struct DashCase {
    int drawn;
    double dashSpeed;  // 6.0 + RandomSpread(2.0)
};

void PrintTo(const DashCase& c, std::ostream* os) {
    *os << "speed" << c.dashSpeed;
}

class DashTest : public testing::TestWithParam<DashCase> {};

TEST_P(DashTest, FirstDashGoesLeftAtAge60AndTheSecondRightAt120) {
    const DashCase c = GetParam();
    PlayRig rig;
    // The scripted value stays the same for the whole test, so each dash starts at the same speed.
    rig.scripted.value = c.drawn;
    Enemy& e = rig.PutEnemy(0, 180.0, 70.0, 10, 120);
    for (int age = 0; age < 60; age++) {  // the pattern sees ages 0 to 59
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.y, 230.0);  // 40 passes at 4
    EXPECT_EQ(e.x, 180.0);  // no dash yet
    EXPECT_EQ(e.facing, 1);
    // The pattern must not draw before the dash, or the random sequence would move on for nothing.
    EXPECT_EQ(rig.scripted.calls, 0);

    MoveEnemies(rig.p);  // age 60
    EXPECT_EQ(rig.scripted.calls, 1);
    EXPECT_EQ(e.facing, 0);
    // The angle is in radians: cos(3) is about -0.99, so the dash goes left.
    EXPECT_EQ(e.angle, 3.0);
    // The slowdown already applies in the pass that starts the dash: a drawn speed of 6 moves the
    // enemy at 5.7, and at 5.415 in the next pass.
    EXPECT_NEAR(e.speed, c.dashSpeed * 0.95, 1e-12);
    EXPECT_NEAR(e.x, 180.0 + std::cos(3.0) * c.dashSpeed * 0.95, 1e-9);
    // A sheet row holds three cells, so dividing by 3 gives the row, which must match the facing.
    EXPECT_EQ(e.cell / 3, 0);

    MoveEnemies(rig.p);  // age 61: the dash slows
    EXPECT_NEAR(e.speed, c.dashSpeed * 0.95 * 0.95, 1e-12);
    for (int age = 62; age < 120; age++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.facing, 0);
    EXPECT_EQ(rig.scripted.calls, 1);

    const double before = e.x;
    MoveEnemies(rig.p);  // age 120
    EXPECT_EQ(rig.scripted.calls, 2);
    EXPECT_EQ(e.facing, 2);
    EXPECT_EQ(e.angle, 0.0);
    // cos(0) is 1, so the whole speed goes into x: 5.7 pixels for a drawn speed of 6.
    EXPECT_NEAR(e.x - before, c.dashSpeed * 0.95, 1e-9);
    EXPECT_EQ(e.cell / 3, 2);

    // From age wait + 40 = 160 on it rises ever faster.
    for (int age = 121; age < 160; age++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.vy, 0.0);
    MoveEnemies(rig.p);  // age 160
    // Each pass takes another 0.05 from vy, so the climb gathers speed instead of starting at full
    // speed.
    EXPECT_NEAR(e.vy, -0.05, 1e-12);
    MoveEnemies(rig.p);
    EXPECT_NEAR(e.vy, -0.10, 1e-12);

    // Ages 160 and 161 have run above, so this loop ends with the pass that sees age 180.
    for (int age = 162; age <= 180; age++) {
        MoveEnemies(rig.p);
    }
    ASSERT_EQ(e.state, 1);
    EXPECT_EQ(e.facing, 0);  // the third dash, at age 180, goes left again
    EXPECT_EQ(e.angle, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DashTest,
                         testing::Values(DashCase{5000, 6.0}, DashCase{0, 4.0}, DashCase{10000, 8.0}));

struct LoopCase {
    int pattern;
    double turn;  // +1 pattern 12 (right first), -1 pattern 13 (left first)
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern;
}

class SquareLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(SquareLoopTest, DrawsASquareThenLeavesByTheFifthLeg) {
    const LoopCase c = GetParam();
    PlayRig rig;
    Enemy& e = rig.PutEnemy(0, 200.0, 100.0, c.pattern);
    // A leg is 50 passes at 3 pixels, 150 in all. The enemy goes down, sideways, up and back to
    // its start; the side corners lie at x 350 for pattern 12 and x 50 for pattern 13.
    const double corners[4][2] = {
        {200.0, 250.0}, {200.0 + 150.0 * c.turn, 250.0}, {200.0 + 150.0 * c.turn, 100.0}, {200.0, 100.0}};
    for (const auto& corner : corners) {
        for (int i = 0; i < 50; i++) {
            MoveEnemies(rig.p);
        }
        EXPECT_EQ(e.x, corner[0]);
        EXPECT_EQ(e.y, corner[1]);
    }
    MoveEnemies(rig.p);  // age 200: the fifth leg
    // The fifth leg moves 3 pixels sideways, away from the square, and 6 up in each pass.
    EXPECT_EQ(e.x, 200.0 - 3.0 * c.turn);
    EXPECT_EQ(e.y, 94.0);
    for (int k = 2; k <= 25; k++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.x, 200.0 - 75.0 * c.turn);
    // 100 - 25 * 6 = -50 is on the bound and stays; the next pass reaches -56 and is culled.
    EXPECT_EQ(e.y, -50.0);
    EXPECT_EQ(e.state, 1);
    MoveEnemies(rig.p);
    EXPECT_EQ(e.state, 0);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, SquareLoopTest, testing::Values(LoopCase{12, 1.0}, LoopCase{13, -1.0}));

struct BendCase {
    int pattern;
    double side;  // -1 pattern 3 ends flying left, +1 pattern 4 right
    // Chosen so that the bend stays inside the bounds: 300 - 252.5 = 47.5 for pattern 3 and 75 +
    // 252.5 = 327.5 for pattern 4.
    double startX;
    int facing;
};

void PrintTo(const BendCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern;
}

class DiveAndBendTest : public testing::TestWithParam<BendCase> {};

TEST_P(DiveAndBendTest, HundredSubtractionsTurnTheDiveIntoAFlightOfFive) {
    const BendCase c = GetParam();
    PlayRig rig;
    Enemy& e = rig.PutEnemy(0, c.startX, 0.0, c.pattern);
    MoveEnemies(rig.p);  // age 0 already bends
    // The dive starts at 5 a pass, and the pattern takes 0.05 off before the enemy moves, so the
    // first step is 4.95.
    EXPECT_NEAR(e.y, 4.95, 1e-12);
    EXPECT_NEAR(e.x, c.startX + 0.05 * c.side, 1e-12);
    for (int age = 1; age < 30; age++) {
        MoveEnemies(rig.p);
    }
    EXPECT_EQ(e.facing, 1);
    MoveEnemies(rig.p);  // age 30
    EXPECT_EQ(e.facing, c.facing);
    for (int age = 31; age < 100; age++) {
        MoveEnemies(rig.p);
    }
    ASSERT_EQ(e.state, 1);
    // The velocities are sums of a hundred steps of 0.05, which binary cannot hold exactly, hence
    // the tolerance.
    EXPECT_NEAR(e.vx, 5.0 * c.side, 1e-9);
    EXPECT_NEAR(e.vy, 0.0, 1e-9);
    // The steps 4.95, 4.90 and so on down to 0 add up to 500 - 0.05 * 5050 = 247.5. The sideways
    // steps add up to 0.05 * 5050 = 252.5.
    EXPECT_NEAR(e.y, 247.5, 1e-6);
    EXPECT_NEAR(e.x, c.startX + 252.5 * c.side, 1e-6);

    // From age 100 on the velocity is left alone.
    const double vx = e.vx;
    const double vy = e.vy;
    const double x = e.x;
    MoveEnemies(rig.p);
    // Compared exactly: another bend, even one of 0.05, would show here.
    EXPECT_EQ(e.vx, vx);
    EXPECT_EQ(e.vy, vy);
    EXPECT_EQ(e.x, x + vx);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, DiveAndBendTest,
                         testing::Values(BendCase{3, -1.0, 300.0, 0}, BendCase{4, 1.0, 75.0, 2}));

struct LineCase {
    int pattern;
    int changeAge;  // the age at which the pattern acts
    double vx;
    double vy;
    int facing;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern;
}

class SimplePatternTest : public testing::TestWithParam<LineCase> {};

TEST_P(SimplePatternTest, SetsItsVelocityAndFacingAtItsAge) {
    const LineCase c = GetParam();
    PlayRig rig;
    // The wait of 30 sets when most of these patterns act: 7, 8 and 9 at age 30, and 1 and 2 at
    // wait + 40 = 70. Patterns 5, 6 and 11 act at age 0 whatever the wait.
    Enemy& e = rig.PutEnemy(0, 200.0, 200.0, c.pattern, 30);
    for (int age = 0; age < c.changeAge; age++) {
        MoveEnemies(rig.p);
    }
    // Until then the enemy keeps facing 1. For a change age of 0 the loop does not run, and this
    // checks the state PutEnemy leaves.
    EXPECT_EQ(e.facing, 1);
    EXPECT_EQ(e.vx, 0.0);
    MoveEnemies(rig.p);
    EXPECT_EQ(e.vx, c.vx);
    EXPECT_EQ(e.vy, c.vy);
    EXPECT_EQ(e.facing, c.facing);
}

// Facing follows the sideways speed: 0 for left, 2 for right and 1 when vx is 0.
INSTANTIATE_TEST_SUITE_P(Patterns, SimplePatternTest,
                         testing::Values(LineCase{5, 0, -1.0, 2.0, 0}, LineCase{6, 0, 1.0, 2.0, 2},
                                         LineCase{7, 30, -0.7, -0.3, 0}, LineCase{8, 30, 0.7, -0.3, 2},
                                         LineCase{9, 30, 0.0, -1.0, 1}, LineCase{11, 0, 0.0, 3.0, 1},
                                         LineCase{1, 70, -1.0, 2.0, 0}, LineCase{2, 70, 1.0, 2.0, 2}));

// ---------------------------------------------------------------------------------------
// Animation and drawing

struct CellCase {
    int age;
    int column;
};

TEST(EnemyAnimation, EachColumnShowsForSixPassesOfAnEighteenPassCycle) {
    // The column is age % 18 / 6, so age 17 gives 2, age 18 is back at 0 and age 24 gives 1. The
    // ages must not decrease, because one enemy is moved on from case to case.
    const CellCase cases[] = {{1, 0},  {5, 0},  {6, 1},  {11, 1}, {12, 2},
                              {17, 2}, {18, 0}, {23, 0}, {24, 1}, {36, 0}};
    // One pattern for each facing, so that all three rows of the sheet are covered.
    const struct {
        int pattern;
        int row;
    } rows[] = {{5, 0}, {9, 1}, {6, 2}};
    for (const auto& r : rows) {
        PlayRig rig;
        const Enemy& e = rig.PutEnemy(0, 200.0, 100.0, r.pattern);
        int age = 0;
        for (const CellCase& c : cases) {
            while (age < c.age) {
                MoveEnemies(rig.p);
                age += 1;
            }
            // Pattern 6 at age 12, for example, shows row 2, column 2: cell 8.
            EXPECT_EQ(e.cell, r.row * 3 + c.column) << "pattern " << r.pattern << " age " << c.age;
        }
    }
}

TEST(EnemyDraw, DrawsEachLiveEnemyCentredWithItsKindAndCell) {
    PlayRig rig;
    PlayState& p = rig.p;
    Enemy& a = rig.PutEnemy(2, 10.25, 20.5);
    a.kind = 3;
    a.cell = 7;
    Enemy& b = rig.PutEnemy(9, 300.0, -40.0);
    b.kind = 0;
    b.cell = 4;
    // Freed but lying between the two live slots, so the draw has to skip it and carry on.
    Enemy& gone = rig.PutEnemy(5, 100.0, 100.0);
    gone.state = EnemyFree;
    rig.kit.FlipScreen();
    DrawEnemies(p);
    ASSERT_EQ(rig.kit.draws.size(), 2u);
    const DrawRecord& first = rig.kit.draws[0];
    // The kind picks the sheet and the cell picks the image in it. Draws come in slot order, so
    // slot 2 is first.
    EXPECT_EQ(first.image, p.enemies.EnemySheets[3][7]);
    EXPECT_EQ(rig.kit.PathOf(first.image), "イラスト/エネミー/アンノウン.png");
    // 10.25 + 23 = 33.25. The fractions used here fit a float exactly, so no tolerance is needed.
    EXPECT_EQ(first.x, 33.25f);
    EXPECT_EQ(first.y, 43.5f);
    EXPECT_EQ(first.angle, 0.0);
    EXPECT_EQ(first.transparent, 1);
    const DrawRecord& second = rig.kit.draws[1];
    EXPECT_EQ(second.image, p.enemies.EnemySheets[0][4]);
    EXPECT_EQ(second.x, 323.0f);
    // At y -40 the enemy is outside the field but within the cull margin, and it is still drawn,
    // at -17.
    EXPECT_EQ(second.y, -17.0f);
    // Cells of one sheet must have different handles, or the image checks above could not notice a
    // wrong cell.
    EXPECT_NE(p.enemies.EnemySheets[3][7], p.enemies.EnemySheets[3][6]);
}

}  // namespace
