// The verifier and the runner, timed in one process (no process start-up):
//   VerifyYear        one replay of a whole school year verified (the autoplayer's year of
//                     seed 2 that runs out of time, then the title, then the window closed);
//   VerifyBatch       eight replays (clears, years out of time, an overshoot) verified one
//                     after another, as a board's worker does; the time is per replay;
//   VerifyTwoThreads  the batch verified in two threads at once; the time is per replay;
//   TracedYear        an autoplayed year with the runner's trace line written every pass.
// Each replay is recorded once before timing and verified from its file, through
// VerifyReplay, the function --verify has always called.
// The counter x_realtime says how many times faster than 60 frames a second it goes.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "replay/replay_text.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

struct RecordedFile {
    std::string path;
    long long passes;
};

// The replay files written, removed at the end.
std::vector<std::string>& WrittenFiles() {
    static std::vector<std::string> paths;
    return paths;
}

// Records the autoplayer's run and writes it as a replay file in the temporary folder.
RecordedFile RecordToFile(AutoplayMode mode, uint64_t seed, long long maxPasses) {
    const Replay replay = RecordAutoplayRun(mode, seed, maxPasses);
    const std::string path = "/tmp/porukaton-verify-bench-" + std::to_string(getpid()) + "-" +
                             std::to_string(static_cast<int>(mode)) + "-" + std::to_string(seed) + ".replay";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << WriteReplay(replay);
    WrittenFiles().push_back(path);
    return RecordedFile{path, replay.passes};
}

const std::vector<RecordedFile>& Year() {
    static const std::vector<RecordedFile> files = {RecordToFile(AutoplayMode::Timeout, 2, 7300)};
    return files;
}

const std::vector<RecordedFile>& Batch() {
    static const std::vector<RecordedFile> files = {
        RecordToFile(AutoplayMode::Clear, 1, 20000),    RecordToFile(AutoplayMode::Clear, 2, 20000),
        RecordToFile(AutoplayMode::Clear, 5, 20000),    RecordToFile(AutoplayMode::Clear, 11, 20000),
        RecordToFile(AutoplayMode::Timeout, 2, 7300),   RecordToFile(AutoplayMode::Timeout, 3, 7300),
        RecordToFile(AutoplayMode::Overshoot, 2, 9000), RecordToFile(AutoplayMode::Timeout, 7, 7300),
    };
    return files;
}

long long VerifyAll(const std::vector<RecordedFile>& files) {
    long long passes = 0;
    std::string line;
    for (const RecordedFile& file : files) {
        benchmark::DoNotOptimize(VerifyReplay(file.path, "", line));
        passes += file.passes;
    }
    return passes;
}

void Report(benchmark::State& state, long long passesPerIteration, long long replaysPerIteration) {
    state.SetItemsProcessed(state.iterations() * replaysPerIteration);
    state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(passesPerIteration) * kFrameSeconds,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void VerifyYear(benchmark::State& state) {
    const std::vector<RecordedFile>& files = Year();
    long long passes = 0;
    for ([[maybe_unused]] auto _ : state) {
        passes = VerifyAll(files);
    }
    Report(state, passes, 1);
}
BENCHMARK(VerifyYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void VerifyBatch(benchmark::State& state) {
    const std::vector<RecordedFile>& files = Batch();
    long long passes = 0;
    for ([[maybe_unused]] auto _ : state) {
        passes = VerifyAll(files);
    }
    Report(state, passes, static_cast<long long>(files.size()));
}
BENCHMARK(VerifyBatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void VerifyTwoThreads(benchmark::State& state) {
    const std::vector<RecordedFile>& files = Batch();
    long long passes = 0;
    for ([[maybe_unused]] auto _ : state) {
        std::thread other([&files] { VerifyAll(files); });
        passes = 2 * VerifyAll(files);
        other.join();
    }
    Report(state, passes, 2 * static_cast<long long>(files.size()));
}
BENCHMARK(VerifyTwoThreads)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void TracedYear(benchmark::State& state) {
    long long passes = 0;
    size_t bytes = 0;
    for ([[maybe_unused]] auto _ : state) {
        Autoplayer autoplayer(AutoplayMode::Overshoot, 2);
        std::string line;
        bytes = 0;
        SimRun run;
        run.seed = 2;
        run.maxPasses = 7201;
        run.chooseInput = AutoplayInput(autoplayer);
        run.afterPass = [&line, &bytes](const Program& p, const HeadlessKit& kit, long long pass) {
            line.clear();
            AppendTraceLine(p, kit, pass, line);
            bytes += line.size();
        };
        passes = RunSimulation(run).passes;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["trace_bytes"] = static_cast<double>(bytes);
    Report(state, passes, 1);
}
BENCHMARK(TracedYear)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : WrittenFiles()) {
        std::remove(path.c_str());
    }
    return 0;
}
