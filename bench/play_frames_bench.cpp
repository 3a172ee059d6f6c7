// Real frames of real play on the real kit.
//
// The overshoot run of the autoplayer (seed 2: it passes 48 credits by two items in
// its first year and plays on through all four 7200-frame spans) is recorded once
// on the headless runner into a replay. The real game then plays that replay on the
// real kit, unpaced, in the folder of the generated asset pack
// (PORUKATON_BENCH_ASSETS, or the working folder), up to the middle of a span: the
// first pass from frame count 3600 + 7200 * (span - 1) on with both enemies and
// enemy bullets in play (a quiet moment between waves is skipped). There the game
// stands still
// and each iteration draws that same frame again and presents it: ClearScreen,
// DrawScene, FlipScreen and the message pump, as the frame loop does. Target: at
// most a quarter of the 16.67 ms frame.
//
// Counters: frame_ms and frame_share (of the 16.67 ms frame) as in the kit's other
// benchmarks; frame, the frame count of the pass drawn; draws, the pictures and texts
// it draws, and enemies and bullets, what is in play, as the headless run saw them in
// the same pass.
//
// One game is kept between runs and goes forward from span to span (a span behind
// it starts a new game), so kit_bench.cpp registers this benchmark after its own:
// their kits shut SDL down when they end.

#include "play_frames_bench.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "app/scene_manager.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay.h"
#include "replay/replay_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kSpans = 4;
constexpr uint64_t kOvershootSeed = 2;

int MiddleOfSpan(int span) {
    return kFramesPerYear / 2 + kFramesPerYear * (span - 1);
}

// What the headless run saw in the middle of a span.
struct SpanView {
    int frameCount = 0;  // the pass drawn; 0 while none was found
    long long draws = 0;
    int enemies = 0;
    int bullets = 0;
};

struct OvershootRecording {
    bool ok = false;
    Replay replay;
    SpanView spans[kSpans];
};

int CountEnemies(const Program& p) {
    int count = 0;
    for (const Enemy& e : p.play.enemies.EnemyPool) {
        count += e.state != 0 ? 1 : 0;
    }
    return count;
}

int CountBullets(const Program& p) {
    int count = 0;
    for (const ShotGroup& group : p.play.groups.ShotGroupPool) {
        for (int i = 0; i < group.bulletTop; i++) {
            count += group.bullets[i].state != 0 ? 1 : 0;
        }
    }
    return count;
}

// The span whose second half the program is playing, or 0.
int SpanInSecondHalf(const Program& p) {
    if (p.core.scenes.CurrentScene != SceneId::ScenePlay) {
        return 0;
    }
    const int frame = GetFrameCount(p.play);
    const int span = (frame - 1) / kFramesPerYear + 1;
    if (span < 1 || span > kSpans || frame < MiddleOfSpan(span)) {
        return 0;
    }
    return span;
}

bool ReadableHere(const char* path) {
    return std::ifstream(path).good();
}

// Once: into the asset folder. False when it cannot be entered or holds no pack.
bool EnterAssetFolder(std::string& error) {
    static std::string failure = [] {
        const char* assets = std::getenv("PORUKATON_BENCH_ASSETS");
        if (assets != nullptr && chdir(assets) != 0) {
            return std::string("cannot enter PORUKATON_BENCH_ASSETS");
        }
        return std::string();
    }();
    error = failure;
    return failure.empty();
}

