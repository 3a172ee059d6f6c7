// The real kit's speed: the pace of its frames in a window, the heaviest
// bullet frame the game can draw, and a frame of typical play. Run under an X
// server (bench/run-kit-bench.sh starts a virtual one when there is no
// display); without one, the drawing benchmarks fall back on SDL's dummy video
// driver and the pace benchmark is skipped.
//
// Counters: frame_ms is the cost of one frame (draws, the hand-over to SDL and
// presenting, without the pacing wait) and frame_share that cost as a share of
// the 16.67 ms frame; rss_mb the process's resident memory after the run.
//
// BM_RealPlayFrame (play_frames_bench.cpp) draws real frames of the game playing a
// recorded run, in the middle of each of the four spans.

#include <benchmark/benchmark.h>

#include "platform/raster/raster.h"
#include "platform/sdl/sdl_kit.h"
#include "play_frames_bench.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWorstBullets = 30000;
constexpr int kFieldLeft = 23;
constexpr int kFieldTop = 23;
constexpr int kFieldWidth = 375;
constexpr int kFieldHeight = 400;

bool HaveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && x[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

// Without a display the drawing benchmarks still run, on the invisible driver.
void UseDummyVideoWithoutDisplay() {
    if (!HaveDisplay() && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Pictures written once into a temporary folder: shaped like the game's.
class PictureFolder {
public:
    PictureFolder() {
        folder = fs::temp_directory_path() / ("porukaton_kit_bench_" + std::to_string(getpid()));
        fs::create_directories(folder);
        WriteBulletSheet("bullets0.png", 0);
        WriteBulletSheet("bullets1.png", 1);
        WriteSolid("field.png", kFieldWidth, kFieldHeight, 30, 60, 90, 255, 7);
        WriteSolid("board_top.png", 640, 23, 200, 120, 60, 255, 3);
        WriteSolid("board_bottom.png", 640, 57, 200, 120, 60, 255, 3);
        WriteSolid("board_left.png", 23, 400, 200, 120, 60, 255, 3);
        WriteSolid("board_right.png", 242, 400, 200, 120, 60, 255, 3);
        WriteSprite("player.png", 73 * 4, 73 * 3);
        WriteSprite("enemy.png", 64 * 3, 64 * 3);
        WriteSprite("shot.png", 16, 32);
        WriteSprite("item.png", 32, 32);
    }
    ~PictureFolder() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string Path(const char* name) const { return (folder / name).string(); }

private:
    void Save(SDL_Surface* surface, const char* name) {
        IMG_SavePNG(surface, Path(name).c_str());
        SDL_FreeSurface(surface);
    }

    // Ten cells of 17 x 19: rounded bars with a soft rim, each its own colour.
    void WriteBulletSheet(const char* name, int variant) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 170, 19, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 19; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < 170; ++x) {
                const int cell = x / 17;
                const double dx = std::max(std::fabs(x % 17 - 8.0) - 4.0, 0.0);
                const double dy = std::max(std::fabs(y - 9.0) - 6.0, 0.0);
                const double d = std::sqrt(dx * dx + dy * dy);
                const double cover = std::clamp(3.0 - d, 0.0, 1.0);
                const uint32_t a = static_cast<uint32_t>(cover * 255);
                const uint32_t r = static_cast<uint32_t>(60 + cell * 19 + variant * 30) & 0xFF;
                const uint32_t g = static_cast<uint32_t>(200 - cell * 15);
                const uint32_t b = y < 6 ? 255u : 120u;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        Save(s, name);
    }

    void WriteSolid(const char* name, int width, int height, int r, int g, int b, int a, int stripe) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < width; ++x) {
                const int shade = ((x + y) / stripe) % 2 * 20;
                row[x] = static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r + shade) << 16 |
                         static_cast<uint32_t>(g + shade) << 8 | static_cast<uint32_t>(b + shade);
            }
        }
        Save(s, name);
    }

    // Round figures on a clear ground.
    void WriteSprite(const char* name, int width, int height) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < width; ++x) {
                const int cell = std::min(width, height);
                const double dx = (x % cell) - cell / 2.0;
                const double dy = (y % cell) - cell / 2.0;
                const bool inside = dx * dx + dy * dy < cell * cell / 5.0;
                row[x] = inside ? 0xFFE0A040u : 0;
            }
        }
        Save(s, name);
    }

    fs::path folder;
};

