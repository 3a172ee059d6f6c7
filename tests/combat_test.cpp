// Enemy volleys and their bullets, and the collision pass: damage, destruction, credit
// pick-ups and the player's hit.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "game_harness.h"
#include "play/collisions.h"
#include "play/credit_counter.h"
#include "play/credit_items.h"
#include "play/enemies.h"
#include "play/motion_patterns.h"
#include "play/player.h"
#include "play/pool.h"
#include "play/shot_groups.h"
#include "play_rig.h"

namespace {

// Bullets of a group with exactly this age.
int BulletsAged(const PlayState& p, int group, int age) {
    // A bullet counts only if its place is in flight, so a freed place is left out whatever age it
    // still holds. Age 1 marks a bullet made in the latest pass, since a new bullet makes its
    // first move in the pass that creates it.
    int n = 0;
    for (const Bullet& b : p.groups.ShotGroupPool[group].bullets) {
        n += b.state == 1 && b.age == age ? 1 : 0;
    }
    return n;
}

// One update pass of the two modules that make and move bullets.
void EnemyPass(PlayState& p) {
    // The order matters: a group opened by MoveEnemies is run by UpdateShotGroups in the same
    // pass. The other way round, a volley's first bullet would come a pass later than the tests
    // below expect.
    MoveEnemies(p);
    UpdateShotGroups(p);
}

// ---------------------------------------------------------------------------------------
// Volleys

TEST(Volleys, AimedBulletIsBornInTheOwnersSixtiethPassAndMovesAtOnce) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    // The enemy falls 2 a pass here, so it starts at y 10 and stands at 10 + 60 * 2 = 130 when it
    // fires in its 60th pass.
    Enemy& e = rig.PutEnemy(0, 190.0, 10.0, 0, 200);
    e.shotStartAge = 60;
    e.shotPattern = ShotPatternId::SingleAimed;
    for (int pass = 1; pass < 60; pass++) {
        EnemyPass(p);
    }
    // State 0 is a free group, 1 an open one and 2 one whose owner is gone. After 59 passes no
    // volley has taken group 0.
    EXPECT_EQ(p.groups.ShotGroupPool[0].state, 0);

    EnemyPass(p);  // the enemy's 60th pass
    const ShotGroup& g = p.groups.ShotGroupPool[0];
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.owner, 0);
    EXPECT_EQ(g.frame, 1);
    ASSERT_EQ(rig.LiveBullets(0), 1);
    const Bullet& b = g.bullets[0];
    EXPECT_EQ(b.age, 1);
    // The aim runs from where the enemy stands after its 60th move to the player, so the enemy
    // must move before the angle is taken. The bullet has then already made one step of 3 along
    // that angle.
    const double aim = std::atan2(336.0 - 130.0, 192.0 - 190.0);
    EXPECT_EQ(b.angle, aim);
    EXPECT_EQ(b.speed, 3.0);
    EXPECT_NEAR(b.x, 190.0 + 3.0 * std::cos(aim), 1e-12);
    EXPECT_NEAR(b.y, 130.0 + 3.0 * std::sin(aim), 1e-12);

    // FlipScreen starts a new frame of records, so the draws and sounds checked next come from
    // this DrawBullets call alone.
    rig.kit.FlipScreen();
    DrawBullets(p);
    ASSERT_EQ(rig.kit.draws.size(), 1u);
    // Field positions become screen positions by adding 23 to both axes. The sum is made in double
    // and narrowed to float last, and the expected value is built the same way so that it can be
    // compared exactly.
    EXPECT_EQ(rig.kit.draws[0].x, static_cast<float>(23.0 + b.x));
    EXPECT_EQ(rig.kit.draws[0].y, static_cast<float>(23.0 + b.y));
    // The pattern only asks for the sound when it runs; DrawBullets is what plays it. A test that
    // skips the draw would hear nothing.
    EXPECT_EQ(rig.PlaysOf(kEnemyShotSound), 1);

    // One bullet only: later passes move it and make no other.
    for (int pass = 0; pass < 50; pass++) {
        rig.kit.FlipScreen();
        EnemyPass(p);
        DrawBullets(p);
        EXPECT_EQ(rig.PlaysOf(kEnemyShotSound), 0);
    }
    EXPECT_EQ(rig.LiveBullets(0), 1);
    // Age 1 at birth plus 50 passes gives 51, which also shows that this is still the first bullet
    // and not a later one in the same place.
    EXPECT_EQ(b.age, 51);
}

// The wanted pass follows from the spawn: the pair makes its first pass in play pass 60, so its
// 60th is 60 + 59 = 119. StartGame has already run play pass 1, which is why 117 more passes end
// at 118.
TEST(Volleys, FirstPairOfTheYearFiresInPlayPass119WithOneSound) {
    TempAssets assets;
    GameHarness h(1, assets.root);
    h.StartGame();
    h.Passes(117);  // play passes 2 to 118
    EXPECT_EQ(h.p.play.groups.ShotGroupPool[0].state, 0);
    h.Pass();  // play pass 119: both enemies are in their 60th pass
    for (int group = 0; group < 2; group++) {
        const ShotGroup& g = h.p.play.groups.ShotGroupPool[group];
        EXPECT_EQ(g.state, 1);
        EXPECT_EQ(g.owner, group);
        EXPECT_EQ(g.bullets[0].state, 1);
        EXPECT_EQ(g.bullets[0].age, 1);
    }
    // Both groups fire in this pass, but their requests share one sound slot, so a single sound is
    // played. The play flag is checked because the records can also hold entries that are not
    // plays.
    int shotSounds = 0;
    for (const SoundRecord& s : h.kit.sounds) {
        shotSounds += s.play && h.kit.PathOf(s.sound) == kEnemyShotSound ? 1 : 0;
    }
    EXPECT_EQ(shotSounds, 1);
}

