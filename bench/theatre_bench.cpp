// The replay theatre's seek, timed: a seek plays the run again from its start on the
// quiet kit, so its cost is the passes up to the target. SeekToLastMonth seeks a whole
// school year (the autoplayer's year of seed 2 that runs out of time, recorded once)
// from its start to the start of its last month on the headless kit, the kit under the theatre's in the
// runner and the tests; in the game the kit under it is the SDL kit, kept quiet the
// same way.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_loop.h"
#include "app/program.h"
#include "host/theatre_run.h"
#include "platform/headless/headless_kit.h"
#include "replay/replay_kit.h"
#include "shell/theatre.h"
#include "shell/theatre_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"

namespace {

constexpr uint64_t kSeed = 2;
constexpr long long kLastMonthOfYear = 11;

void SeekToLastMonth(benchmark::State& state) {
    const Replay recorded = RecordAutoplayRun(AutoplayMode::Timeout, kSeed, 7300);
    // Pass 2 enters the year; its last month starts eleven months of passes later.
    const long long target = 2 + kLastMonthOfYear * kFramesPerMonth;
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        HeadlessKit headless(recorded.seed, "");
        Replay replay = recorded;
        Theatre theatre;
        theatre.total = replay.passes;
        theatre.barShown = false;
        GameWatch watch;
        TheatreKit theatreKit(headless, theatre);
        ReplayKit replayKit(theatreKit, replay, ReplayKit::Mode::Play);
        auto program = std::make_unique<Program>(replayKit);
        StartUp(*program);
        RunLoopPass(*program);
        state.ResumeTiming();
        const bool landed = SeekTheatre(program, replayKit, theatreKit, theatre, watch, target);
        benchmark::DoNotOptimize(landed);
        if (!landed || replayKit.Passes() != target) {
            state.SkipWithError("the seek did not land on its pass");
            break;
        }
    }
    state.counters["passes"] = static_cast<double>(target);
}
BENCHMARK(SeekToLastMonth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
