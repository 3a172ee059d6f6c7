#include "shell/kept_run.h"

#include "platform/system/file_access.h"

namespace {

void CopyGames(const GameWatch& watch, Replay& replay) {
    replay.header.games = watch.games;
}

}  // namespace

bool BeginKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error) {
    run = KeptRun{};
    replay.header.present = true;
    replay.header.gameVersion = gameVersion;
    replay.header.rules = kRulesVersion;
    replay.header.date = DateNow();
    if (dataFolder.empty()) {
        return true;
    }
    const std::string folder = ReplaysFolderOf(dataFolder);
    std::vector<FolderFile> files;
    if (!MakeFolders(folder, error) || !ListFolderFiles(folder, files, error)) {
        error = folder + ": " + error + "; this run is not kept";
        return false;
    }
    std::vector<std::string> taken;
    taken.reserve(files.size());
    for (const FolderFile& file : files) {
        taken.push_back(file.name);
    }
    run.dataFolder = dataFolder;
    run.name = ReplayFileName(replay.header.date, taken);
    run.target.path = KeptRunPath(run);
    return true;
}

bool AdoptKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error) {
    const GameWatch watch = run.watch;
    const bool begun = BeginKeptRun(run, dataFolder, gameVersion, replay, error);
    run.watch = watch;
    replay.header.games = watch.games;
    return begun;
}

std::string KeptRunPath(const KeptRun& run) {
    if (run.dataFolder.empty()) {
        return "";
    }
#if defined(_WIN32)
    return ReplaysFolderOf(run.dataFolder) + "\\" + run.name;
#else
    return ReplaysFolderOf(run.dataFolder) + "/" + run.name;
#endif
}

bool KeepPass(KeptRun& run, Replay& replay, const PassView& view, std::string& error) {
    WatchPass(run.watch, view);
    if (run.dataFolder.empty() || !GamePlayed(run.watch)) {
        return true;
    }
    const size_t before = replay.header.games.size();
    CopyGames(run.watch, replay);
    // A game that just ended is saved at once; otherwise every few seconds.
    const bool saved = run.watch.games.size() != before ? SaveReplaySnapshot(run.target, replay)
                                                        : SaveReplayWhenDue(run.target, replay);
    if (!saved && !run.notes.saveFailureSaid) {
        run.notes.saveFailureSaid = true;
        error = run.target.error + "; trying again every few seconds";
        return false;
    }
    return true;
}

bool FinishKeptRun(KeptRun& run, Replay& replay, RunRecords& records, std::string& error) {
    EndWatch(run.watch);
    CopyGames(run.watch, replay);
    if (run.dataFolder.empty() || !GamePlayed(run.watch)) {
        return true;
    }
    bool done = true;
    if (!SaveReplaySnapshot(run.target, replay)) {
        error = run.target.error;
        done = false;
    }
    TrimReplayFolder(ReplaysFolderOf(run.dataFolder), run.name);
    // The file as it is now (another window may have played meanwhile); rebuilt from the
    // replays, it holds this run's games already.
    bool rebuilt = false;
    std::string note;
    records = LoadRecords(run.dataFolder, rebuilt, note);
    if (!rebuilt) {
        AddGames(records, run.watch.games, replay.header.speed);
    }
    std::string failure;
    if (!SaveRecords(run.dataFolder, records, failure)) {
        error += (error.empty() ? "" : "; ") + failure;
        done = false;
    }
    return done;
}
