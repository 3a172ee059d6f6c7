/*
 * Prints the spawn schedule table as CSV text, numbering the rows from 0.
 */
#include "sim/schedule_csv.h"

#include <cstdio>

#include "play/spawn_schedule.h"

std::string ScheduleCsv() {
    std::string out =
        "row,frame,motionPattern,kind,x,y,speed,shotStartAge,shotPattern,bulletCell,hitPoints,bulletSheet,"
        "wait\n";
    // Ten ints of up to 11 characters, three doubles of up to 24, the separators and the
    // terminator need at most 196 bytes.
    char line[256];
    for (int i = 0; i < kSpawnScheduleRows; i++) {
        const SpawnEntry& r = SpawnSchedule[i];
        std::snprintf(line, sizeof line, "%d,%d,%d,%d,%.17g,%.17g,%.17g,%d,%d,%d,%d,%d,%d\n", i, r.frame,
                      static_cast<int>(r.motionPattern), r.kind, r.x, r.y, r.speed, r.shotStartAge,
                      static_cast<int>(r.shotPattern), r.bulletCell, r.hitPoints, r.bulletSheet, r.wait);
        out += line;
    }
    return out;
}