// The enemy enters its 60th pass at y 448, falls to 451 and is removed in that same move. The
// volley still opens, because reaching the start age is acted on even in the pass that culls the
// enemy.
TEST(Volleys, ACulledEnemyStillOpensItsVolleyFromWhereItWasCulled) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    Enemy& e = rig.PutEnemy(6, 200.0, 448.0, 11);  // falls 3 a pass
    e.age = 59;
    e.shotStartAge = 60;
    MoveEnemies(p);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.y, 451.0);
    const ShotGroup& g = p.groups.ShotGroupPool[0];
    ASSERT_EQ(g.state, 1);
    EXPECT_EQ(g.owner, 6);

    UpdateShotGroups(p);
    // The pattern runs while the group is still open, and only then does the pass find the owner
    // gone. That order is what lets the first bullet out; its aim uses the position left behind in
    // the freed enemy slot.
    EXPECT_EQ(g.state, 2);  // no owner: no more bullets, but the first was made
    ASSERT_EQ(rig.LiveBullets(0), 1);
    const double aim = std::atan2(336.0 - 451.0, 192.0 - 200.0);
    EXPECT_NEAR(g.bullets[0].x, 200.0 + 3.0 * std::cos(aim), 1e-12);
    EXPECT_NEAR(g.bullets[0].y, 451.0 + 3.0 * std::sin(aim), 1e-12);
}

TEST(Volleys, PatternTwoFlies10BulletsAlongTheFirstAimWhilePatternOneAimsEachAnew) {
    for (const int pattern : {2, 1}) {
        PlayRig rig;
        PlayState& p = rig.p;
        rig.PutPlayer(24, 336);
        rig.PutEnemy(0, 190.0, 30.0);
        rig.OpenGroup(0, 0, pattern);
        // The player is moved only after each update, so the first shot is aimed at x 24. The shot
        // at frame 10 already sees x 24 + 10 * 2 = 44, which makes the two patterns tell apart.
        const double first = std::atan2(336.0 - 30.0, 24.0 - 190.0);
        for (int f = 0; f < 130; f++) {
            UpdateShotGroups(p);
            p.player.PlayerX += 2;  // the player walks right
            // Shots fall on frames 0, 10, 20 and so on up to 90, ten in all; the 30 frames after
            // that show that the pattern has ended.
            EXPECT_EQ(BulletsAged(p, 0, 1), f < 100 && f % 10 == 0 ? 1 : 0) << "frame " << f;
        }
        const ShotGroup& g = p.groups.ShotGroupPool[0];
        EXPECT_EQ(rig.LiveBullets(0), 10);
        int alongFirst = 0;
        for (int b = 0; b < 10; b++) {
            alongFirst += g.bullets[b].angle == first ? 1 : 0;
        }
        // Exact equality of the angles is wanted: pattern 2 reuses the saved value for all ten
        // bullets, while pattern 1 matches it only with its first one.
        EXPECT_EQ(alongFirst, pattern == 2 ? 10 : 1) << "pattern " << pattern;
        if (pattern == 2) {
            EXPECT_EQ(g.savedAngle, first);
        }
    }
}

// The pattern is called directly, without the group pass, so the group's state stays as the test
// sets it. The angle from (100, 100) to (100, 300) is saved before the owner is looked at, but no
// bullet is made and no sound is asked for.
TEST(Volleys, PatternTwoSavesItsAngleEvenWhenItsOwnerIsGone) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(100, 300);
    rig.PutEnemy(0, 100.0, 100.0);
    ShotGroup& g = rig.OpenGroup(0, 0, 2);
    g.state = GroupOwnerGone;
    ShotPatternOf(ShotPatternId::LineAlongFirstAim)(p, 0);
    EXPECT_EQ(g.savedAngle, std::atan2(200.0, 0.0));
    EXPECT_EQ(rig.LiveBullets(0), 0);
    EXPECT_EQ(p.groups.EnemySoundRequests[kEnemyShotSoundSlot], 0);
}

TEST(Volleys, PatternFourFiresSixStacksOfTwenty) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 190.0, 30.0);
    rig.OpenGroup(0, 0, 4);
    for (int f = 0; f < 150; f++) {
        UpdateShotGroups(p);
        const int fresh = BulletsAged(p, 0, 1);
        // The stacks come on frames 0, 20, 40, 60, 80 and 100, which is 6 * 20 = 120 bullets.
        // Frame 120 would be the next multiple of 20 and must stay empty.
        EXPECT_EQ(fresh, f < 120 && f % 20 == 0 ? 20 : 0) << "frame " << f;
        if (f == 0) {
            const Bullet& lead = p.groups.ShotGroupPool[0].bullets[0];
            EXPECT_EQ(lead.speed, 4.0);
            // All twenty bullets of a stack lie exactly on each other, so on screen they look like
            // one.
            for (const Bullet& b : p.groups.ShotGroupPool[0].bullets) {
                if (b.state == 1) {
                    EXPECT_EQ(b.x, lead.x);
                    EXPECT_EQ(b.y, lead.y);
                    EXPECT_EQ(b.angle, lead.angle);
                }
            }
        }
    }
}

// One pattern run under one condition, with the sound it should give. A full group and a missing
// owner both stop bullets from being made, but only pattern 4 still asks for the sound then.
struct RequestCase {
    int pattern;
    bool full;       // all 1000 bullets of the group in flight
    bool ownerGone;  // the group's state is 2
    bool sound;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as the struct. Without it a failing case is shown as raw bytes.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern << (c.full ? "_full" : "") << (c.ownerGone ? "_ownerGone" : "");
}

class ShotRequestTest : public testing::TestWithParam<RequestCase> {};

