#pragma once

// The pause menu's pages of kept runs: the records, and the kept replays, newest
// first, each with its date, outcome and length. The kit lists the replays when the
// page opens (MenuResult::listWanted) and plays the one chosen (chosenReplay), or
// races it as a ghost in a new game (MenuResult::race).

#include <string>
#include <vector>

#include "shell/pause_menu.h"
#include "shell/replay_store.h"
#include "shell/run_records.h"
#include "shell/settings_file.h"

struct RunsPages {
    std::string dataFolder;  // "" : nothing is kept, the pages say so
    RunRecords records;
    std::vector<KeptReplay> replays;  // newest first
    std::string underWay;             // the file name of the run being played ("" none yet)
};

// The replays page shows this many kept replays at a time around the cursor.
constexpr int kReplayRowsShown = 9;

// Lists the kept replays into the pages and tells the menu how many rows it has.
void ListRunsPage(RunsPages& pages, PauseMenu& menu);

// One kept replay as a line: its date (local to the file: UTC), outcome and length.
MenuLine KeptReplayLine(const KeptReplay& kept);

// The file of the kept replay chosen on the replays page (MenuResult::chosenReplay), to
// watch or race; "" for none or one that cannot be read.
std::string ChosenRunPath(const RunsPages& pages, int chosen);

// Any page of the menu: the kept runs' pages here, the others by DescribePauseMenu.
MenuPicture DescribeMenu(const PauseMenu& menu, const GameSettings& settings, const RunsPages& pages);
