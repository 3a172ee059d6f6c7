// The live pass with and without a ghost beside it. LiveYear plays a whole cleared year
// (the autoplayer's of seed 5, recorded once, 4300 passes) on the headless kit, the kit
// of the runner and the tests, the way the game plays a replay back; with a ghost (the
// autoplayer's clear of seed 2) each pass is followed by the ghost's, as the game does.
// The counter pass_us is one live pass in microseconds; the ratio of the two runs' medians
// is what a ghost costs. LiveYearOnTheRealKit is the same year in a window on the real kit
// (the game's live pass), the ghost's student and the split drawn over it as the host
// draws them; GhostPass is the ghost's pass alone.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/main_loop.h"
#include "app/program.h"
#include "ghost/ghost.h"
#include "ghost/ghost_race.h"
#include "platform/headless/headless_kit.h"
#include "platform/sdl/sdl_kit.h"
#include "play/play_field.h"
#include "play/player.h"
#include "replay/replay_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"

namespace {

const Replay& LiveRun() {
    static const Replay replay = RecordAutoplayRun(AutoplayMode::Clear, 5, 20000);
    return replay;
}

const Replay& GhostRun() {
    static const Replay replay = RecordAutoplayRun(AutoplayMode::Clear, 2, 20000);
    return replay;
}

// What is drawn over the live picture after each pass with a ghost (nothing headless).
using GhostOverlay = std::function<void(Kit& inner, const Program& live, const GhostRace& race)>;

// One whole live year per iteration on the kit `makeKit` gives, with or without a ghost.
void RaceLiveYear(benchmark::State& state, const std::function<std::unique_ptr<Kit>(uint64_t)>& makeKit,
                  const GhostOverlay& overlay = {}) {
    const bool withGhost = state.range(0) != 0;
    long long passes = 0;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        Replay replay = LiveRun();
        const std::unique_ptr<Kit> inner = makeKit(replay.seed);
        ReplayKit kit(*inner, replay, ReplayKit::Mode::Play);
        auto program = std::make_unique<Program>(kit);
        if (StartUp(*program) != 0) {
            state.SkipWithError("the kit could not be started");
            break;
        }
        GhostRace race;
        std::string error;
        if (withGhost && !LoadGhost(race.ghost, GhostRun(), 0, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        passes = 0;
        while (RunLoopPass(*program)) {
            passes += 1;
            if (withGhost) {
                FollowLivePass(race, ViewOfPass(*program));
                if (overlay) {
                    overlay(*inner, *program, race);
                }
            }
        }
        benchmark::DoNotOptimize(race.resultKnown);
        state.PauseTiming();
        if (withGhost && !race.resultKnown) {
            state.SkipWithError("the ghost did not race the year");
        }
        ShutDown(*program);
        program.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["pass_us"] = benchmark::Counter(static_cast<double>(state.iterations() * passes) * 1e-6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LiveYear(benchmark::State& state) {
    RaceLiveYear(state, [](uint64_t seed) { return std::make_unique<HeadlessKit>(seed, ""); });
}
BENCHMARK(LiveYear)->ArgName("ghost")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same on the real kit, unpaced, drawing the generated pack's pictures (in the
// folder PORUKATON_BENCH_ASSETS names) in a window: bench/run-kit-bench.sh runs it.
void LiveYearOnTheRealKit(benchmark::State& state) {
    const char* assets = std::getenv("PORUKATON_BENCH_ASSETS");
    static const bool entered = assets != nullptr && chdir(assets) == 0;
    if (!entered) {
        state.SkipWithError("PORUKATON_BENCH_ASSETS names no asset folder");
        return;
    }
    // As the host draws it: the ghost's student see-through and the split's line.
    int font = kFailureHandle;
    const GhostOverlay overlay = [&font](Kit& inner, const Program& live, const GhostRace& race) {
        if (!GhostShown(race)) {
            return;
        }
        auto& sdl = static_cast<SdlKit&>(inner);
        if (font == kFailureHandle) {
            font = sdl.CreateFontToHandle("メイリオ", 16, 3, kFontAntialiasedEdge, -1, 1, 0, -1);
        }
        const Player& student = GetPlayer(live.play);
        const GhostView& ghost = race.ghost.view;
        if (!GhostHiddenByLive(ghost, student.PlayerX, student.PlayerY)) {
            sdl.DrawImageFaded(static_cast<float>(ghost.playerX + GetFieldLeft()),
                               static_cast<float>(ghost.playerY + GetFieldTop()),
                               student.PlayerCells[ghost.animationCell], GhostLookFor(false).alpha);
        }
        const std::string split = "ghost: " + SplitText(race.split);
        sdl.DrawTextWithFont(30, 461, split.c_str(), sdl.MakeColor(250, 250, 250), font,
                             sdl.MakeColor(40, 40, 60), 0);
    };
    RaceLiveYear(
        state,
        [&font](uint64_t) {
            font = kFailureHandle;  // a new kit each year
            SdlKitOptions options;
            options.paced = false;
            return std::make_unique<SdlKit>(options);
        },
        overlay);
}
BENCHMARK(LiveYearOnTheRealKit)
    ->ArgName("ghost")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void GhostPass(benchmark::State& state) {
    Ghost ghost;
    std::string error;
    if (!LoadGhost(ghost, GhostRun(), 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    long long steps = 0;
    for ([[maybe_unused]] auto _ : state) {
        if (ghost.ended) {
            state.PauseTiming();
            PrimeGhost(ghost, error);
            state.ResumeTiming();
        }
        StepGhost(ghost);
        steps += 1;
    }
    benchmark::DoNotOptimize(ghost.view);
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(GhostPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