// Once: the overshoot run recorded on the headless runner, as porukaton-sim
// --autoplay --record does. Not const: the kit that plays it back takes it as its own.
OvershootRecording& RecordOvershootRun() {
    static OvershootRecording recording = [] {
        OvershootRecording r;
        r.replay.seed = kOvershootSeed;
        Autoplayer autoplayer(AutoplayMode::Overshoot, kOvershootSeed);
        SimRun run;
        run.seed = kOvershootSeed;
        run.chooseInput = RecordingInput(AutoplayInput(autoplayer), r.replay);
        run.afterPass = [&r](const Program& p, const HeadlessKit& kit, long long) {
            const int span = SpanInSecondHalf(p);
            if (span == 0 || r.spans[span - 1].frameCount != 0) {
                return;
            }
            const int enemies = CountEnemies(p);
            const int bullets = CountBullets(p);
            if (enemies == 0 || bullets == 0) {
                return;
            }
            SpanView& view = r.spans[span - 1];
            view.frameCount = GetFrameCount(p.play);
            view.draws = static_cast<long long>(kit.draws.size()) + static_cast<long long>(kit.texts.size());
            view.enemies = enemies;
            view.bullets = bullets;
        };
        r.ok = RunSimulation(run).exitCode == 0;
        return r;
    }();
    return recording;
}

SdlKitOptions Unpaced() {
    SdlKitOptions options;
    options.paced = false;
    return options;
}

// The real game playing the recording back on the real kit, unpaced.
struct LiveGame {
    explicit LiveGame(Replay& replay)
        : sdl(Unpaced()),
          player(sdl, replay, ReplayKit::Mode::Play),
          program(std::make_unique<Program>(player)) {
        started = StartUp(*program) == 0;
    }
    ~LiveGame() {
        if (started) {
            ShutDown(*program);
        }
    }
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    SdlKit sdl;
    ReplayKit player;
    std::unique_ptr<Program> program;
    bool started = false;
};

std::unique_ptr<LiveGame> liveGame;

// Plays the game on to the pass of frame count `target`, from where it stands when
// it is not past it yet. False, with the reason, when it does not get there.
bool PlayToFrame(Replay& replay, int target, std::string& error) {
    if (liveGame != nullptr && liveGame->started) {
        const Program& p = *liveGame->program;
        if (p.core.scenes.CurrentScene != SceneId::ScenePlay || GetFrameCount(p.play) > target) {
            liveGame.reset();
        }
    }
    if (liveGame == nullptr) {
        liveGame = std::make_unique<LiveGame>(replay);
    }
    if (!liveGame->started) {
        error = "the kit could not be started";
        liveGame.reset();
        return false;
    }
    Program& p = *liveGame->program;
    while (p.core.scenes.CurrentScene != SceneId::ScenePlay || GetFrameCount(p.play) != target) {
        if (!RunLoopPass(p)) {
            error = "the replay ended before frame " + std::to_string(target);
            liveGame.reset();
            return false;
        }
    }
    return true;
}

}  // namespace

void BM_RealPlayFrame(benchmark::State& state) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const int span = static_cast<int>(state.range(0));
    if (span < 1 || span > kSpans) {
        state.SkipWithError("the span is 1 to 4");
        return;
    }
    std::string error;
    if (!EnterAssetFolder(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!ReadableHere("イラスト/ボード/上.png")) {
        state.SkipWithError("no asset pack here: set PORUKATON_BENCH_ASSETS to its folder");
        return;
    }
    OvershootRecording& recording = RecordOvershootRun();
    const SpanView& seen = recording.spans[span - 1];
    if (!recording.ok || seen.frameCount == 0) {
        state.SkipWithError("the overshoot run had nothing in play in the second half of the span");
        return;
    }
    if (!PlayToFrame(recording.replay, seen.frameCount, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Program& p = *liveGame->program;
    if (CountEnemies(p) != seen.enemies || CountBullets(p) != seen.bullets) {
        state.SkipWithError("the real game did not follow the recorded run");
        return;
    }

    long long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        p.core.kit.ClearScreen();
        DrawScene(p);
        p.core.kit.FlipScreen();
        liveGame->sdl.ProcessMessages();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frame = seconds / static_cast<double>(frames);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["frame_share"] = frame / kFrameSeconds;
    state.counters["frame"] = seen.frameCount;
    state.counters["draws"] = static_cast<double>(seen.draws);
    state.counters["enemies"] = seen.enemies;
    state.counters["bullets"] = seen.bullets;
    state.SetLabel(liveGame->sdl.RendererName());
}
