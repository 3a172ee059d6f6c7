/*
 * Keeps a run on disk while it is played: its replay under a name of its own, and at the end its
 * games in the records. BeginKeptRun, or AdoptKeptRun for a run already being watched, comes
 * first, then KeepPass after each pass, then FinishKeptRun. No replay is written until a game has
 * started. An empty run.dataFolder means the run is watched but not saved, which is also the state
 * a failed start leaves behind.
 */
#include "shell/kept_run.h"

#include <chrono>

#include "platform/system/file_access.h"
#include "replay/replay_text.h"

namespace {

constexpr const char* kRecordsLockName = "records.lock";

// Tries so many names of one second before it gives up.
constexpr int kNameTries = 1000;

// A records file that is missing or damaged is written again, rebuilt from the replays,
// before this run's replay is among them: from then on every run's end only adds.
void WriteRebuiltRecords(const KeptRun& run) {
    FileLock lock;
    std::string failure;
    LockFile(JoinPath(run.dataFolder, kRecordsLockName), kRecordsLockWaitMilliseconds, lock, failure);
    bool rebuilt = false;
    std::string note;  // said when the game started; a failure here is met again at the end
    const RunRecords records = LoadRecords(run.dataFolder, rebuilt, note);
    if (rebuilt) {
        SaveRecords(run.dataFolder, records, failure);
    }
    UnlockFile(lock);
}

// The first save: the replay under the first of the run's names nothing has yet.
bool ClaimName(KeptRun& run, const Replay& replay) {
    // Has to come before the replay is written: a rebuild that already counted this run's games
    // would have them added again by FinishKeptRun.
    WriteRebuiltRecords(run);
    ReplayTarget& target = run.target;
    // Set before the attempt, so that a failed save also starts the wait in SaveKeptRun.
    target.lastSave = std::chrono::steady_clock::now();
    const std::string folder = ReplaysFolderOf(run.dataFolder);
    const std::string text = WriteReplay(replay);
    std::string error;
    // A name taken since BeginKeptRun looked at the folder only moves the search on to the next
    // number; starting at 3, it tries 3 to 1002.
    for (int n = run.nameNumber; n < run.nameNumber + kNameTries; ++n) {
        const std::string name = ReplayFileName(replay.header.date, n);
        const std::string path = JoinPath(folder, name);
        if (WriteNewFileAtomically(path, text, error)) {
            run.name = name;
            run.nameNumber = n;
            target.path = path;
            target.created = true;
            target.saved = true;
            target.error.clear();
            return true;
        }
        // This compares the error's wording, so the text must stay the same as what
        // WriteNewFileAtomically gives for a taken name. Otherwise a taken name would end the
        // search as a real failure.
        if (error != "the file exists already") {
            target.error = path + ": " + error;
            return false;
        }
    }
    target.error =
        folder + ": " + std::to_string(kNameTries) + " runs started in one second; this one is not kept";
    return false;
}

bool SaveKeptRun(KeptRun& run, const Replay& replay, bool now) {
    if (run.target.saved) {
        return now ? SaveReplaySnapshot(run.target, replay) : SaveReplayWhenDue(run.target, replay);
    }
    const auto age = std::chrono::steady_clock::now() - run.target.lastSave;
    // A non-empty error marks an earlier failed try. The first save has none and goes ahead at
    // once, and `now` skips the wait altogether.
    if (!now && !run.target.error.empty() && age < std::chrono::seconds(kReplaySnapshotSeconds)) {
        return true;  // failed a moment ago: tried again a few seconds on
    }
    return ClaimName(run, replay);
}

}  // namespace

bool BeginKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error) {
    run = KeptRun{};
    // The header is filled in before the folder is looked at, so a run that is not kept still has
    // a complete one.
    replay.header.present = true;
    replay.header.gameVersion = gameVersion;
    replay.header.rules = kRulesVersion;
    replay.header.date = DateNow();
    replay.header.takenOverPass = -1;
    replay.header.othersGames = 0;
    if (dataFolder.empty()) {
        return true;
    }
    const std::string folder = ReplaysFolderOf(dataFolder);
    std::vector<FolderFile> files;
    if (!MakeFolders(folder, error) || !ListFolderFiles(folder, files, error)) {
        error = folder + ": " + error + "; this run is not kept";
        return false;
    }
    RemoveAbandonedSaves(folder);
    RemoveAbandonedSaves(dataFolder);
    std::vector<std::string> taken;
    taken.reserve(files.size());
    for (const FolderFile& file : files) {
        taken.push_back(file.name);
    }
    // Set only once the folder could be made and listed; after a failure above it stays empty, and
    // KeepPass and FinishKeptRun then save nothing.
    run.dataFolder = dataFolder;
    run.name = ReplayFileName(replay.header.date, taken);
    // Finds the number behind the chosen name, since ClaimName counts on from it. The loop relies
    // on that name being one the numbered form also gives, at run.nameNumber or above.
    while (ReplayFileName(replay.header.date, run.nameNumber) != run.name) {
        run.nameNumber += 1;
    }
    run.target.path = KeptRunPath(run);
    return true;
}

