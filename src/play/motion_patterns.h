#pragma once

struct Program;

using MotionPattern = void (*)(Program& p, int slot);

constexpr int kMotionPatterns = 16;
extern const MotionPattern MotionPatternTable[kMotionPatterns];

// Runs every live enemy's pattern, moves, animates and culls it, and opens its volley.
void MoveEnemies(Program& p);
void DrawEnemies(Program& p);