TEST_P(ShotRequestTest, OnlyPatternFourAsksForTheSoundWhenNothingIsMade) {
    const RequestCase c = GetParam();
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 190.0, 30.0);
    ShotGroup& g = rig.OpenGroup(0, 0, c.pattern);
    if (c.full) {
        // Every place is taken in advance, so the pattern finds no room for a new bullet.
        for (int b = 0; b < kBulletsPerGroup; b++) {
            rig.PutBullet(0, b, 100.0, 100.0, 5);
        }
    }
    if (c.ownerGone) {
        g.state = GroupOwnerGone;
    }
    // The count beforehand is subtracted below, because a full case starts with its 1000 bullets
    // already in flight.
    const int before = rig.LiveBullets(0);
    // Calling the pattern itself keeps UpdateShotGroups from moving bullets or changing the
    // group's state, so both conditions hold exactly as set while it runs.
    ShotPatternOf(static_cast<ShotPatternId>(c.pattern))(p, 0);
    EXPECT_EQ(p.groups.EnemySoundRequests[kEnemyShotSoundSlot], c.sound ? 1 : 0);
    const int made = rig.LiveBullets(0) - before;
    // Pattern 4 makes a stack of 20 and the others used here make one bullet; a full group or a
    // missing owner gives none, whichever pattern runs.
    EXPECT_EQ(made, c.full || c.ownerGone ? 0 : (c.pattern == 4 ? 20 : 1));
    rig.kit.FlipScreen();
    DrawBullets(p);
    EXPECT_EQ(rig.PlaysOf(kEnemyShotSound), c.sound ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotRequestTest,
    testing::Values(RequestCase{4, false, false, true}, RequestCase{4, true, false, true},
                    RequestCase{4, false, true, true}, RequestCase{1, false, false, true},
                    RequestCase{1, true, false, false}, RequestCase{1, false, true, false},
                    RequestCase{6, true, false, false}, RequestCase{0, false, true, false}));

// The start speed follows from the drawn number. Patterns 6, 8 and 9 give 2 + 4 * drawn / 10000,
// so 7321 gives 2 + 2.9284 = 4.9284. Pattern 5 gives 1.5 + 3 * drawn / 10000, so 10000 gives 4.5.
struct SpeedCase {
    int pattern;
    int drawn;     // what RandomInt gives
    double start;  // the bullet's speed when made
    bool slows;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "pattern" << c.pattern << "_start" << c.start;
}

class BulletSpeedTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(BulletSpeedTest, RandomSpeedsAndTheSlowingToOneAndAHalf) {
    const SpeedCase c = GetParam();
    PlayRig rig;
    PlayState& p = rig.p;
    // The scripted source hands out this fixed number, which makes the random speeds predictable.
    rig.scripted.value = c.drawn;
    rig.PutPlayer(372, 399);  // the longest flight the field allows
    rig.PutEnemy(0, -50.0, -50.0);
    rig.OpenGroup(0, 0, c.pattern);
    const Bullet& b = p.groups.ShotGroupPool[0].bullets[0];
    UpdateShotGroups(p);
    // A slowing bullet loses its first 0.04 before its first move.
    const double first = c.slows ? c.start - 0.04 : c.start;
    EXPECT_NEAR(b.speed, first, 1e-12);
    // With one move made, the distance from the enemy's position at (-50, -50) equals the speed
    // after slowing, which shows that the slowing comes before the move.
    EXPECT_NEAR(std::hypot(b.x + 50.0, b.y + 50.0), first, 1e-9);

    double last = b.speed;
    for (int pass = 1; pass < 140; pass++) {
        UpdateShotGroups(p);
        // The bullet must stay in flight for all the passes, or its speed would no longer be
        // updated and the checks after this would say nothing.
        ASSERT_EQ(b.state, 1) << "pass " << pass;
        // The choice depends on the speed before this pass: above 1.5 it loses 0.04, otherwise it
        // must stay exactly the same. A start of 6.0 needs 113 losses to reach 1.48, so the 140
        // passes are enough to see it settle.
        if (c.slows && last > 1.5) {
            ASSERT_NEAR(b.speed, last - 0.04, 1e-9) << "pass " << pass;
        } else {
            ASSERT_EQ(b.speed, last) << "pass " << pass;
        }
        last = b.speed;
    }
    if (c.slows) {
        // The last loss starts from a speed above 1.5, so the result lies above 1.46 and is not
        // raised back to 1.5. A start of 2.0 ends at 2 - 13 * 0.04 = 1.48.
        EXPECT_GT(b.speed, 1.46);
        EXPECT_LE(b.speed, 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Patterns, BulletSpeedTest,
                         testing::Values(SpeedCase{6, 0, 2.0, true}, SpeedCase{6, 10000, 6.0, true},
                                         SpeedCase{8, 0, 2.0, true}, SpeedCase{8, 10000, 6.0, true},
                                         SpeedCase{9, 5000, 4.0, true}, SpeedCase{9, 7321, 4.9284, true},
                                         SpeedCase{5, 0, 1.5, false}, SpeedCase{5, 10000, 4.5, false},
                                         SpeedCase{3, 0, 1.0, false}, SpeedCase{7, 0, 3.0, false}));

// The limit is a strict comparison: a bullet at 1.5 keeps its speed, while one a hair above it
// still loses the full 0.04 and ends below 1.5.
TEST(Volleys, SlowingStopsAtOneAndAHalfExactly) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutEnemy(0, 190.0, 30.0);
    rig.OpenGroup(0, 0, 9).frame = 1;  // between two shots
    Bullet& at = rig.PutBullet(0, 0, 100.0, 100.0);
    at.speed = 1.5;
    Bullet& above = rig.PutBullet(0, 1, 200.0, 100.0);
    above.speed = 1.5000001;
    UpdateShotGroups(p);
    EXPECT_EQ(at.speed, 1.5);
    EXPECT_NEAR(above.speed, 1.4600001, 1e-12);
    // The untouched bullet still moves, 1.5 to the right from x 100.
    EXPECT_EQ(at.x, 101.5);
}

// The number of draws is part of the behaviour: a pattern that drew before knowing whether a
// bullet can be made would use up a random number for nothing.
TEST(Volleys, TheRandomTermIsDrawnOnlyForABulletReallyMade) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 190.0, 30.0);
    ShotGroup& g = rig.OpenGroup(0, 0, 6);
    g.state = GroupOwnerGone;
    // The counter is cleared here so that only draws made by the pattern calls below are counted.
    rig.scripted.calls = 0;
    ShotPatternOf(ShotPatternId::SlowingSpray)(p, 0);
    EXPECT_EQ(rig.scripted.calls, 0);
    g.state = GroupOpen;
    ShotPatternOf(ShotPatternId::SlowingSpray)(p, 0);
    EXPECT_EQ(rig.scripted.calls, 1);
    rig.OpenGroup(1, 0, 1);
    ShotPatternOf(ShotPatternId::AimedStream)(p, 1);  // a fixed speed draws nothing
    EXPECT_EQ(rig.scripted.calls, 1);
}

