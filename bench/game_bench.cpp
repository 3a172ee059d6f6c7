// The whole game, timed.
//
// On the headless kit, one iteration is a whole run of the runner (start-up, the loop,
// shutdown):
//   AutoplayYear   the title and a full 7200-frame school year played by the
//                  autoplayer (the overshoot run of seed 2, which plays the year out);
//   AutoplayClear  the autoplayer from the title to the clear screen and the end;
//   HeldShotYear   the same year with Z held and no autoplayer: the game's own share.
// The counter x_realtime says how many times faster than the 60 frames a second of
// the real game the run goes (Google Benchmark shows it as a rate, with "/s").
//
// In a window (the real kit; under a virtual X server when there is no display, see
// bench/run-kit-bench.sh), StartUpToTitle is the game's start-up from making the kit
// to the return of the FlipScreen that presents the first title picture, in the
// folder of the generated asset pack (PORUKATON_BENCH_ASSETS, or the working folder).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr long long kYearFrames = 7200;

void RunAndCount(benchmark::State& state, AutoplayMode mode, uint64_t seed, long long maxPasses) {
    long long passes = 0;
    for ([[maybe_unused]] auto _ : state) {
        Autoplayer autoplayer(mode, seed);
        SimRun run;
        run.seed = seed;
        run.maxPasses = maxPasses;
        run.chooseInput = AutoplayInput(autoplayer);
        const SimResult result = RunSimulation(run);
        passes = result.passes;
        benchmark::DoNotOptimize(result);
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(passes) * kFrameSeconds,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void AutoplayYear(benchmark::State& state) {
    // Pass 1 is the title, pass 2 enters the play scene, passes 2 to 7201 are the year.
    RunAndCount(state, AutoplayMode::Overshoot, 2, kYearFrames + 1);
}
BENCHMARK(AutoplayYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void AutoplayClear(benchmark::State& state) {
    RunAndCount(state, AutoplayMode::Clear, 1, -1);
}
BENCHMARK(AutoplayClear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void HeldShotYear(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        SimRun run;
        run.maxPasses = kYearFrames + 1;
        run.chooseInput = [](const Program&, long long) {
            FrameInput in;
            in.keys[kKeyZ] = 1;
            return in;
        };
        benchmark::DoNotOptimize(RunSimulation(run));
    }
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(kYearFrames + 1) * kFrameSeconds,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(HeldShotYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void StartUpToTitle(benchmark::State& state) {
    const char* assets = std::getenv("PORUKATON_BENCH_ASSETS");
    if (assets != nullptr && chdir(assets) != 0) {
        state.SkipWithError("cannot enter PORUKATON_BENCH_ASSETS");
        return;
    }
    for ([[maybe_unused]] auto _ : state) {
        auto kit = std::make_unique<SdlKit>(SdlKitOptions{});
        auto program = std::make_unique<Program>(*kit);
        if (StartUp(*program) != 0) {
            state.SkipWithError("the kit could not be started (no display?)");
            return;
        }
        RunLoopPass(*program);  // draws the title
        kit->FlipScreen();      // presents it
        state.PauseTiming();
        ShutDown(*program);
        program.reset();
        kit.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToTitle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
