// Nothing is allocated during play: every pool is a fixed array and the headless kit's
// per-frame records keep their room from frame to frame. This program replaces the global
// allocation functions to count every allocation, so it is a test program of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game_harness.h"
#include "play/collisions.h"
#include "play/credit_counter.h"
#include "play/enemies.h"
#include "play/player.h"
#include "play/player_shots.h"
#include "play/shot_groups.h"
#include "play/term_clock.h"
#include "play_rig.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size != 0 ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

// Not inlined, so that the compiler does not see new-allocated blocks reach free().
[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete[](void* block) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

// What the measured passes went through, to be sure they did the work of real play.
struct PlayTally {
    int mostBullets = 0;
    int mostEnemies = 0;
    int hits = 0;
    int credits = 0;
};

int LiveBullets(const Program& p) {
    int n = 0;
    for (const ShotGroup& g : p.play.groups.ShotGroupPool) {
        for (const Bullet& b : g.bullets) {
            n += b.state;
        }
    }
    return n;
}

int LiveEnemies(const Program& p) {
    int n = 0;
    for (const Enemy& e : p.play.enemies.EnemyPool) {
        n += e.state;
    }
    return n;
}

// One pass of play: the shot button held, sweeping across the field and back.
void PlayPass(GameHarness& h, int pass, PlayTally& tally) {
    const int phase = pass % 240;
    if (phase < 120) {
        h.Pass({kKeyZ, kKeyLeft});
    } else {
        h.Pass({kKeyZ, kKeyRight});
    }
    const Program& p = h.p;
    const int bullets = LiveBullets(p);
    const int enemies = LiveEnemies(p);
    tally.mostBullets = bullets > tally.mostBullets ? bullets : tally.mostBullets;
    tally.mostEnemies = enemies > tally.mostEnemies ? enemies : tally.mostEnemies;
    tally.hits += p.play.collisions.HitState == HitStunned && p.play.collisions.HitTimer == 1 ? 1 : 0;
    tally.credits = GetCreditCount(p.play);
}

// Sets up the next frame to make every sound of play at once: the player's shot, an
// enemy volley, an enemy destroyed and the player hit (the title and the first frames
// never made more than two sounds in one frame).
void ArrangeEverySoundAtOnce(Program& p) {
    p.play.shots.FireCounter = 5;  // the shot button is held: the 6th held pass fires
    Enemy& target = p.play.enemies.EnemyPool[998];
    target = Enemy{};
    target.state = EnemyAlive;
    target.motionPattern = MotionPatternId::HoverRise;
    target.wait = 100000;
    target.x = 30.0;
    target.y = 30.0;
    target.hitPoints = -1;
    p.play.shots.PlayerShotPool[199] = PlayerShot{ShotFlying, 10, 1, 30.0, 50.0, 0.0};
    MarkShotSlotTaken(p.play, 199);
    Enemy& gunner = p.play.enemies.EnemyPool[997];
    gunner = target;
    gunner.x = 300.0;
    gunner.hitPoints = 100;
    MarkEnemySlotTaken(p.play, 998);
    ShotGroup& g = p.play.groups.ShotGroupPool[29];
    g = ShotGroup{};
    g.state = GroupOpen;
    MarkShotGroupTaken(p.play, 29);
    g.shotPattern = ShotPatternId::EndlessAimedStream;
    g.owner = 997;
    g.bulletTop = 1000;
    g.bullets[999] = Bullet{BulletFlying, 0, 1, 0, GetPlayerX(p.play), GetPlayerY(p.play), 0.0, 0.0};
}

TEST(PlayAllocations, NothingIsAllocatedAfterTheFirstFramesOfPlay) {
    TempAssets assets;
    const long atStart = allocations.load();
    GameHarness h(3, assets.root);
    h.StartGame();  // loading and the first frames allocate
    EXPECT_GT(allocations.load(), atStart);
    PlayTally warmUp;
    for (int pass = 0; pass < 10; pass++) {
        PlayPass(h, pass, warmUp);
    }

    PlayTally tally;
    const long before = allocations.load();
    int mostSounds = 0;
    for (int pass = 10; pass < 6000; pass++) {
        if (pass == 3000) {
            ArrangeEverySoundAtOnce(h.p);
        }
        PlayPass(h, pass, tally);
        const int sounds = static_cast<int>(h.kit.sounds.size());
        mostSounds = sounds > mostSounds ? sounds : mostSounds;
    }
    const long during = allocations.load() - before;

    EXPECT_EQ(during, 0);
    EXPECT_EQ(GetYearPhase(h.p.play), YearRunning);
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    // The measured passes saw enemies, bullets, hits and credits.
    EXPECT_GT(tally.mostEnemies, 1);
    EXPECT_GT(tally.mostBullets, 1);
    EXPECT_GT(tally.hits, 0);
    EXPECT_GT(tally.credits, 0);
    EXPECT_EQ(mostSounds, 4);
    std::printf("allocations during %d passes: %ld; most enemies %d, most bullets %d, hits %d, credits %d\n",
                5990, during, tally.mostEnemies, tally.mostBullets, tally.hits, tally.credits);
}

}  // namespace
