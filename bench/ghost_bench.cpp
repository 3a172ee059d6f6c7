// The live pass with and without a ghost beside it. LiveYear plays a whole cleared year
// (the autoplayer's of seed 5, recorded once, 4300 passes) on the headless kit, the kit
// of the runner and the tests, the way the game plays a replay back; with a ghost (the
// autoplayer's clear of seed 2) each pass is followed by the ghost's, as the game does.
// The counter pass_us is one live pass in microseconds; the ratio of the two runs' medians
// is what a ghost costs. LiveYearOnTheRealKit is the same year in a window on the real kit
// (the game's live pass); GhostPass is the ghost's pass alone.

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

// One whole live year per iteration on the kit `makeKit` gives, with or without a ghost.
void RaceLiveYear(benchmark::State& state, const std::function<std::unique_ptr<Kit>(uint64_t)>& makeKit) {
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
    RaceLiveYear(state, [](uint64_t) {
        SdlKitOptions options;
        options.paced = false;
        return std::make_unique<SdlKit>(options);
    });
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
