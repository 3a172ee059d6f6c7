#pragma once

#include <span>

#include "play/motion_patterns.h"
#include "play/shot_groups.h"

// One row of the spawn schedule: at term-clock frame `frame` an enemy enters.
// A row whose frame is 0 is empty and never spawns.
struct SpawnEntry {
    int frame;
    MotionPatternId motionPattern;
    int kind;
    double x;
    double y;
    double speed;
    int shotStartAge;
    ShotPatternId shotPattern;
    int bulletCell;
    int hitPoints;
    int bulletSheet;
    int wait;
};

constexpr int kSpawnScheduleRows = 999;

// Rows are written wave by wave, not in frame order; rows 406 to 998 are empty.
extern const SpawnEntry SpawnSchedule[kSpawnScheduleRows];

// The numbers of the rows whose frame is `frame`, in table order (looked up in an index of
// the table by frame, made when the program is compiled).
std::span<const int> SpawnRowsAt(int frame);
