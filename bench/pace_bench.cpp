// The real kit's pace as a player feels it, in a window: how soon a key press
// reaches the screen, how much of a processor the game takes while it waits,
// and how evenly its frames come. Each is measured with the kit's pace
// (lateInput) and with the pace of earlier versions (before), in the same run.
// Run under an X server; bench/run-kit-bench.sh starts a virtual one.
//
// InputToPresent/retrace/late/sdlqueue: key presses sent at random moments
// (bench/x_key_presser.h) through the X server, or with sdlqueue:1 straight
// into SDL's event queue. The loop is the game's own order of calls
// (FlipScreen, ProcessMessages, ClearScreen, ReadAllKeys, then about 0.5 ms of
// drawing: 300 turned bullets); a press is read as its key going down, and its
// latency runs from the moment it was sent to the present of the first
// picture drawn after it was read. retrace:0 is the timer pace (SDL's software
// renderer, as on this machine); retrace:1 is the retrace pace on a pretend
// 60 Hz display: the kit's simulatedRetrace option makes each present wait for
// the next tick of a fixed 60 Hz grid on the steady clock, as a present does on
// a display's retrace, and the picture counts as shown at that tick. Targets:
// median at most 10 ms, 99th percentile at most 20 ms.
//
// CpuPerSecond/scene/late: the real game in the asset pack's folder
// (PORUKATON_BENCH_ASSETS), paced, for 10 s on the title (scene 0) or in play
// (scene 1: a replay that holds Z, which starts a game and keeps shooting);
// cpu_pct is the process's processor time per second of real time, in percent
// of one core. Targets: title at most 4 %, play at most 6 %.
//
// FramePace/late: 600 frames of the timer pace, the interval between the
// moments FlipScreen hands control back. Targets: mean within 0.5 % of
// 16.67 ms, 99th-percentile deviation at most 1 ms on a quiet machine.

#include <benchmark/benchmark.h>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay.h"
#include "replay/replay_kit.h"
#include "x_key_presser.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kPresses = 150;

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    return x != nullptr && x[0] != '\0';
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// A soft 17 x 19 bullet written once into a temporary folder.
class BulletPicture {
public:
    BulletPicture() {
        path = (fs::temp_directory_path() / ("porukaton_pace_bench_" + std::to_string(getpid()) + ".png"))
                   .string();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 17, 19, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 19; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < 17; ++x) {
                const double d = std::hypot(x - 8.0, (y - 9.0) * 0.8);
                const auto a = static_cast<uint32_t>(std::clamp(7.0 - d, 0.0, 1.0) * 255);
                row[x] = a << 24 | 0x40C0FFu;
            }
        }
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
    ~BulletPicture() {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    std::string path;
};

void BM_InputToPresent(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no X display: run under an X server (bench/run-kit-bench.sh starts one)");
        return;
    }
    SdlKitOptions options;
    options.simulatedRetrace = state.range(0) == 1;
    options.lateInput = state.range(1) == 1;
    for ([[maybe_unused]] auto _ : state) {
        SdlKit kit(options);
        if (kit.InitKit() != 0) {
            state.SkipWithError("the kit did not start");
            return;
        }
        BulletPicture picture;
        const int bullet = kit.LoadImage(picture.path.c_str(), 0);
        XKeyPresser presser(state.range(2) == 1);
        if (!presser.Ready()) {
            state.SkipWithError("the X server has no XTEST extension");
            return;
        }
        presser.PointAtWindow();
        std::mt19937 random(3);
        std::uniform_real_distribution<float> x(30, 390);
        std::uniform_real_distribution<float> y(30, 420);
        std::vector<float> places(600);
        for (float& place : places) {
            place = x(random);
        }
        // Settle: the window shown, the pace measured.
        for (int frame = 0; frame < 60; ++frame) {
            kit.FlipScreen();
            kit.ProcessMessages();
        }
        presser.Start();
        std::vector<double> latencies;
        std::vector<double> toRead;  // ms from the press to the read that saw it
        const int letters[XKeyPresser::kKeys] = {kKeyZ, kKeyX, kKeyC, kKeyV, kKeyB, kKeyN, kKeyM, kKeyA};
        bool wasDown[XKeyPresser::kKeys] = {};
        std::vector<double> shownNext;  // the presses the picture being drawn shows
        char keys[256] = {};
        for (int frame = 0; latencies.size() < kPresses && frame < kPresses * 30; ++frame) {
            kit.FlipScreen();
            for (double sent : shownNext) {
                latencies.push_back(kit.LastPresentSeconds() - sent);
            }
            shownNext.clear();
            if (kit.ProcessMessages() != 0) {
                break;
            }
            kit.ClearScreen();
            kit.ReadAllKeys(keys);
            const double read = SteadyNow();
            for (int k = 0; k < XKeyPresser::kKeys; ++k) {
                const bool down = keys[letters[k]] != 0;
                const double sent = down && !wasDown[k] ? presser.TakePress(k) : -1;
                if (sent >= 0) {
                    shownNext.push_back(sent);
                    toRead.push_back((read - sent) * 1000.0);
                }
                wasDown[k] = down;
            }
            kit.SetDrawFilter(kFilterBilinear);
            for (int i = 0; i < 300; ++i) {
                kit.DrawImageRotatedF(places[i], places[i + 300], 1.0, 0.1 * i, bullet, 1, 0);
            }
            kit.SetDrawFilter(kFilterNearest);
        }
        presser.Stop();
        if (latencies.size() < 10) {
            state.SkipWithError("the window saw too few presses (no keyboard focus?)");
            return;
        }
        std::vector<double> ms;
        ms.reserve(latencies.size());
        for (double l : latencies) {
            ms.push_back(l * 1000.0);
        }
        state.counters["median_ms"] = Percentile(ms, 50);
        state.counters["p99_ms"] = Percentile(ms, 99);
        state.counters["p90_ms"] = Percentile(ms, 90);
        state.counters["read_median_ms"] = Percentile(toRead, 50);
        state.counters["min_ms"] = Percentile(ms, 0);
        state.counters["max_ms"] = Percentile(ms, 100);
        state.counters["presses"] = static_cast<double>(ms.size());
        state.counters["retrace"] = kit.PacedByRetrace() ? 1 : 0;
        state.SetLabel(std::string(options.simulatedRetrace ? "retrace (simulated)" : "timer") +
                       (options.lateInput ? ", late input" : ", before") +
                       (state.range(2) == 1 ? ", SDL queue" : ", X server"));
        kit.EndKit();
    }
}
BENCHMARK(BM_InputToPresent)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"retrace", "late", "sdlqueue"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Z held on every pass: the title starts a game, and play shoots throughout.
Replay HoldShot(long long passes) {
    Replay replay;
    replay.seed = 2;
    for (long long i = 0; i < passes; ++i) {
        AppendReplayFrame(replay, ReplayFrame{kReplayShot, 0});
    }
    return replay;
}

