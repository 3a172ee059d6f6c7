#include "main/launch.h"

#include <cstdio>
#include <memory>
#include <string>

#include "host/host_run.h"
#include "host/host_window.h"
#include "main/game_options.h"
#include "platform/sdl/sdl_kit.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/system/stop_signals.h"
#include "shell/run_records.h"

namespace {

// --records: the records in the terminal.
int ShowRecords() {
    const std::string dataFolder = DefaultDataFolder();
    if (dataFolder.empty()) {
        std::fprintf(stderr, "porukaton: no data folder is known (HOME is not set); no records\n");
        return 1;
    }
    bool rebuilt = false;
    std::string note;
    const RunRecords records = LoadRecords(dataFolder, rebuilt, note);
    if (!note.empty()) {
        std::fprintf(stderr, "porukaton: %s\n", note.c_str());
    }
    std::printf("ポルカトン！！ records (%s)\n%s", RecordsFilePath(dataFolder).c_str(),
                RecordsText(records).c_str());
    return 0;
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

    if (options.records) {
        return ShowRecords();
    }

    // A kept replay chosen in the pause menu's replays page (or a replay file dropped on
    // the window) is watched next, or raced as a ghost in a new game, and Restart
    // starts a new game, each in a run of its own in the same window (on the desktop; a
    // browser's page goes on with the first run). A run after the first is only kept, not
    // written to the --record file.
    int code = 0;
    NextRun next;
    std::unique_ptr<HostWindow> window;
    bool first = true;
    do {
        RunPlan plan;
        plan.replayPath = first ? options.replayPath : next.race ? "" : next.replay;
        plan.replayChosen = !first && !next.race;
        plan.recordPath = first ? options.recordPath : "";
        plan.force = options.force;
        plan.startPass = options.startPass;
        plan.scale = options.scale;
        plan.scaleGiven = options.scaleGiven;
        plan.fullscreen = options.fullscreen;
        plan.noSettings = options.noSettings;
        plan.noSave = options.noSave;
        plan.straightIntoPlay = next.restart || next.race;
        plan.ghostPath = next.race ? next.replay : options.ghostPath;
        plan.ghostOptional = next.race;
        code = HostRun(plan, window, next);
        first = false;
    } while (code == 0 && (!next.replay.empty() || next.restart));
    return code;
}
