#pragma once

#include "sim/autoplay_mode.h"
#include "sim/autoplayer_pair.h"
#include "sim/autoplayer_plan.h"
#include "sim/autoplayer_view.h"

// What the autoplayer is after from pass to pass.
struct Aims {
    int target = -1;  // enemy slot it shoots at, -1 for none
    PairWork pair;
};

// The goal of this pass: the credit item whose time to be caught runs short, or else
// the spot below the enemy it has hit most often; at 47 credits in an overshoot run,
// the steps of the pair. `shotHeld` tells that Z was held in the last pass.
Goal ChooseGoal(Aims& aims, AutoplayMode mode, const Sight& s, const View& v, bool shotHeld);