bool AdoptKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error) {
    // Copied out first because BeginKeptRun resets the whole run, and put back even when it fails,
    // so that watching goes on.
    const GameWatch watch = run.watch;
    const bool begun = BeginKeptRun(run, dataFolder, gameVersion, replay, error);
    run.watch = watch;
    // The game under way counts as the others' too: with two ended and one being played, the first
    // three records are not this player's.
    run.othersGames = watch.games.size() + (watch.playing ? 1 : 0);
    replay.header.games = GamesSoFar(watch);
    replay.header.takenOverPass = watch.passes;
    replay.header.othersGames = static_cast<long long>(run.othersGames);
    return begun;
}

std::string KeptRunPath(const KeptRun& run) {
    return run.dataFolder.empty() ? "" : JoinPath(ReplaysFolderOf(run.dataFolder), run.name);
}

std::vector<GameRecord> OwnGames(const KeptRun& run) {
    const std::vector<GameRecord>& games = run.watch.games;
    // The taken-over game may not have ended yet: with othersGames 3 and two records, the limit
    // skips two and gives an empty list instead of stepping past the end.
    const size_t skipped = std::min(run.othersGames, games.size());
    return std::vector<GameRecord>(games.begin() + static_cast<std::ptrdiff_t>(skipped), games.end());
}

bool KeepPass(KeptRun& run, Replay& replay, const PassView& view, std::string& error) {
    // Taken before WatchPass, so that a changed count below shows that this very pass ended a
    // game.
    const size_t ended = run.watch.games.size();
    WatchPass(run.watch, view);
    if (!GamePlayed(run.watch)) {
        return true;
    }
    replay.header.games = GamesSoFar(run.watch);
    if (run.dataFolder.empty()) {
        return true;
    }
    // A game that just ended is saved at once; otherwise every few seconds.
    const bool saved = SaveKeptRun(run, replay, run.watch.games.size() != ended);
    // Only the first failed save is reported; later ones return true while the tries go on.
    if (!saved && !run.notes.saveFailureSaid) {
        run.notes.saveFailureSaid = true;
        error = run.target.error + "; trying again every few seconds";
        return false;
    }
    return true;
}

bool FinishKeptRun(KeptRun& run, Replay& replay, RunRecords& records, std::string& error) {
    run.note.clear();
    EndWatch(run.watch);
    // Replaces the claim KeepPass made through GamesSoFar: a year still running after pass 500 was
    // claimed closed in pass 501 and is now recorded in pass 500.
    replay.header.games = run.watch.games;
    if (run.dataFolder.empty() || !GamePlayed(run.watch)) {
        return true;
    }
    bool done = true;
    // Saved before the records are loaded, because a rebuild reads the replays and must find this
    // one among them.
    if (!SaveKeptRun(run, replay, true)) {
        error = run.target.error;
        done = false;
    }
    std::vector<std::string> unread;
    TrimReplayFolder(ReplaysFolderOf(run.dataFolder), run.name, unread);
    if (!unread.empty()) {
        run.note = ReplaysFolderOf(run.dataFolder) + ": " + std::to_string(unread.size()) +
                   (unread.size() == 1 ? " file this version cannot read is"
                                       : " files this version cannot read are") +
                   " left as " + (unread.size() == 1 ? "it is" : "they are") + " (" + unread.front() +
                   (unread.size() > 1 ? ", ..." : "") + ")";
    }
    // The file as it is now (another window may have played meanwhile), under its lock
    // so that another window's end waits; rebuilt from the replays, it holds this run's
    // games already.
    FileLock lock;
    std::string failure;
    // A lock that cannot be had goes into the note, not the error, and does not make the result
    // false.
    if (!LockFile(JoinPath(run.dataFolder, kRecordsLockName), kRecordsLockWaitMilliseconds, lock, failure)) {
        run.note += (run.note.empty() ? "" : "; ") + std::string("the records' lock: ") + failure +
                    "; the records are written without it";
    }
    bool rebuilt = false;
    std::string note;
    records = LoadRecords(run.dataFolder, rebuilt, note);
    if (!rebuilt) {
        // Only the player's own games are added; those played before a takeover stay in the
        // replay's header but not in these records.
        AddGames(records, OwnGames(run), replay.header.speed);
    }
    if (!SaveRecords(run.dataFolder, records, failure)) {
        error += (error.empty() ? "" : "; ") + failure;
        done = false;
    }
    UnlockFile(lock);
    return done;
}
