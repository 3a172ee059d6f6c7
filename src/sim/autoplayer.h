#pragma once

#include <cstdint>

#include "platform/headless/headless_kit.h"
#include "platform/portable_random.h"
#include "sim/autoplay_mode.h"
#include "sim/autoplayer_goals.h"
#include "sim/autoplayer_view.h"

struct Program;

// An overshoot run closes the window once its game has run this many play passes:
// the whole fourth span and a little more.
constexpr long long kOvershootPlayPasses = 28920;
// An overshoot run that loses its year (the two items at once did not come off)
// tries again from the title, at most this many times in all.
constexpr int kOvershootAttempts = 8;

// A player with perfect sight. Each pass it looks only at what the screen shows
// (autoplayer_view), remembers what it saw, chooses a goal (autoplayer_goals) and the
// step toward it that keeps clear of bullets (autoplayer_plan), and holds the buttons
// for them: the four arrows, Z and X. It never writes the game's state.
struct Autoplayer {
    explicit Autoplayer(AutoplayMode playMode, uint64_t variant = 0);

    AutoplayMode mode;
    int idlePasses;            // passes it waits at the start of a game (varies the run)
    long long pass = 0;        // passes chosen so far
    long long playPasses = 0;  // passes seen in the play scene of the current game
    bool shotHeld = false;     // Z was held in the previous pass
    int gameOvers = 0;         // years lost so far

    Sight sight;
    Aims aims;

    PortableRandom random;  // the random mode's buttons
    FrameInput mashed;      // the buttons the random mode holds
};

// The buttons for the next pass, chosen from the program as it stands after the
// previous one.
FrameInput ChooseAutoplayInput(Autoplayer& a, const Program& p);
