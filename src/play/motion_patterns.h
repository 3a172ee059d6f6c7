#pragma once

struct PlayState;

using MotionPattern = void (*)(PlayState& p, int slot);

constexpr int kMotionPatterns = 16;
extern const MotionPattern MotionPatternTable[kMotionPatterns];

// Runs every live enemy's pattern, moves, animates and culls it, and opens its volley.
void MoveEnemies(PlayState& p);
void DrawEnemies(PlayState& p);
