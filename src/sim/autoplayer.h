#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless_kit.h"
#include "platform/portable_random.h"

struct Program;

// How the autoplayer plays.
enum class AutoplayMode {
    Clear,      // collect exactly 48 credits, then confirm the clear screen: the program ends
    Timeout,    // shoot nothing, let the year run out, go back to the title and quit there
    Overshoot,  // hold 47, take two credits at once and play the never-ending year past span 4
    Random,     // mash the buttons and the joypad at random, X on the title excepted
};

// "clear", "timeout", "overshoot" or "random".
bool ParseAutoplayMode(const std::string& name, AutoplayMode& mode);
const char* AutoplayModeName(AutoplayMode mode);

// An overshoot run closes the window once its game has run this many play passes:
// the whole fourth span and a little more.
constexpr long long kOvershootPlayPasses = 28920;
// An overshoot run that loses its year (the two items at once did not come off)
// tries again from the title, at most this many times in all.
constexpr int kOvershootAttempts = 8;

// Something the autoplayer saw in an earlier pass, kept by its slot number.
struct SeenObject {
    long long pass = -1;  // the autoplayer's pass in which it was last seen
    double x = 0.0;
    double y = 0.0;
    int hits = 0;              // enemies: player shots seen to vanish on it
    long long firstPass = -1;  // enemies: the pass it was first seen in
};

// One moving thing of the current pass, with the displacement per pass the
// autoplayer has worked out for it.
struct SeenMover {
    int slot;
    double x;
    double y;
    double vx;
    double vy;
};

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

// A player with perfect sight. Each pass it looks only at what the screen shows
// (the player, the enemies, the enemy bullets, the credit items, the player's
// shots, the credit count and the scene), remembers what it saw, and chooses the
// buttons to hold: the four arrows, Z and X. It never writes the game's state.
struct Autoplayer {
    explicit Autoplayer(AutoplayMode playMode, uint64_t variant = 0);

    AutoplayMode mode;
    int idlePasses;            // passes it waits at the start of a game (varies the run)
    long long pass = 0;        // passes chosen so far
    long long playPasses = 0;  // passes seen in the play scene of the current game
    bool shotHeld = false;     // Z was held in the previous pass
    int gameOvers = 0;         // years lost so far
    int target = -1;           // enemy slot it shoots at, -1 for none
    PairStep pairStep = PairStep::None;
    int early = -1;  // enemy slots of the pair being prepared
    int late = -1;
    bool finishing = false;  // Z is held for the lower enemy's last shot
    bool urgent = false;     // the pair's timing needs the player at its goal
    bool forced = false;     // the step below is taken whatever the bullets do
    int forcedMove[2] = {0, 0};

    PortableRandom random;  // the random mode's buttons
    FrameInput mashed;      // the buttons the random mode holds

    std::vector<SeenObject> enemies;  // by enemy slot
    std::vector<SeenObject> shots;    // by player shot slot
    std::vector<SeenObject> bullets;  // by group * kBulletsPerGroup + bullet
    std::vector<int> groupTop;        // by group: the highest bullet number seen flying, -1 for none

    // The current pass's view, rebuilt every pass (kept here to reuse the memory).
    std::vector<SeenMover> seenEnemies;
    std::vector<SeenMover> seenBullets;
    std::vector<SeenMover> seenItems;
    std::vector<SeenMover> seenShots;
    std::vector<SeenMover> nearEnemies;  // the enemies that could come near the player soon
    std::vector<SeenMover> nearBullets;  // the bullets that could come near the player soon
};

// The buttons for the next pass, chosen from the program as it stands after the
// previous one.
FrameInput ChooseAutoplayInput(Autoplayer& a, const Program& p);
