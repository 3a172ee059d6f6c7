#pragma once

#include "sim/autoplayer_plan.h"
#include "sim/autoplayer_view.h"

// An overshoot run at 47 credits makes two items fall side by side: it wounds an
// enemy until one more shot kills it, kills an enemy flying above it in a
// neighbouring column, and times the last shot at the wounded one so that it dies
// just as the first item falls past it.
enum class PairStep {
    None,
    WoundLate,   // shooting the lower enemy until one more shot kills it
    KillEarly,   // killing the upper enemy from a column that misses the lower one
    FinishLate,  // waiting for the first item to come level, then the last shot
};

// The pair being prepared, from pass to pass.
struct PairWork {
    PairStep step = PairStep::None;
    int early = -1;  // enemy slots of the pair
    int late = -1;
    bool finishing = false;  // Z is held for the lower enemy's last shot
};

// Overshoot at 47 credits: the goal and whether to shoot. `goal` comes in as the spot
// where the player waits for enemies; `shotHeld` tells that Z was held in the last pass.
void ChoosePairGoal(PairWork& w, const Sight& s, const View& v, bool shotHeld, Goal& goal);
