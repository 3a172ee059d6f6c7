#pragma once

// Which recorded year a ghost races, chosen from the kept runs (shell/replay_store.h,
// newest first): "my best", the fastest clear kept, or "the last run", the last game of
// the newest kept run. Runs that cannot be read or were played by other rules are passed
// over, and so is `current`, the run being played now.

#include <string>
#include <vector>

#include "shell/replay_store.h"

struct GhostPick {
    bool found = false;
    std::string path;  // the kept replay's file
    int game = 0;      // the game in it to race
    long long yearPasses = 0;
};

// The fastest clear among the kept runs; of two as fast, the one kept first.
GhostPick PickBestGhost(const std::vector<KeptReplay>& kept, const std::string& current);
// The newest kept run's last game.
GhostPick PickLastRunGhost(const std::vector<KeptReplay>& kept, const std::string& current);
