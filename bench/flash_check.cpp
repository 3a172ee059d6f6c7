// porukaton-flash-check: plays a replay on the real kit (unpaced; the dummy
// video driver where there is no display) and puts every picture the game draws
// through the flash analysis (flash_analysis.h). Prints the worst second of
// general and of red flashes, and the largest share of the picture that changed
// at once, and fails (exit code 1) past three flashes in a second.
//
//   porukaton-flash-check REPLAY [--high-contrast]    (run in the asset folder)

#include "flash_analysis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/sdl/sdl_kit.h"
#include "play/term_clock.h"
#include "replay/replay_io.h"
#include "replay/replay_kit.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSampleStep = 4;  // every fourth pixel across and down: 19 200 points

std::vector<uint32_t> Samples(const SdlKit& kit) {
    std::vector<uint32_t> samples;
    samples.reserve(static_cast<size_t>(kWidth / kSampleStep) * (kHeight / kSampleStep));
    for (int y = kSampleStep / 2; y < kHeight; y += kSampleStep) {
        for (int x = kSampleStep / 2; x < kWidth; x += kSampleStep) {
            samples.push_back(kit.ReadPixel(x, y));
        }
    }
    return samples;
}

double Seconds(long long picture) {
    return static_cast<double>(picture) / 60.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--high-contrast") != 0)) {
        std::fprintf(stderr, "usage: porukaton-flash-check REPLAY [--high-contrast]\n");
        return 2;
    }
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    Replay replay;
    std::string error;
    if (!LoadReplayFile(argv[1], replay, error)) {
        std::fprintf(stderr, "porukaton-flash-check: %s\n", error.c_str());
        return 2;
    }
    SdlKitOptions options;
    options.paced = false;
    options.highContrast = argc == 3;
    SdlKit sdl(options);
    ReplayKit player(sdl, replay, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(player);
    if (StartUp(*program) != 0) {
        std::fprintf(stderr, "porukaton-flash-check: the game did not start\n");
        return 2;
    }
    FlashAnalysis analysis;
    int lastFrameCount = 0;
    while (RunLoopPass(*program)) {
        AddPicture(analysis, Samples(sdl));
        lastFrameCount = std::max(lastFrameCount, GetFrameCount(program->play));
    }
    ShutDown(*program);
    const int general = WorstGeneralFlashes(analysis);
    const int red = WorstRedFlashes(analysis);
    std::printf("%lld pictures (%.1f s at 60 a second, the year's clock at %d)%s\n", analysis.pictures,
                Seconds(analysis.pictures), lastFrameCount, argc == 3 ? ", high contrast" : "");
    std::printf(
        "worst second, general: %d transitions = %d flashes (the second ending at picture %lld, %.2f s)\n",
        analysis.worstGeneral.transitions, general, analysis.worstGeneral.picture,
        Seconds(analysis.worstGeneral.picture));
    std::printf("worst second, red:     %d transitions = %d flashes (the second ending at picture %lld)\n",
                analysis.worstRed.transitions, red, analysis.worstRed.picture);
    std::printf("largest share of the picture changing 10 %% at once: %.1f %%\n",
                analysis.largestShare * 100);
    const bool pass = general <= kFlashesAllowed && red <= kFlashesAllowed;
    std::printf("%s (at most %d flashes in any one second)\n", pass ? "PASS" : "FAIL", kFlashesAllowed);
    return pass ? 0 : 1;
}
