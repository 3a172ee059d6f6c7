#include "main/launch.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "main/game_options.h"
#include "platform/sdl_kit.h"
#include "platform/sdl_messages.h"
#include "platform/settings_file.h"
#include "platform/stop_signals.h"
#include "replay/replay_file.h"
#include "replay/replay_kit.h"

namespace {

// A recording's seed: different from one run to the next, like the kit's own.
uint64_t SeedFromClock() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(wall) ^ (static_cast<uint64_t>(steady) << 17);
}

// Says why the game ends before it starts: on stderr and, where the player has no
// stderr to read, in a message box.
int Refuse(const std::string& message, int code) {
    std::fprintf(stderr, "porukaton: %s\n", message.c_str());
    ShowEndingMessage(message);
    return code;
}

}  // namespace

int RunGame(int argc, char** argv) {
    SendMessagesToLog();
    GameOptions options;
    std::string error;
    if (!ParseGameOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "porukaton: %s\n%s", error.c_str(), kGameUsage);
        ShowEndingMessage(error);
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
    const bool recording = !options.recordPath.empty();
    ReplayTarget target;
    if (!options.replayPath.empty() && !LoadReplayFile(options.replayPath, replay, error)) {
        return Refuse(error, 2);
    }
    if (recording) {
        replay.seed = SeedFromClock();
        if (!ClaimReplayTarget(options.recordPath, options.force, replay, target, error)) {
            return Refuse(error, 2);
        }
        // A closed terminal (SIGHUP) ends the run as SIGINT and SIGTERM do, which SDL turns
        // into the window being closed: the replay is saved.
        TreatHangUpAsTerminate();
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
    } else if (recording) {
        replayKit = std::make_unique<ReplayKit>(sdl, replay, ReplayKit::Mode::Record, &target);
        kit = replayKit.get();
    }
    const auto program = std::make_unique<Program>(*kit);
    int code = RunProgram(*program);
    if (recording && code != 0 && replay.passes == 0) {
        AbandonReplayTarget(target);  // the run never started: the old file stays as it was
    } else if (recording && !SaveReplaySnapshot(target, replay)) {
        std::fprintf(stderr, "porukaton: %s\n", target.error.c_str());
        code = code == 0 ? 1 : code;
    }
    if (code != 0) {
        ShowEndingMessage("The game could not go on.");  // the kit has said why
    }
    return code;
}
