#pragma once

// Keeping the run being played: its replay goes into the replays folder as soon as a
// game has started, again every few seconds, and at the end with how each game ended;
// then the folder is trimmed to its bound and the records take the run's games.
// Every write goes through the atomic writer. The file's name is claimed at the first
// save, in one step that fails when another window has claimed it meanwhile (the next
// name is taken then); each snapshot's header claims the games as playing its passes
// shows them, the one under way ended as closed, so that a run cut short by a kill proves
// its own claim. The records are read, added to and written under a lock, so that runs
// ending together in two windows both count.

#include <string>

#include "replay/replay_io.h"
#include "shell/game_watch.h"
#include "shell/run_records.h"

struct KeptRun {
    std::string dataFolder;  // "" : nothing is kept
    std::string name;        // the replay's file name in the replays folder (claimed at the first save)
    int nameNumber = 1;      // the number the name tries first (ReplayFileName)
    ReplayTarget target;
    GameWatch watch;
    RecordingNotes notes;
    size_t othersGames = 0;  // the first games were the taken-over replay's: not the player's
    std::string note;        // what the last FinishKeptRun has to tell beside its failures
};

// How long a run's end waits for another window's hold on the records.
constexpr int kRecordsLockWaitMilliseconds = 5000;

// Starts keeping a run recorded into `replay` (its seed set): fills in its header
// (the game's version, the date) and picks the file's name; removes what saves cut
// short by an earlier kill left. At the first save, a missing or damaged records file is
// written again, rebuilt from the replays (why, in `run.note`). With an empty data folder nothing is kept.
// False with the reason in `error` when the replays folder cannot be made or read (the run is then not kept).
bool BeginKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error);

// The player took over a replay in the theatre: from now on the run is kept as a new
// replay (a new date and file; the same seed and the passes so far), whose header says
// where it was taken over; the games the watch has seen so far (and one under way) stay
// in it but are the replay's, not the player's, and no records count them.
bool AdoptKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error);

// After each pass: the watch sees it, the header's games follow, and a snapshot is
// saved when one is due. False (once, with the reason in `error`) when a snapshot failed.
bool KeepPass(KeptRun& run, Replay& replay, const PassView& view, std::string& error);

// The games of the run that are the player's own (all but a taken-over replay's).
std::vector<GameRecord> OwnGames(const KeptRun& run);

// The run ended: the last snapshot, the folder trimmed and the run's own games added
// to the records file (read again now, under its lock), which `records` then holds.
// False with the reason in `error` when something could not be written; `run.note`
// names the files the trim left alone because this version cannot read them.
bool FinishKeptRun(KeptRun& run, Replay& replay, RunRecords& records, std::string& error);

// The path of the run's replay ("" when nothing is kept).
std::string KeptRunPath(const KeptRun& run);