void BM_CpuPerSecond(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no X display: run under an X server (bench/run-kit-bench.sh starts one)");
        return;
    }
    static const bool entered = [] {
        const char* assets = std::getenv("PORUKATON_BENCH_ASSETS");
        return assets == nullptr || chdir(assets) == 0;
    }();
    if (!entered) {
        state.SkipWithError("cannot enter PORUKATON_BENCH_ASSETS");
        return;
    }
    const bool play = state.range(0) == 1;
    SdlKitOptions options;
    options.lateInput = state.range(1) == 1;
    for ([[maybe_unused]] auto _ : state) {
        SdlKit sdl(options);
        Replay replay = HoldShot(play ? 100000 : 0);
        std::unique_ptr<ReplayKit> replayKit;
        Kit* kit = &sdl;
        if (play) {
            replayKit = std::make_unique<ReplayKit>(sdl, replay, ReplayKit::Mode::Play);
            kit = replayKit.get();
        }
        auto program = std::make_unique<Program>(*kit);
        if (StartUp(*program) != 0) {
            state.SkipWithError("the game did not start (no display?)");
            return;
        }
        // Two seconds to settle (into play, for scene 1), then ten measured.
        for (int pass = 0; pass < 120; ++pass) {
            RunLoopPass(*program);
        }
        if (play && program->core.scenes.CurrentScene != SceneId::ScenePlay) {
            state.SkipWithError("the game did not reach play");
            return;
        }
        const double wallStart = SteadyNow();
        const double cpuStart = ProcessCpuSeconds();
        int passes = 0;
        while (SteadyNow() - wallStart < 10.0 && RunLoopPass(*program)) {
            ++passes;
        }
        const double wall = SteadyNow() - wallStart;
        state.counters["cpu_pct"] = (ProcessCpuSeconds() - cpuStart) / wall * 100.0;
        state.counters["passes_per_s"] = passes / wall;
        state.SetLabel(std::string(play ? "play" : "title") +
                       (options.lateInput ? ", late input" : ", before"));
        ShutDown(*program);
    }
}
BENCHMARK(BM_CpuPerSecond)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"play", "late"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FramePace(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no X display: run under an X server (bench/run-kit-bench.sh starts one)");
        return;
    }
    SdlKitOptions options;
    options.lateInput = state.range(0) == 1;
    for ([[maybe_unused]] auto _ : state) {
        SdlKit kit(options);
        if (kit.InitKit() != 0) {
            state.SkipWithError("the kit did not start");
            return;
        }
        for (int frame = 0; frame < 30; ++frame) {
            kit.FlipScreen();
            kit.ProcessMessages();
        }
        std::vector<double> returns;
        const double cpuStart = ProcessCpuSeconds();
        for (int frame = 0; frame <= 600; ++frame) {
            kit.FlipScreen();
            returns.push_back(SteadyNow());
            kit.ProcessMessages();
            kit.ClearScreen();
        }
        const double wall = returns.back() - returns.front();
        std::vector<double> deviations;
        for (size_t i = 1; i < returns.size(); ++i) {
            deviations.push_back(std::fabs(returns[i] - returns[i - 1] - kFrameSeconds) * 1000.0);
        }
        const double mean = wall / static_cast<double>(deviations.size());
        state.counters["mean_ms"] = mean * 1000.0;
        state.counters["mean_error_pct"] = (mean / kFrameSeconds - 1.0) * 100.0;
        state.counters["p99_dev_ms"] = Percentile(deviations, 99);
        state.counters["max_dev_ms"] = Percentile(deviations, 100);
        state.counters["cpu_pct"] = (ProcessCpuSeconds() - cpuStart) / wall * 100.0;
        state.SetLabel(options.lateInput ? "late input" : "before");
        kit.EndKit();
    }
}
BENCHMARK(BM_FramePace)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("late")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
