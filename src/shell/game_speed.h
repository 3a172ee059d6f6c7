#pragma once

// The game's speed, an assist: the game runs the very same passes, only fewer of
// them a second (at 50 % 30 passes a second instead of 60). The rules never see
// the speed; the kit's pace (platform/sdl/sdl_kit_pace.cpp) and the browser's pass
// clock (platform/portable/pass_clock.h) wait longer between passes. Music and sounds
// play as they are: they are started by the game and played by the mixer at their
// own rate, so they keep their pitch and tempo.

constexpr int kFullSpeed = 100;
constexpr int kSlowestSpeed = 50;
constexpr int kSpeedStep = 10;
constexpr int kPassesPerSecond = 60;

// True for a speed the player can choose: 100, 90, 80, 70, 60 or 50 (per cent).
bool GameSpeedValid(int percent);

// The speed one step faster (`by` > 0) or slower (`by` < 0), held within 50 to 100.
int StepGameSpeed(int percent, int by);

// Seconds from one pass to the next at the speed (1/60 s at 100 %, 1/30 s at 50 %).
double SecondsPerPass(int percent);

// "100 %", "50 %": the speed as the menu shows it.
const char* GameSpeedName(int percent);
