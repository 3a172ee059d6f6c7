#pragma once

#include <vector>

#include "play/player.h"
#include "play/player_shots.h"

struct PlayState;

// Passes the autoplayer looks ahead for bullets and enemies.
constexpr int kBulletPasses = 20;
// It keeps this far from bullets and enemies (centre to centre) when it can.
constexpr double kBulletMargin = 34.0;
constexpr double kEnemyMargin = 48.0;
// Pixels a player shot rises per pass.
constexpr double kShotRise = -kPlayerShotSpeed;

// The spots the player can stand on: from the start, in whole steps, inside the limits.
constexpr int NearestSpotAbove(int bound, int start) {
    return bound + 1 + (start - bound - 1) % kPlayerStep;
}
constexpr int NearestSpotBelow(int bound, int start) {
    return bound - 1 - (bound - 1 - start) % kPlayerStep;
}
constexpr int kLeftmostX = NearestSpotAbove(kPlayerLeftLimit, kPlayerStartX);
constexpr int kRightmostX = NearestSpotBelow(kPlayerRightLimit, kPlayerStartX);
constexpr int kTopmostY = NearestSpotAbove(kPlayerTopLimit, kPlayerStartY);
constexpr int kBottommostY = NearestSpotBelow(kPlayerBottomLimit, kPlayerStartY);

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

// What the autoplayer remembers of earlier passes, and what it sees in the current one.
// It looks only at what the screen shows: the player, the enemies, the enemy bullets,
// the credit items, the player's shots and the credit count.
struct Sight {
    Sight();

    long long pass = 0;  // the pass looked at last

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
    // Where the near bullets will be in the passes of the look-ahead, worked out once a
    // step for all the plans weighed in it. For pass t (1 to kBulletPasses), the bullets
    // that could come within the margin of a spot the player can reach by then, in their
    // order: x and y pairs from bulletsAhead[2 * aheadStart[t - 1]] to aheadStart[t].
    std::vector<double> bulletsAhead;
    int aheadStart[kBulletPasses + 1] = {};
};

// What the player sees of the play scene in this pass.
struct View {
    int px;
    int py;
    int credits;
    const std::vector<SeenMover>* enemies;
    const std::vector<SeenMover>* bullets;
    const std::vector<SeenMover>* items;
    const std::vector<SeenMover>* shots;
    const std::vector<SeenMover>* nearEnemies;  // those that could come near the player soon
    const std::vector<SeenMover>* nearBullets;
    const double* bulletsAhead;  // Sight::bulletsAhead
    const int* aheadStart;       // Sight::aheadStart
};

// Looks at the play scene in the autoplayer's pass `pass`: the enemies, the player's
// shots (and the enemies they hit), the bullets and the items.
void LookAtPlay(Sight& s, const PlayState& p, long long pass);

// This pass's view, with the enemies and bullets that could come near the player
// within the look-ahead picked out.
View FocusOnPlayer(Sight& s, const PlayState& p);

inline double Square(double v) {
    return v * v;
}

inline int Sign(int v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
