#pragma once

struct PlayState;

// The motion patterns by the number the spawn schedule gives them.
enum class MotionPatternId : int {
    DropHoverRise = 0,        // comes down at 3, hovers, rises
    DropHoverLeaveLeft = 1,   // comes down, hovers, leaves down to the left
    DropHoverLeaveRight = 2,  // comes down, hovers, leaves down to the right
    DiveBendLeft = 3,         // dives fast and bends away to the left
    DiveBendRight = 4,        // dives fast and bends away to the right
    SlantLeft = 5,            // slants down to the left
    SlantRight = 6,           // slants down to the right
    HoverDriftLeft = 7,       // hovers, then drifts up to the left
    HoverDriftRight = 8,      // hovers, then drifts up to the right
    HoverRise = 9,            // keeps still, then rises
    DashSideToSide = 10,      // comes down, dashes left and right, rises
    Fall = 11,                // falls straight down
    SquareLoopRight = 12,     // a square loop: down, right, up, left, then away up
    SquareLoopLeft = 13,      // a square loop: down, left, up, right, then away up
    DropFastHoverRise = 14,   // comes down at 6, hovers, rises
    DropSlowHoverRise = 15,   // comes down at 2, hovers, rises
};

constexpr int kMotionPatterns = static_cast<int>(MotionPatternId::DropSlowHoverRise) + 1;

// A flight: one pass's change to the velocities, speed, angle and facing of the enemy in `slot`.
using MotionPattern = void (*)(PlayState& p, int slot);

// The flight a spawn row's MotionPatternId names.
MotionPattern MotionPatternOf(MotionPatternId id);