// ---------------------------------------------------------------------------------------
// Group life

TEST(ShotGroupLife, OpenThenOwnerGoneThenFreeWhenTheLastBulletLeaves) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 190.0, 130.0);
    const ShotGroup& g = rig.OpenGroup(0, 0, 1);
    // Pattern 1 fires every 10 frames, so 25 passes cover frames 0, 10 and 20 and leave three
    // bullets in flight.
    for (int f = 0; f < 25; f++) {
        UpdateShotGroups(p);
        EXPECT_EQ(g.state, 1);
    }
    ASSERT_EQ(rig.LiveBullets(0), 3);
    FreeSlot(p.enemies.EnemyPool[0]);
    int passes = 0;
    // The pass that removes the last bullet must also free the group; until then the group has to
    // stay in state 2. The limit of 500 turns a bullet that never leaves into a failure instead of
    // an endless loop.
    while (true) {
        UpdateShotGroups(p);
        passes += 1;
        ASSERT_LT(passes, 500);
        if (rig.LiveBullets(0) == 0) {
            EXPECT_EQ(g.state, 0);  // freed in the pass the last bullet left
            break;
        }
        ASSERT_EQ(g.state, 2);
        // Frames 30 and 40 would each have fired had the owner lived, so this covers shots that
        // were really due.
        ASSERT_EQ(BulletsAged(p, 0, 1), 0);  // no new bullets once the owner is gone
    }
    EXPECT_GT(passes, 1);
}

// Pattern 10 fires nothing, so the group holds no bullets at any time. With nothing to wait for, a
// single pass notices the missing owner and frees the group as well.
TEST(ShotGroupLife, AnEmptyGroupGoesFromOpenToFreeInOnePassWhenItsOwnerGoes) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutEnemy(0, 190.0, 130.0);
    const ShotGroup& g = rig.OpenGroup(0, 0, 10);
    for (int f = 0; f < 300; f++) {
        UpdateShotGroups(p);
    }
    EXPECT_EQ(g.state, 1);  // a live owner keeps it open, firing or not
    EXPECT_EQ(g.frame, 300);
    EXPECT_EQ(rig.LiveBullets(0), 0);
    FreeSlot(p.enemies.EnemyPool[0]);
    UpdateShotGroups(p);
    EXPECT_EQ(g.state, 0);
}

// The collision check must take in groups in state 2 as well as open ones. Slot 17 holds no enemy
// here, so the hit does not depend on a living owner.
TEST(ShotGroupLife, BulletsOfAGroupWhoseOwnerIsGoneStillHitThePlayer) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.OpenGroup(4, 17, 1).state = GroupOwnerGone;
    rig.PutBullet(4, 9, 192.0, 336.0);
    RunCollisionPass(p);
    EXPECT_EQ(GetHitState(p), HitStunned);
    EXPECT_EQ(rig.LiveBullets(4), 0);
}

TEST(ShotGroupLife, ANewEnemyInTheOwnersSlotTakesOverTheGroup) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    // Slots 0 to 2 are filled so that the next spawn has to take slot 3, the one the group names
    // as its owner.
    for (int slot = 0; slot < 3; slot++) {
        rig.PutEnemy(slot, 50.0 + 100.0 * slot, 60.0);
    }
    Enemy& owner = rig.PutEnemy(3, 100.0, 100.0);
    owner.bulletSheet = 1;
    owner.bulletCell = 5;
    const ShotGroup& g = rig.OpenGroup(0, 3, 7);  // one aimed bullet every 10 frames
    UpdateShotGroups(p);
    ASSERT_EQ(rig.LiveBullets(0), 1);
    EXPECT_EQ(g.bullets[0].sheet, 1);
    EXPECT_EQ(g.bullets[0].cell, 5);

    // The slot is emptied and filled again before the next group pass. The group knows its owner
    // only by slot number, so it never sees the gap and stays open.
    FreeSlot(p.enemies.EnemyPool[3]);  // destroyed after the group's pass
    p.enemies.SpawnFrame = 60;
    SpawnDueEnemies(p);  // row 0 takes slot 3, the lowest free one
    ASSERT_EQ(p.enemies.EnemyPool[3].state, 1);
    for (int f = 1; f <= 10; f++) {
        EnemyPass(p);
        EXPECT_EQ(g.state, 1) << "frame " << f;
    }
    ASSERT_EQ(rig.LiveBullets(0), 2);
    const Bullet& next = g.bullets[1];
    // The bullet's look is read from whoever is in the owner's slot when it is made, so the second
    // bullet carries the new enemy's sheet and cell, not the 1 and 5 set above.
    EXPECT_EQ(next.sheet, 0);
    EXPECT_EQ(next.cell, 0);
    // The bullet starts at the new enemy and has made one step of 3. Enemies move before the
    // groups, so the enemy still stands where the bullet was born.
    EXPECT_NEAR(std::hypot(next.x - p.enemies.EnemyPool[3].x, next.y - p.enemies.EnemyPool[3].y), 3.0, 1e-9);
}

