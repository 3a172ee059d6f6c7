/*
 * Checks, steps and names the speed percentage and turns it into seconds per pass, treating an
 * invalid value such as 75 as full speed.
 */
#include "shell/game_speed.h"

#include <algorithm>

namespace {

constexpr const char* kNames[] = {"50 %", "60 %", "70 %", "80 %", "90 %", "100 %"};

}  // namespace

bool GameSpeedValid(int percent) {
    return percent >= kSlowestSpeed && percent <= kFullSpeed && percent % kSpeedStep == 0;
}

int StepGameSpeed(int percent, int by) {
    const int from = GameSpeedValid(percent) ? percent : kFullSpeed;
    const int step = by > 0 ? kSpeedStep : by < 0 ? -kSpeedStep : 0;
    return std::clamp(from + step, kSlowestSpeed, kFullSpeed);
}

double SecondsPerPass(int percent) {
    const int speed = GameSpeedValid(percent) ? percent : kFullSpeed;
    return static_cast<double>(kFullSpeed) / (static_cast<double>(kPassesPerSecond) * speed);
}

const char* GameSpeedName(int percent) {
    const int speed = GameSpeedValid(percent) ? percent : kFullSpeed;
    // The names must stay in step with the constants, slowest first: 80 gives (80 - 50) / 10 = 3,
    // "80 %".
    return kNames[(speed - kSlowestSpeed) / kSpeedStep];
}