// A bullet as the game draws it: a centre and a fixed turn.
struct Bullet {
    float x, y;
    double angle;
    int image;
};

std::vector<Bullet> ScatterBullets(int count, const int images[20], unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(kFieldLeft, kFieldLeft + kFieldWidth);
    std::uniform_real_distribution<float> y(kFieldTop, kFieldTop + kFieldHeight);
    std::uniform_real_distribution<double> angle(-3.14159265, 3.14159265);
    std::uniform_int_distribution<int> image(0, 19);
    std::vector<Bullet> bullets(count);
    for (Bullet& b : bullets) {
        b = Bullet{x(random), y(random), angle(random) + 1.0, images[image(random)]};
    }
    return bullets;
}

void DrawBullets(SdlKit& kit, const std::vector<Bullet>& bullets) {
    kit.SetDrawFilter(kFilterBilinear);
    for (const Bullet& b : bullets) {
        kit.DrawImageRotatedF(b.x, b.y, 1.0, b.angle, b.image, 1, 0);
    }
    kit.SetDrawFilter(kFilterNearest);
}

// Everything one kit needs for the frames of the benchmarks.
struct Scene {
    int bullets[20] = {};
    int field = kFailureHandle;
    int board[4] = {};
    int player[12] = {};
    int enemy[9] = {};
    int shot = kFailureHandle;
    int item = kFailureHandle;
    int font = kFailureHandle;
};

bool LoadScene(SdlKit& kit, const PictureFolder& pictures, Scene& scene) {
    kit.LoadImageGrid(pictures.Path("bullets0.png").c_str(), 10, 10, 1, 17, 19, scene.bullets, 0);
    kit.LoadImageGrid(pictures.Path("bullets1.png").c_str(), 10, 10, 1, 17, 19, scene.bullets + 10, 0);
    scene.field = kit.LoadImage(pictures.Path("field.png").c_str(), 0);
    scene.board[0] = kit.LoadImage(pictures.Path("board_top.png").c_str(), 0);
    scene.board[1] = kit.LoadImage(pictures.Path("board_bottom.png").c_str(), 0);
    scene.board[2] = kit.LoadImage(pictures.Path("board_left.png").c_str(), 0);
    scene.board[3] = kit.LoadImage(pictures.Path("board_right.png").c_str(), 0);
    kit.LoadImageGrid(pictures.Path("player.png").c_str(), 12, 4, 3, 73, 73, scene.player, 0);
    kit.LoadImageGrid(pictures.Path("enemy.png").c_str(), 9, 3, 3, 64, 64, scene.enemy, 0);
    scene.shot = kit.LoadImage(pictures.Path("shot.png").c_str(), 0);
    scene.item = kit.LoadImage(pictures.Path("item.png").c_str(), 0);
    scene.font = kit.CreateFontToHandle("メイリオ", 50, 3, kFontAntialiasedEdge, -1, -1, 0, -1);
    return scene.bullets[19] != kFailureHandle && scene.field != kFailureHandle &&
           scene.font != kFailureHandle;
}