// An enemy asks for a group only in the pass in which its age reaches the start age. If all 30
// groups are taken then, it does not ask again, even when one becomes free later.
TEST(ShotGroupLife, WithThirtyGroupsOpenTheNextVolleyIsLostForGood) {
    PlayRig rig;
    PlayState& p = rig.p;
    for (int slot = 0; slot < 31; slot++) {
        Enemy& e = rig.PutEnemy(slot, 10.0 * slot, 100.0);
        e.shotStartAge = 1;
        e.shotPattern = ShotPatternId::NoShots;  // never fires
    }
    MoveEnemies(p);  // all 31 reach their start age in this pass
    // Enemies are moved in slot order and each takes the lowest free group, so group and owner
    // numbers match and enemy 30 is the one left without.
    for (int group = 0; group < kShotGroupCapacity; group++) {
        EXPECT_EQ(p.groups.ShotGroupPool[group].state, 1);
        EXPECT_EQ(p.groups.ShotGroupPool[group].owner, group);
    }
    FreeSlot(p.enemies.EnemyPool[0]);
    UpdateShotGroups(p);
    EXPECT_EQ(p.groups.ShotGroupPool[0].state, 0);  // a group is free again...
    for (int pass = 0; pass < 100; pass++) {
        EnemyPass(p);
    }
    EXPECT_EQ(p.groups.ShotGroupPool[0].state, 0);  // ...but enemy 30 never fires
}

TEST(ShotGroupLife, AFullGroupMakesNoMoreBulletsUntilOneLeaves) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 190.0, 30.0);
    rig.OpenGroup(0, 0, 7);
    for (int b = 0; b < kBulletsPerGroup; b++) {
        rig.PutBullet(0, b, 100.0, 100.0);
    }
    // This reference names place 600 and not one bullet: it first shows the old bullet leaving and
    // later the new one made in the same place.
    Bullet& leaving = p.groups.ShotGroupPool[0].bullets[600];
    leaving.x = 425.0;
    leaving.speed = 1.0;  // flies right, out of the margin in its first move
    // The pattern runs before the bullets move, so place 600 becomes free too late for this
    // frame's shot. Pattern 7 tries again 10 frames later, and with the other 999 places still
    // taken it must use this one.
    UpdateShotGroups(p);  // frame 0: no room yet when the pattern runs
    EXPECT_EQ(leaving.state, 0);
    EXPECT_EQ(BulletsAged(p, 0, 1), 0);
    for (int f = 1; f <= 10; f++) {
        UpdateShotGroups(p);
    }
    EXPECT_EQ(leaving.state, 1);  // frame 10 used the freed place
    EXPECT_EQ(leaving.age, 1);
}

// ---------------------------------------------------------------------------------------
// Drawing and the shot sound

TEST(BulletDraw, RotatedByAnglePlusOneWithBilinearFilteringThenBackToNearest) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.OpenGroup(0, 0, 10);
    Bullet& a = rig.PutBullet(0, 3, 10.5, 20.25);
    a.sheet = 0;
    a.cell = 3;
    a.angle = 0.5;
    rig.OpenGroup(2, 0, 10).state = GroupOwnerGone;
    Bullet& c = rig.PutBullet(2, 0, 300.0, -40.0);
    c.sheet = 1;
    c.cell = 7;
    c.angle = -2.0;
    rig.PutBullet(1, 0, 50.0, 50.0);  // group 1 is free: its stale bullet is not drawn
    rig.kit.FlipScreen();
    DrawPlayScene(p);

    // The images are used below to tell the two bullets from all the other draws, so they have to
    // differ for the counts to mean anything.
    const int sheet0 = p.groups.BulletSheets[0][3];
    const int sheet1 = p.groups.BulletSheets[1][7];
    ASSERT_NE(sheet0, sheet1);
    int bullets = 0;
    int before = 0;  // draws made with nearest filtering before the bullets
    int after = 0;   // and after them
    for (const DrawRecord& d : rig.kit.draws) {
        if (d.image == sheet0) {
            bullets += 1;
            EXPECT_EQ(d.filter, kFilterBilinear);
            // The drawn angle is the bullet's own plus 1 radian, 0.5 giving 1.5 and -2.0 giving
            // -1.0, and both axes are again shifted by 23.
            EXPECT_EQ(d.angle, 1.5);
            EXPECT_EQ(d.x, 33.5f);
            EXPECT_EQ(d.y, 43.25f);
        } else if (d.image == sheet1) {
            bullets += 1;
            EXPECT_EQ(d.filter, kFilterBilinear);
            EXPECT_EQ(d.angle, -1.0);
            EXPECT_EQ(d.x, 323.0f);
            EXPECT_EQ(d.y, -17.0f);
        } else {
            EXPECT_EQ(d.filter, kFilterNearest);
            (bullets == 0 ? before : after) += 1;
        }
    }
    EXPECT_EQ(bullets, 2);
    EXPECT_GT(before, 0);  // the field background
    EXPECT_GT(after, 0);   // the player, the board
    // The filter is shared state of the kit. If the bullet drawing left it on bilinear, whatever
    // is drawn later would be smoothed too.
    EXPECT_EQ(rig.kit.filter, kFilterNearest);
    EXPECT_EQ(rig.kit.PathOf(sheet1), "イラスト/エネミーバレット/裏イレイザー.png");
}

