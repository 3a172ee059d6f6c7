#include "main/launch.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "main/game_options.h"
#include "platform/sdl_kit.h"
#include "platform/settings_file.h"
#include "replay/replay_file.h"
#include "replay/replay_kit.h"

namespace {

// A recording's seed: different from one run to the next, like the kit's own.
uint64_t SeedFromClock() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(steady) << 17);
}

}  // namespace

int RunGame(int argc, char** argv) {
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "porukaton: %s\n%s", error.c_str(), kGameUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kGameUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("porukaton %s\n", PORUKATON_VERSION);
        return 0;
    }

    Replay replay;
    std::FILE* recording = nullptr;
    if (!options.replayPath.empty() && !LoadReplayFile(options.replayPath, replay, error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
        return 2;
    }
    if (!options.recordPath.empty()) {
        recording = OpenReplayForWriting(options.recordPath, options.force, error);
        if (recording == nullptr) {
            std::fprintf(stderr, "porukaton: %s\n", error.c_str());
            return 2;
        }
        replay.seed = SeedFromClock();
    }

    SdlKitOptions look;
    if (!options.noSettings) {
        look.settingsPath = DefaultSettingsFilePath();
        if (!look.settingsPath.empty() &&
            LoadSettingsFile(look.settingsPath, look.settings, error) == SettingsLoad::Refused) {
            std::fprintf(stderr, "porukaton: %s; the default settings are used\n", error.c_str());
        }
    }
    // The command line stands over the file for this run.
    look.scale = options.scaleGiven ? options.scale : look.settings.windowScale;
    look.fullscreen = options.fullscreen || look.settings.fullscreen;
    SdlKit sdl{look};
    std::unique_ptr<ReplayKit> replayKit;
    Kit* kit = &sdl;
    if (!options.replayPath.empty()) {
        replayKit = std::make_unique<ReplayKit>(sdl, replay, ReplayKit::Mode::Play);
        kit = replayKit.get();
    } else if (recording != nullptr) {
        replayKit = std::make_unique<ReplayKit>(sdl, replay, ReplayKit::Mode::Record);
        kit = replayKit.get();
    }
    const auto program = std::make_unique<Program>(*kit);
    int code = RunProgram(*program);
    if (recording != nullptr && !SaveReplayFile(recording, options.recordPath, replay, error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
        code = code == 0 ? 1 : code;
    }
    return code;
}
