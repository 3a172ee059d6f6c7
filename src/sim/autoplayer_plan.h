#pragma once

#include "sim/autoplay_mode.h"
#include "sim/autoplayer_view.h"

// Passes it looks ahead for credit items when taking them could spoil or settle the count.
constexpr int kItemPasses = 90;

// What taking some credits at once does to the run.
enum class Take { Ruin, Good, Goal };

Take JudgeTake(AutoplayMode mode, int count, int taken);

// What the player is after in this pass: a spot to walk to and whether to hold Z.
struct Goal {
    int x = 0;
    int y = 0;
    bool fire = false;
    bool urgent = false;  // the pair's timing needs the player at its goal
    bool forced = false;  // the step below is taken whatever the bullets do
    int forcedDx = 0;
    int forcedDy = 0;
};

// One pass's step: -1, 0 or +1 on each axis.
struct Move {
    int dx;
    int dy;
};

// Tries a few short plans (hold one of the nine directions for 1, 3, 8 or 20 passes,
// then stand), follows each through the coming passes with the bullets, enemies and
// credit items flying on in straight lines, and gives the first step of the plan that
// is safest and ends nearest the goal. A plan is ruinous when it picks up credits that
// spoil the count, and bad when a bullet touches the player (who then stands stunned
// while the items fall on).
Move ChooseMove(AutoplayMode mode, const View& v, const Goal& goal);