TEST(BulletDraw, ManyBulletsInOneFrameGiveOneShotSound) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    for (int slot = 0; slot < 3; slot++) {
        rig.PutEnemy(slot, 100.0 + 50.0 * slot, 50.0);
    }
    rig.OpenGroup(0, 0, 7);
    rig.OpenGroup(1, 1, 4);
    rig.OpenGroup(2, 2, 8);
    // Pattern 7 fires on frames 0 and 10, pattern 4 on frame 0 and pattern 8 on 0, 4 and 8. On
    // frame 0 all three ask at once and one sound is heard.
    const int expected[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1};  // frames 0 to 10
    for (int f = 0; f <= 10; f++) {
        rig.kit.FlipScreen();
        UpdateShotGroups(p);
        DrawBullets(p);
        EXPECT_EQ(rig.PlaysOf(kEnemyShotSound), expected[f]) << "frame " << f;
    }
    // DrawBullets clears the requests once it has dealt with them; a flag left set would play the
    // sound again in the next frame.
    for (int flag : p.groups.EnemySoundRequests) {
        EXPECT_EQ(flag, 0);
    }
}

// ---------------------------------------------------------------------------------------
// Shots against enemies

struct ToughnessCase {
    // Each shot takes 10 and an enemy dies only below zero, so the shots needed are hitPoints /
    // 10, rounded down, plus 1. With 50 the fifth shot leaves 0 and a living enemy, and the sixth
    // kills it at -10.
    int hitPoints;
    int shots;
};

void PrintTo(const ToughnessCase& c, std::ostream* os) {
    *os << c.hitPoints << "hp";
}

class ToughnessTest : public testing::TestWithParam<ToughnessCase> {};

TEST_P(ToughnessTest, HitPointsMustFallBelowZero) {
    const ToughnessCase c = GetParam();
    PlayRig rig;
    PlayState& p = rig.p;
    Enemy& e = rig.PutEnemy(0, 100.0, 100.0);
    e.hitPoints = c.hitPoints;
    for (int shot = 1; shot < c.shots; shot++) {
        // Shot place 0 can be used again each time because the collision pass frees the shot on
        // contact, which the next check confirms.
        rig.PutShot(0, 100.0, 100.0);
        RunCollisionPass(p);
        ASSERT_EQ(p.shots.PlayerShotPool[0].state, 0);
        ASSERT_EQ(e.state, 1) << "after shot " << shot;
        EXPECT_EQ(e.hitPoints, c.hitPoints - 10 * shot);
    }
    rig.PutShot(0, 100.0, 100.0);
    RunCollisionPass(p);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(p.items.CreditItemPool[0].state, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToughnessTest,
                         testing::Values(ToughnessCase{50, 6}, ToughnessCase{100, 11}, ToughnessCase{0, 1},
                                         ToughnessCase{5, 1}, ToughnessCase{10, 2}, ToughnessCase{150, 16}));

// The shot lies 5 from enemies 0 and 2 and 95 from enemy 1. It is removed only after it has been
// tried against all enemies; stopping at the first contact would leave enemy 2 at 50.
TEST(ShotsAgainstEnemies, OneShotDamagesEveryEnemyItTouches) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutEnemy(0, 100.0, 100.0);
    rig.PutEnemy(1, 200.0, 100.0);
    rig.PutEnemy(2, 110.0, 100.0);
    rig.PutShot(7, 105.0, 100.0);
    RunCollisionPass(p);
    EXPECT_EQ(p.enemies.EnemyPool[0].hitPoints, 40);
    EXPECT_EQ(p.enemies.EnemyPool[1].hitPoints, 50);
    EXPECT_EQ(p.enemies.EnemyPool[2].hitPoints, 40);
    EXPECT_EQ(p.shots.PlayerShotPool[7].state, 0);
}

TEST(ShotsAgainstEnemies, TwoKillsGiveTwoItemsAndOneDestroySound) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 100.0, 100.0).hitPoints = 5;
    rig.PutEnemy(1, 300.5, 120.25).hitPoints = 5;
    rig.PutShot(0, 300.0, 120.0);
    rig.PutShot(1, 100.0, 100.0);
    rig.PutShot(2, 101.0, 100.0);  // comes after the kill: finds nothing left to hit
    rig.kit.FlipScreen();
    RunCollisionPass(p);
    EXPECT_EQ(p.enemies.EnemyPool[0].state, 0);
    EXPECT_EQ(p.enemies.EnemyPool[1].state, 0);
    EXPECT_EQ(p.shots.PlayerShotPool[2].state, 1);
    // Items in the order of the kills: enemy 1 died to shot 0, enemy 0 to shot 1.
    const CreditItem* items = p.items.CreditItemPool;
    EXPECT_EQ(items[0].state, 1);
    // The item appears at the enemy's exact position, fractions included, not at the shot's.
    EXPECT_EQ(items[0].x, 300.5);
    EXPECT_EQ(items[0].y, 120.25);
    EXPECT_EQ(items[1].state, 1);
    EXPECT_EQ(items[1].x, 100.0);
    EXPECT_EQ(items[2].state, 0);
    EXPECT_EQ(rig.PlaysOf(kDestroySound), 1);
    // A kill alone gives no credit: it drops an item, and the count rises only when the player
    // picks that up. Both items are out of reach here.
    EXPECT_EQ(GetCreditCount(p), 0);

    rig.kit.FlipScreen();
    RunCollisionPass(p);
    EXPECT_EQ(rig.PlaysOf(kDestroySound), 0);
}