// A frame of ordinary play, about 380 draws: the field, 300 bullets, 30 shots,
// the player, 15 enemies, 5 credit items, the board and its text.
void DrawTypicalFrame(SdlKit& kit, const Scene& scene, const std::vector<Bullet>& bullets, int frame) {
    kit.DrawImage(kFieldLeft, kFieldTop - frame % kFieldHeight, scene.field, 0);
    kit.DrawImage(kFieldLeft, kFieldTop + kFieldHeight - frame % kFieldHeight, scene.field, 0);
    DrawBullets(kit, bullets);
    for (int i = 0; i < 30; ++i) {
        kit.DrawImageRotatedF(200.0f + i % 5, 400.0f - i * 12, 1.0, 0.0, scene.shot, 1, 0);
    }
    kit.DrawImageRotatedF(215.0f, 359.0f, 1.0, 0.0, scene.player[frame / 6 % 4], 1, 0);
    for (int i = 0; i < 15; ++i) {
        kit.DrawImageRotatedF(40.0f + i * 23, 60.0f + (i % 4) * 30, 1.0, 0.0,
                              scene.enemy[(frame / 8 + i) % 9], 1, 0);
    }
    for (int i = 0; i < 5; ++i) {
        kit.DrawImageRotatedF(80.0f + i * 60, 200.0f + frame % 50, 1.0, 0.0, scene.item, 1, 0);
    }
    kit.DrawImage(0, 0, scene.board[0], 0);
    kit.DrawImage(0, 423, scene.board[1], 0);
    kit.DrawImage(0, 23, scene.board[2], 0);
    kit.DrawImage(398, 23, scene.board[3], 0);
    const unsigned white = kit.MakeColor(255, 255, 255);
    kit.DrawTextWithFont(420, 60, "残り", white, scene.font, 0, 0);
    kit.DrawTextWithFont(420, 180, "単位", white, scene.font, 0, 0);
    kit.DrawTextWithFont(440, 240, std::to_string(frame / 600 % 48).c_str(), white, scene.font, 0, 0);
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportFrames(benchmark::State& state, double seconds, int frames, SdlKit& kit) {
    const double frame = seconds / frames;
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["frame_share"] = frame / kFrameSeconds;
    state.counters["rss_mb"] = ResidentMegabytes();
    state.SetLabel(kit.RendererName());
}

// One frame of the heaviest case the game allows: 30 groups of 1000 bullets,
// every one drawn turned with bilinear filtering. The turned copies are made
// in the frames before the timing starts.
void BM_WorstBulletFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    PictureFolder pictures;
    SdlKitOptions options;
    options.paced = false;
    SdlKit kit(options);
    Scene scene;
    if (kit.InitKit() != 0 || !LoadScene(kit, pictures, scene)) {
        state.SkipWithError("the kit did not start");
        return;
    }
    const std::vector<Bullet> bullets = ScatterBullets(kWorstBullets, scene.bullets, 1);
    const auto warmStart = std::chrono::steady_clock::now();
    kit.ClearScreen();
    DrawBullets(kit, bullets);
    state.counters["first_frame_ms"] = SecondsSince(warmStart) * 1000.0;

    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        kit.ClearScreen();
        DrawBullets(kit, bullets);
        kit.FlipScreen();
        kit.ProcessMessages();
        ++frames;
    }
    ReportFrames(state, SecondsSince(start), frames, kit);
    kit.EndKit();
}
BENCHMARK(BM_WorstBulletFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same bullets turned straight into the frame, sample by sample, without
// the turned copies: what the copies save.
void BM_WorstBulletFrameWithoutTurnedCopies(benchmark::State& state) {
    std::vector<uint32_t> source(17 * 19);
    for (int i = 0; i < 17 * 19; ++i) {
        source[i] = (i % 17 > 1 && i % 17 < 15 && i / 17 > 1 && i / 17 < 17) ? 0xFF40C0FFu : 0;
    }
    const RasterPicture bullet = MakeRasterPicture(source.data(), 17, 19, 17, false);
    const int images[20] = {};
    const std::vector<Bullet> bullets = ScatterBullets(kWorstBullets, images, 1);
    std::vector<uint32_t> frame(640 * 480);
    const RasterTarget target{frame.data(), 640, 480};
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        FillRaster(target, 0xFF000000u);
        for (const Bullet& b : bullets) {
            DrawRasterTransformed(target, bullet, b.x, b.y, 1.0, b.angle, true, false, true);
        }
        benchmark::DoNotOptimize(frame.data());
        ++frames;
    }
    const double seconds = SecondsSince(start) / frames;
    state.counters["frame_ms"] = seconds * 1000.0;
    state.counters["frame_share"] = seconds / kFrameSeconds;
}
BENCHMARK(BM_WorstBulletFrameWithoutTurnedCopies)->Unit(benchmark::kMillisecond);

