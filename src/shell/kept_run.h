#pragma once

// Keeping the run being played: its replay goes into the replays folder as soon as a
// game has started, again every few seconds, and at the end with how each game ended;
// then the folder is trimmed to its bound and the records take the run's games.
// Every write goes through the atomic writer.

#include <string>

#include "replay/replay_file.h"
#include "shell/game_watch.h"
#include "shell/run_records.h"

struct KeptRun {
    std::string dataFolder;  // "" : nothing is kept
    std::string name;        // the replay's file name in the replays folder
    ReplayTarget target;
    GameWatch watch;
    RecordingNotes notes;
};

// Starts keeping a run recorded into `replay` (its seed set): fills in its header
// (the game's version, the date) and picks the file's name. With an empty data
// folder nothing is kept. False with the reason in `error` when the replays folder
// cannot be made or read (the run is then not kept).
bool BeginKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error);

// The player took over a replay in the theatre: from now on the run is kept as a new
// replay (a new date and file; the same seed and the passes so far), and the games the
// watch has seen so far stay its own.
bool AdoptKeptRun(KeptRun& run, const std::string& dataFolder, const std::string& gameVersion, Replay& replay,
                  std::string& error);

// After each pass: the watch sees it, and a snapshot is saved when one is due.
// False (once, with the reason in `error`) when a snapshot failed.
bool KeepPass(KeptRun& run, Replay& replay, const PassView& view, std::string& error);

// The run ended: the last snapshot, the folder trimmed and the run's games added to
// the records file (read again now), which `records` then holds. False with the reason
// in `error` when something could not be written.
bool FinishKeptRun(KeptRun& run, Replay& replay, RunRecords& records, std::string& error);

// The path of the run's replay ("" when nothing is kept).
std::string KeptRunPath(const KeptRun& run);