// The pass must check shots before item pick-ups, so that an item dropped by a kill is already
// there to be collected. The other order would delay the credit by a pass.
TEST(ShotsAgainstEnemies, AnItemDroppedInReachIsCollectedInTheSamePass) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 210.0, 350.0).hitPoints = 5;  // 22.8 from the player's centre
    rig.PutShot(0, 210.0, 350.0);
    RunCollisionPass(p);
    EXPECT_EQ(p.enemies.EnemyPool[0].state, 0);
    EXPECT_EQ(p.items.CreditItemPool[0].state, 0);
    EXPECT_EQ(GetCreditCount(p), 1);
}

TEST(ItemPickups, EveryItemInReachIsCollectedInOnePass) {
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    SpawnCreditItem(p, 192.0, 336.0);
    SpawnCreditItem(p, 300.0, 100.0);
    // This item is 22 and 16 away, about 27.2 in all and so within the reach of 30. The one at
    // (300, 100) is far outside and stays in its place.
    SpawnCreditItem(p, 170.0, 320.0);
    SpawnCreditItem(p, 192.0, 336.0);
    RunCollisionPass(p);
    EXPECT_EQ(GetCreditCount(p), 3);
    EXPECT_EQ(p.items.CreditItemPool[1].state, 1);
}

struct AgeCase {
    bool bullet;  // an enemy bullet on the player, else a player shot on an enemy
    int age;
    bool contact;
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << (c.bullet ? "bullet" : "shot") << "_age" << c.age;
}

class AgeGateTest : public testing::TestWithParam<AgeCase> {};