void BM_TypicalFrame(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    PictureFolder pictures;
    SdlKitOptions options;
    options.paced = false;
    SdlKit kit(options);
    Scene scene;
    if (kit.InitKit() != 0 || !LoadScene(kit, pictures, scene)) {
        state.SkipWithError("the kit did not start");
        return;
    }
    const std::vector<Bullet> bullets = ScatterBullets(300, scene.bullets, 2);
    for (int warm = 0; warm < 60; ++warm) {
        kit.ClearScreen();
        DrawTypicalFrame(kit, scene, bullets, warm);
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        kit.ClearScreen();
        DrawTypicalFrame(kit, scene, bullets, frames);
        kit.FlipScreen();
        kit.ProcessMessages();
        ++frames;
    }
    ReportFrames(state, SecondsSince(start), frames, kit);
    kit.EndKit();
}
BENCHMARK(BM_TypicalFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Presenting alone: the frame handed to SDL and shown, nothing drawn.
void BM_PresentOnly(benchmark::State& state) {
    UseDummyVideoWithoutDisplay();
    SdlKitOptions options;
    options.paced = false;
    SdlKit kit(options);
    if (kit.InitKit() != 0) {
        state.SkipWithError("the kit did not start");
        return;
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        kit.ClearScreen();
        kit.FlipScreen();
        kit.ProcessMessages();
        ++frames;
    }
    ReportFrames(state, SecondsSince(start), frames, kit);
    kit.EndKit();
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMillisecond);

// The pace in a window: 600 frames of typical play, the interval between the
// moments FlipScreen hands control back (when the game reads its input).
// Target: mean 16.67 ms within 1 %, 99th percentile deviation within 2 ms.
void BM_FramePace(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under an X server (bench/run-kit-bench.sh starts one)");
        return;
    }
    UseDummyVideoWithoutDisplay();
    PictureFolder pictures;
    for ([[maybe_unused]] auto _ : state) {
        SdlKit kit;
        Scene scene;
        if (kit.InitKit() != 0 || !LoadScene(kit, pictures, scene)) {
            state.SkipWithError("the kit did not start");
            return;
        }
        const std::vector<Bullet> bullets = ScatterBullets(300, scene.bullets, 3);
        std::vector<uint64_t> returns;
        returns.reserve(601);
        for (int frame = 0; frame <= 600; ++frame) {
            kit.FlipScreen();
            returns.push_back(SDL_GetPerformanceCounter());
            kit.ProcessMessages();
            kit.ClearScreen();
            DrawTypicalFrame(kit, scene, bullets, frame);
        }
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        std::vector<double> deviations;
        double sum = 0;
        for (size_t i = 1; i < returns.size(); ++i) {
            const double interval = (returns[i] - returns[i - 1]) / frequency;
            sum += interval;
            deviations.push_back(std::fabs(interval - kFrameSeconds));
        }
        std::sort(deviations.begin(), deviations.end());
        const double mean = sum / deviations.size();
        state.counters["mean_ms"] = mean * 1000.0;
        state.counters["mean_error_pct"] = (mean / kFrameSeconds - 1.0) * 100.0;
        state.counters["p99_dev_ms"] = deviations[deviations.size() * 99 / 100] * 1000.0;
        state.counters["max_dev_ms"] = deviations.back() * 1000.0;
        state.counters["retrace"] = kit.PacedByRetrace() ? 1 : 0;
        state.counters["rss_mb"] = ResidentMegabytes();
        state.SetLabel(kit.RendererName());
        kit.EndKit();
    }
}
BENCHMARK(BM_FramePace)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Last: it keeps a game (and SDL) running from one span to the next.
BENCHMARK(BM_RealPlayFrame)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
