// The heaviest play frame the pools allow, on the headless kit: 999 live enemies, 30 open
// shot groups of 1000 bullets each, 200 player shots and 30 credit items; one update pass
// and one draw pass of the play scene per iteration.
//
// Everything in it stands still and nothing touches anything else, so every pass does the
// full work (every distance test is made, none ends a loop early) and the state stays the
// same worst case from one iteration to the next. The counter frame_share is the time of
// one iteration as a share of the 16.67 ms frame.

#include <benchmark/benchmark.h>

#include "core/input.h"
#include "core/shared_resources.h"
#include "play/play_scene.h"
#include "play_rig.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Fills every pool. Enemies hover in the upper part of the field, the shots stand in a band
// below them, the bullets fill the rest of the field away from the player, and the items
// lie out of the player's reach.
void BuildWorstCase(PlayRig& rig) {
    PlayState& p = rig.p;
    LoadSharedResources(p.core);  // the status board's font
    SetButtonMap(p.core);
    rig.PutPlayer(192, 336);
    for (int slot = 0; slot < kEnemyCapacity; slot++) {
        const int column = slot % 37;
        const int row = slot / 37;
        Enemy& e = rig.PutEnemy(slot, 10.0 + column * 10.0, 10.0 + row * 7.0);
        e.hitPoints = 1000000;
        e.cell = 3;
    }
    for (int shot = 0; shot < kShotCapacity; shot++) {
        const int column = shot % 50;
        const int row = shot / 50;
        rig.PutShot(shot, 20.0 + column * 7.0, 240.0 + row * 5.0).speed = 0.0;
    }
    for (int group = 0; group < kShotGroupCapacity; group++) {
        rig.OpenGroup(group, group, 9).frame = 1;  // fires every 10th frame into a full group, slows
        for (int b = 0; b < kBulletsPerGroup; b++) {
            const int n = group * kBulletsPerGroup + b;
            Bullet& bullet = rig.PutBullet(group, b, (n % 150) * 2.5, 270.0 + (n / 150) % 40 * 1.0);
            if (bullet.x > 140.0 && bullet.x < 250.0) {
                bullet.y += 110.0;  // below the player, out of reach
            }
            bullet.angle = 0.3 * (n % 20);
            bullet.speed = 0.0;
        }
    }
    for (int item = 0; item < kItemCapacity; item++) {
        SpawnCreditItem(p, 10.0 + item * 12.0, 230.0);
        p.items.CreditItemPool[item].fallSpeed = 0.0;
    }
}

int LiveEnemyCount(const PlayState& p) {
    int n = 0;
    for (const Enemy& e : p.enemies.EnemyPool) {
        n += e.state;
    }
    return n;
}

int LiveBulletCount(const PlayState& p) {
    int n = 0;
    for (const ShotGroup& g : p.groups.ShotGroupPool) {
        for (const Bullet& b : g.bullets) {
            n += g.state != 0 ? b.state : 0;
        }
    }
    return n;
}

int LiveShotCount(const PlayState& p) {
    int n = 0;
    for (const PlayerShot& s : p.shots.PlayerShotPool) {
        n += s.state;
    }
    return n;
}

int LiveItemCount(const PlayState& p) {
    int n = 0;
    for (const CreditItem& i : p.items.CreditItemPool) {
        n += i.state;
    }
    return n;
}

bool StillWorstCase(const PlayState& p) {
    return LiveEnemyCount(p) == kEnemyCapacity &&
           LiveBulletCount(p) == kShotGroupCapacity * kBulletsPerGroup && LiveShotCount(p) == kShotCapacity &&
           LiveItemCount(p) == kItemCapacity && GetHitState(p) == HitNone;
}

void BM_PlayFrameWorstCase(benchmark::State& state) {
    PlayRig rig;
    BuildWorstCase(rig);
    PlayState& p = rig.p;
    if (!StillWorstCase(p)) {
        state.SkipWithError("the worst case could not be built");
        return;
    }
    size_t draws = 0;
    for ([[maybe_unused]] auto _ : state) {
        rig.kit.FlipScreen();
        UpdatePlayScene(p);
        DrawPlayScene(p);
        draws = rig.kit.draws.size();
        benchmark::DoNotOptimize(draws);
    }
    if (!StillWorstCase(p)) {
        state.SkipWithError("the state left the worst case during the run");
        return;
    }
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The two passes apart, to see where the time goes.
void BM_PlayUpdateWorstCase(benchmark::State& state) {
    PlayRig rig;
    BuildWorstCase(rig);
    PlayState& p = rig.p;
    for ([[maybe_unused]] auto _ : state) {
        UpdatePlayScene(p);
    }
    if (!StillWorstCase(p)) {
        state.SkipWithError("the state left the worst case during the run");
    }
}

void BM_PlayDrawWorstCase(benchmark::State& state) {
    PlayRig rig;
    BuildWorstCase(rig);
    PlayState& p = rig.p;
    UpdatePlayScene(p);
    for ([[maybe_unused]] auto _ : state) {
        rig.kit.FlipScreen();
        DrawPlayScene(p);
    }
    state.counters["draws"] = static_cast<double>(rig.kit.draws.size());
}

}  // namespace

BENCHMARK(BM_PlayFrameWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayUpdateWorstCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayDrawWorstCase)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