// Shots and bullets with age 0 have not moved yet and are passed over on both sides: no damage, no
// hit, and the shot or bullet stays in its place. From age 1 on they count.
TEST_P(AgeGateTest, NothingTouchesBeforeItsFirstMove) {
    const AgeCase c = GetParam();
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.PutEnemy(0, 100.0, 100.0);
    if (c.bullet) {
        rig.OpenGroup(0, 0, 10);
        rig.PutBullet(0, 0, 192.0, 336.0, c.age);
        CheckBulletsAgainstPlayer(p);
        EXPECT_EQ(GetHitState(p), c.contact ? HitStunned : HitNone);
        EXPECT_EQ(p.groups.ShotGroupPool[0].bullets[0].state, c.contact ? 0 : 1);
    } else {
        rig.PutShot(0, 100.0, 100.0, c.age);
        CheckShotsAgainstEnemies(p);
        EXPECT_EQ(p.enemies.EnemyPool[0].hitPoints, c.contact ? 40 : 50);
        EXPECT_EQ(p.shots.PlayerShotPool[0].state, c.contact ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AgeGateTest,
                         testing::Values(AgeCase{false, 0, false}, AgeCase{false, 1, true},
                                         AgeCase{true, 0, false}, AgeCase{true, 1, true}));

// ---------------------------------------------------------------------------------------
// Contact distances

enum class Contact { ShotEnemy, BulletPlayer, ItemPlayer };

// One placing around a fixed target, and whether it touches. The limits are 22 for a shot on an
// enemy, 27 for a bullet on the player and 30 for an item, and a distance equal to the limit is no
// contact.
struct DistanceCase {
    Contact kind;
    double x;  // the shot, bullet or item; the enemy stands at (100, 100), the player at (192, 336)
    double y;
    bool contact;
};

void PrintTo(const DistanceCase& c, std::ostream* os) {
    // The names are picked by the value of the enum, so they must stay in the order in which
    // Contact lists its kinds.
    const char* const names[] = {"shot", "bullet", "item"};
    *os << names[static_cast<int>(c.kind)] << "_x" << c.x << "_y" << c.y;
}

class ContactDistanceTest : public testing::TestWithParam<DistanceCase> {};

TEST_P(ContactDistanceTest, OnlyAStrictlySmallerDistanceTouches) {
    const DistanceCase c = GetParam();
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    switch (c.kind) {
    case Contact::ShotEnemy:
        rig.PutEnemy(0, 100.0, 100.0);
        rig.PutShot(0, c.x, c.y);
        // The distance test is asked before the check pass runs, because a contact removes the
        // shot or bullet it would look at. Both must agree, so the pass can add no other condition
        // for these placings.
        EXPECT_EQ(ShotHitsEnemy(p, 0, 0), c.contact);
        CheckShotsAgainstEnemies(p);
        EXPECT_EQ(p.enemies.EnemyPool[0].hitPoints < 50, c.contact);
        break;
    case Contact::BulletPlayer:
        rig.OpenGroup(0, 0, 10);
        rig.PutBullet(0, 0, c.x, c.y);
        EXPECT_EQ(BulletHitsPlayer(p, 0, 0), c.contact);
        CheckBulletsAgainstPlayer(p);
        EXPECT_EQ(GetHitState(p) == HitStunned, c.contact);
        break;
    case Contact::ItemPlayer:
        SpawnCreditItem(p, c.x, c.y);
        CheckItemPickups(p);
        EXPECT_EQ(GetCreditCount(p) == 1, c.contact);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Radii, ContactDistanceTest,
                         testing::Values(
                             // A shot's position is truncated; 22 pixels is not a contact.
                             DistanceCase{Contact::ShotEnemy, 122.0, 100.0, false},
                             DistanceCase{Contact::ShotEnemy, 121.0, 100.0, true},
                             DistanceCase{Contact::ShotEnemy, 122.9, 100.0, false},
                             DistanceCase{Contact::ShotEnemy, 100.0, 78.0, false},
                             DistanceCase{Contact::ShotEnemy, 78.0, 100.0, false},
                             DistanceCase{Contact::ShotEnemy, 78.5, 100.0, false},
                             DistanceCase{Contact::ShotEnemy, 100.0, 121.9, true},
                             // A bullet keeps its fractions; 27 pixels is not a contact.
                             DistanceCase{Contact::BulletPlayer, 219.0, 336.0, false},
                             DistanceCase{Contact::BulletPlayer, 218.99, 336.0, true},
                             DistanceCase{Contact::BulletPlayer, 192.0, 309.0, false},
                             DistanceCase{Contact::BulletPlayer, 165.5, 336.0, true},
                             DistanceCase{Contact::BulletPlayer, 192.0, 363.0, false},
                             // An item's position is truncated; 30 pixels is not a contact.
                             DistanceCase{Contact::ItemPlayer, 222.0, 336.0, false},
                             DistanceCase{Contact::ItemPlayer, 221.9, 336.0, true},
                             DistanceCase{Contact::ItemPlayer, 210.0, 360.0, false},
                             DistanceCase{Contact::ItemPlayer, 209.0, 360.0, true},
                             DistanceCase{Contact::ItemPlayer, 192.0, 306.0, false},
                             DistanceCase{Contact::ItemPlayer, 192.0, 365.9, true},
                             DistanceCase{Contact::ItemPlayer, 162.5, 336.0, false}));

// ---------------------------------------------------------------------------------------
// The player's hit

TEST(PlayerHit, OneBulletIsRemovedPerPassInGroupThenBulletOrder) {
    // Only the order of places decides which bullet goes first, not the distance. The bullet at
    // place 3 is 4 pixels off and is removed before the one 3 pixels off, while the one exactly on
    // the player, in group 1, goes last.
    PlayRig rig;
    PlayState& p = rig.p;
    rig.PutPlayer(192, 336);
    rig.OpenGroup(0, 0, 10);
    rig.OpenGroup(1, 0, 10);
    rig.PutBullet(1, 0, 192.0, 336.0);
    rig.PutBullet(0, 7, 195.0, 336.0);
    rig.PutBullet(0, 3, 192.0, 340.0);
    rig.kit.FlipScreen();
    RunCollisionPass(p);
    EXPECT_EQ(p.groups.ShotGroupPool[0].bullets[3].state, 0);
    EXPECT_EQ(p.groups.ShotGroupPool[0].bullets[7].state, 1);
    EXPECT_EQ(p.groups.ShotGroupPool[1].bullets[0].state, 1);
    EXPECT_EQ(GetHitState(p), HitStunned);
    EXPECT_EQ(rig.PlaysOf(kPlayerHitSound), 1);
    EXPECT_EQ(p.collisions.HitTimer, 1);

    rig.kit.FlipScreen();
    RunCollisionPass(p);
    EXPECT_EQ(p.groups.ShotGroupPool[0].bullets[7].state, 0);
    EXPECT_EQ(p.groups.ShotGroupPool[1].bullets[0].state, 1);
    // A bullet that touches during a hit is used up but does not set the timer back to 1, so a
    // stream of bullets cannot lengthen the hit.
    EXPECT_EQ(p.collisions.HitTimer, 2);  // the hit goes on, not restarted
    EXPECT_EQ(rig.PlaysOf(kPlayerHitSound), 0);

    RunCollisionPass(p);
    EXPECT_EQ(p.groups.ShotGroupPool[1].bullets[0].state, 0);
    EXPECT_EQ(p.collisions.HitTimer, 3);
}

// Whole frames with the right key held: a bullet is put on the player before every
// frame from F on, so that a new hit comes as soon as one is possible.
TEST(PlayerHit, LastsSixtyOneFramesAndTheNextComesInFramePlus62) {
    TempAssets assets;
    GameHarness h(1, assets.root);
    PlayState& p = h.p.play;
    h.StartGame();
    h.Passes(4, {kKeyRight});
    const std::string overlay = "イラスト/自機/停学.png";
    int x = p.player.PlayerX;
    for (int n = 0; n <= 63; n++) {  // frame F + n
        ShotGroup& g = p.groups.ShotGroupPool[0];
        // The group is set up anew before every frame, because the pass that removes its only
        // bullet also frees a group without an owner.
        g.state = GroupOwnerGone;  // no owner, bullets standing still
        MarkShotGroupTaken(p, 0);
        g.shotPattern = ShotPatternId::NoShots;
        g.owner = 998;
        g.bulletTop = 1;
        Bullet& b = g.bullets[0];
        // Clearing the place leaves the bullet without speed, and age 1 lets it touch at once. The
        // player's step of 3 in the frame keeps it well inside the contact distance of 27.
        b = Bullet{};
        b.state = BulletFlying;
        b.age = 1;
        b.x = GetPlayerX(p);
        b.y = GetPlayerY(p);
        h.Pass({kKeyRight});

        // Frames F to F+60 are the 61 stunned ones. In F+61 the hit ends and the bullet on the
        // player is still removed without starting a new one; the first new hit comes in F+62.
        const bool hitNow = n == 0 || n == 62;
        const bool stunned = n <= 60 || n >= 62;
        // The player moves before the collision pass. So the step in frame F still happens, and
        // F+61 has none although the hit is over by its end, because the move came while the
        // player was still stunned.
        const bool moved = n == 0 || n == 62;
        EXPECT_EQ(b.state, 0) << "frame F+" << n;  // removed in every pass
        EXPECT_EQ(GetHitState(p), stunned ? HitStunned : HitNone) << "frame F+" << n;
        int overlays = 0;
        for (const DrawRecord& d : h.kit.draws) {
            overlays += h.kit.PathOf(d.image) == overlay ? 1 : 0;
        }
        EXPECT_EQ(overlays, stunned ? 1 : 0) << "frame F+" << n;
        EXPECT_EQ(h.Played(kPlayerHitSound), hitNow) << "frame F+" << n;
        EXPECT_EQ(p.player.PlayerX, moved ? x + 3 : x) << "frame F+" << n;
        // The new position becomes the base for the next frame, so each frame is checked for its
        // own step of 3 or 0.
        x = p.player.PlayerX;
    }
}

}  // namespace
