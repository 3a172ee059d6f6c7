#include "main/launch.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/main_loop.h"
#include "app/program.h"
#include "main/game_options.h"
#include "platform/frame_loop.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/system/stop_signals.h"
#include "replay/replay_file.h"
#include "replay/replay_kit.h"
#include "shell/settings_file.h"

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

// Everything one run of the game holds, alive for as long as its frame loop.
struct GameRun {
    Replay replay;
    bool recording = false;
    ReplayTarget target;
    std::unique_ptr<SdlKit> sdl;
    std::unique_ptr<ReplayKit> replayKit;
    std::unique_ptr<Program> program;
    int passes = 0;
};

bool PassOfRun(void* context) {
    GameRun& run = *static_cast<GameRun*>(context);
    const bool goesOn = RunLoopPass(*run.program);
    ++run.passes;
    PublishToHost("scene", static_cast<int>(run.program->core.scenes.CurrentScene));
    PublishToHost("passes", run.passes);
    // Where the student stands and which of the game's keys it read down, for a
    // page's checks of its controls: bits of up, down, left, right, Z and X.
    PublishToHost("playerX", run.program->play.player.PlayerX);
    PublishToHost("playerY", run.program->play.player.PlayerY);
    int keysDown = 0;
    const int gameKeys[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyZ, kKeyX};
    for (int i = 0; i < 6; ++i) {
        keysDown |= run.program->core.input.KeyHoldCount[gameKeys[i]] > 0 ? 1 << i : 0;
    }
    PublishToHost("keysDown", keysDown);
    return goesOn;
}

// Ends the run: the replay being recorded is saved, and a failure said. The exit code.
int FinishRun(GameRun& run, bool started) {
    if (started) {
        ShutDown(*run.program);
    }
    int code = run.program->kitFailed ? 1 : 0;
    if (run.recording && code != 0 && run.replay.passes == 0) {
        AbandonReplayTarget(run.target);  // the run never started: the old file stays as it was
    } else if (run.recording && !SaveReplaySnapshot(run.target, run.replay)) {
        std::fprintf(stderr, "porukaton: %s\n", run.target.error.c_str());
        code = code == 0 ? 1 : code;
    }
    if (code != 0) {
        ShowEndingMessage("The game could not go on.");  // the kit has said why
    }
    return code;
}

int FinishStartedRun(void* context) {
    return FinishRun(*static_cast<GameRun*>(context), true);
}

}  // namespace

int RunGame(int argc, char** argv) {
    SendMessagesToLog();
    IgnoreBrokenPipes();  // stderr into a closed pipe must not end a run being recorded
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

    auto run = std::make_unique<GameRun>();
    run->replay = std::move(replay);
    run->recording = recording;
    run->target = std::move(target);
    SdlKitOptions look;
    if (!options.noSettings) {
        look.settingsPath = DefaultSettingsFilePath();
        if (look.settingsPath.empty()) {
            std::fprintf(stderr,
                         "porukaton: %s: settings changed in the pause menu are kept for this run only\n",
                         kNoSettingsPlace);
        } else if (LoadSettingsFile(look.settingsPath, look.settings, error) == SettingsLoad::Refused) {
            std::fprintf(stderr, "porukaton: %s; the default settings are used\n", error.c_str());
        }
    }
    // The command line stands over the file for this run.
    look.scale = options.scaleGiven ? options.scale : look.settings.windowScale;
    look.fullscreen = options.fullscreen || look.settings.fullscreen;
    look.fileOnItsWay = HostFileCheck();
    run->sdl = std::make_unique<SdlKit>(look);
    Kit* kit = run->sdl.get();
    if (!options.replayPath.empty()) {
        run->replayKit = std::make_unique<ReplayKit>(*run->sdl, run->replay, ReplayKit::Mode::Play);
        kit = run->replayKit.get();
    } else if (recording) {
        run->replayKit =
            std::make_unique<ReplayKit>(*run->sdl, run->replay, ReplayKit::Mode::Record, &run->target);
        kit = run->replayKit.get();
    }
    run->program = std::make_unique<Program>(*kit);
    if (StartUp(*run->program) != 0) {
        run->program->kitFailed = true;
        return FinishRun(*run, false);
    }
    int code = 0;
    const FrameLoop loop{PassOfRun, FinishStartedRun, run.get()};
    if (!RunFrameLoop(*run->sdl, loop, code)) {
        // The page's loop goes on with the run after this returns, until the page closes.
        static std::unique_ptr<GameRun> hostedRun;
        hostedRun = std::move(run);
    }
    return code;
}
