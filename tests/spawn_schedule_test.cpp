// Recounts the compiled-in spawn schedule: the first year row by row, the later years by
// their tallies, pairs, telling rows and the shape of the whole table.

#include "play/spawn_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Rows in use, the sum of the four spans below: 114 + 106 + 88 + 98 = 406. The rows from here to
// the end of the table are empty.
constexpr int kFilledRows = 406;

// One year of the schedule: where its rows stand and which frames they use.
struct Span {
    int firstRow;
    int rowCount;
    int firstFrame;  // lowest frame of any row of the span
    int lastFrame;   // highest frame of any row of the span
    // Each year is 7200 frames long, and its window starts one frame after the last one ends. The
    // rows need not fill the window: the first year's stop at frame 7010 of 7200.
    int windowLow;   // the span's part of the term clock
    int windowHigh;
};

// Rows are contiguous, so each firstRow is the one before plus its rowCount: 0 + 114 = 114, 114 +
// 106 = 220, 220 + 88 = 308. When rows are added to a year, every later firstRow and kFilledRows
// move with it.
constexpr Span kSpans[4] = {
    {0, 114, 60, 7010, 1, 7200},
    {114, 106, 7295, 14000, 7201, 14400},
    {220, 88, 14480, 21500, 14401, 21600},
    {308, 98, 21700, 28800, 21601, 28800},
};

std::string Describe(const SpawnEntry& e) {
    char text[256];
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // values. Comparing rows as text also makes a failed check print every field of both rows.
    std::snprintf(text, sizeof(text),
                  "frame %d motion %d kind %d x %.17g y %.17g speed %.17g shotStartAge %d "
                  "shot %d cell %d hp %d sheet %d wait %d",
                  e.frame, static_cast<int>(e.motionPattern), e.kind, e.x, e.y, e.speed, e.shotStartAge,
                  static_cast<int>(e.shotPattern), e.bulletCell, e.hitPoints, e.bulletSheet, e.wait);
    return text;
}

SpawnEntry Row(int frame, int motion, double x, double y, int shot, int sheet, int cell, int hp, int wait) {
    // Kind, speed and shotStartAge are fixed here because all filled rows share them, which
    // EveryFilledRowSharesKindSpeedAndShotStart checks on its own. Mind the argument order: sheet
    // comes before cell and hit points, unlike in Describe.
    SpawnEntry e{};
    e.frame = frame;
    e.motionPattern = static_cast<MotionPatternId>(motion);
    e.kind = 0;
    e.x = x;
    e.y = y;
    e.speed = 0.0;
    e.shotStartAge = 60;
    e.shotPattern = static_cast<ShotPatternId>(shot);
    e.bulletCell = cell;
    e.hitPoints = hp;
    e.bulletSheet = sheet;
    e.wait = wait;
    return e;
}

//==========================================================================================
// The first year, row by row
//==========================================================================================

// One line per frame and position: the hovering leader, and its companion if it has one
// (companion pattern 0 = a single row).
struct FirstYearLine {
    int frame;
    int x;
    int y;
    int leaderHp;
    // 0 marks a single row, and companionHp is then 0 and unused. Pattern 0 is also the leader's
    // own pattern, so it could not name a companion.
    int companionPattern;
    int companionHp;
    // Shared by the leader and its companion.
    int wait;
};

// Listed by rising frame, which is not the table's own row order. The first 45 lines are pairs and
// the last 24 are singles, so they stand for 45 * 2 + 24 = 114 rows.
constexpr FirstYearLine kFirstYear[69] = {
    {60, 190, 10, 50, 7, 50, 200},    {95, 80, 70, 50, 8, 50, 120},     {180, 170, 50, 50, 7, 50, 200},
    {210, 90, 30, 50, 8, 50, 120},    {280, 170, 90, 50, 7, 50, 200},   {336, 300, 50, 50, 7, 50, 200},
    {445, 280, 60, 50, 8, 50, 120},   {480, 170, 50, 50, 7, 50, 200},   {510, 90, 30, 50, 8, 50, 120},
    {626, 300, 50, 50, 7, 50, 200},   {745, 280, 60, 50, 7, 50, 120},   {810, 90, 30, 50, 8, 50, 200},
    {950, 170, 90, 50, 7, 50, 120},   {1076, 300, 50, 50, 8, 50, 200},  {1195, 80, 70, 50, 7, 50, 120},
    {1245, 280, 60, 50, 7, 50, 120},  {1380, 170, 50, 50, 8, 50, 200},  {1410, 90, 30, 50, 7, 50, 120},
    {1580, 170, 90, 50, 8, 50, 200},  {1636, 300, 50, 50, 7, 50, 120},  {1795, 80, 70, 100, 7, 50, 200},
    {1845, 280, 60, 100, 8, 50, 120}, {1980, 170, 50, 100, 7, 50, 200}, {2010, 90, 30, 100, 8, 50, 120},
    {2180, 170, 90, 100, 7, 50, 200}, {2226, 300, 50, 50, 7, 50, 120},  {2445, 280, 60, 50, 8, 50, 200},
    {2580, 170, 50, 50, 7, 50, 120},  {2610, 90, 30, 50, 8, 50, 200},   {2750, 170, 90, 50, 7, 50, 120},
    {2876, 300, 50, 50, 7, 50, 120},  {2995, 80, 70, 50, 8, 50, 200},   {3045, 280, 60, 50, 7, 50, 120},
    {3180, 170, 50, 50, 8, 50, 200},  {3210, 90, 30, 50, 7, 50, 120},   {3380, 170, 90, 50, 7, 50, 200},
    {3436, 300, 50, 50, 8, 50, 120},  {3780, 170, 50, 50, 7, 50, 200},  {3810, 90, 30, 50, 8, 50, 120},
    {4026, 300, 50, 50, 7, 50, 200},  {4195, 80, 70, 50, 7, 50, 120},   {4245, 280, 60, 50, 8, 50, 200},
    {4380, 170, 50, 50, 7, 50, 120},  {4410, 90, 30, 50, 8, 50, 200},   {4550, 170, 90, 50, 7, 50, 120},
    {4676, 300, 50, 100, 0, 0, 200},  {4795, 80, 70, 100, 0, 0, 120},   {4845, 280, 60, 100, 0, 0, 200},
    {5010, 90, 30, 100, 0, 0, 120},   {5180, 170, 90, 100, 0, 0, 200},  {5236, 300, 50, 100, 0, 0, 120},
    {5395, 80, 70, 100, 0, 0, 200},   {5445, 280, 60, 100, 0, 0, 120},  {5580, 170, 50, 100, 0, 0, 200},
    {5610, 90, 30, 100, 0, 0, 120},   {5780, 170, 90, 100, 0, 0, 120},  {5826, 300, 50, 100, 0, 0, 200},
    {5995, 80, 70, 100, 0, 0, 120},   {6045, 280, 60, 100, 0, 0, 200},  {6180, 170, 50, 100, 0, 0, 120},
    {6210, 90, 30, 100, 0, 0, 120},   {6350, 170, 90, 100, 0, 0, 200},  {6480, 170, 50, 100, 0, 0, 120},
    {6520, 90, 30, 100, 0, 0, 200},   {6676, 300, 50, 100, 0, 0, 120},  {6795, 80, 70, 100, 0, 0, 120},
    {6845, 280, 60, 100, 0, 0, 200},  {6980, 170, 50, 100, 0, 0, 120},  {7010, 90, 30, 100, 0, 0, 200},
};

TEST(SpawnScheduleFirstYear, RowsStandInTheirBlockOrder) {
    // Nine blocks of five pairs: the five leaders, then their five companions in the same
    // order; then the 24 single leaders.
    int row = 0;
    for (int block = 0; block < 9; block++) {
        for (int i = 0; i < 5; i++) {
            const FirstYearLine& l = kFirstYear[block * 5 + i];
            // Guards the list itself: a single among the first 45 lines would mean that the blocks
            // of five no longer line up with it.
            ASSERT_NE(l.companionPattern, 0);
            EXPECT_EQ(Describe(SpawnSchedule[row]),
                      Describe(Row(l.frame, 0, l.x, l.y, 0, 0, 0, l.leaderHp, l.wait)))
                << "row " << row;
            row++;
        }
        for (int i = 0; i < 5; i++) {
            const FirstYearLine& l = kFirstYear[block * 5 + i];
            EXPECT_EQ(Describe(SpawnSchedule[row]),
                      Describe(Row(l.frame, l.companionPattern, l.x, l.y, 0, 0, 0, l.companionHp, l.wait)))
                << "row " << row;
            row++;
        }
    }
    // Here row is 90, after nine blocks of ten, and each remaining line takes just one row.
    for (int i = 45; i < 69; i++) {
        const FirstYearLine& l = kFirstYear[i];
        ASSERT_EQ(l.companionPattern, 0);
        EXPECT_EQ(Describe(SpawnSchedule[row]),
                  Describe(Row(l.frame, 0, l.x, l.y, 0, 0, 0, l.leaderHp, l.wait)))
            << "row " << row;
        row++;
    }
    // The cursor must end where the second year begins, at row 114. This fails if the list and the
    // span table disagree on the number of rows.
    EXPECT_EQ(row, kSpans[1].firstRow);
}

//==========================================================================================
// Telling rows of the later years
//==========================================================================================

struct TellingRow {
    int row;
    int frame;
    int motion;
    double x;
    double y;
    int shot;
    int sheet;
    int cell;
    int hp;
    int wait;
};

// Samples from all three later years. Between them they show every companion or flying pattern
// those years use besides 0, both shot patterns other than 0, sheet 1, and the one row with bullet
// cell 3.
constexpr TellingRow kTellingRows[] = {
    {119, 7295, 10, 180, 70, 0, 0, 0, 100, 120},  {120, 7380, 11, 170, 50, 0, 0, 0, 100, 120},
    {230, 14623, 5, 230, 0, 0, 1, 0, 30, 120},    {260, 16600, 6, 0, 30, 0, 1, 0, 60, 120},
    {271, 18000, 3, 380, 10, 0, 1, 0, 30, 120},   {286, 18350, 4, 0, 10, 0, 1, 0, 30, 120},
    {313, 21700, 3, 334, 0, 2, 0, 0, 20, 120},    {333, 23780, 15, 50, 0, 6, 0, 3, 75, 120},
    {358, 25800, 12, 200, 100, 0, 0, 0, 30, 120}, {371, 27100, 0, 480, 30, 0, 0, 0, 150, 120},
    {373, 27100, 13, 270, 180, 0, 0, 0, 30, 120}, {405, 28800, 0, 270, 50, 0, 0, 0, 150, 120},
};

TEST(SpawnScheduleLaterYears, TellingRowsAreExact) {
    for (const TellingRow& t : kTellingRows) {
        // Compares all fields of the row, including the three that Row fills in by itself.
        EXPECT_EQ(Describe(SpawnSchedule[t.row]),
                  Describe(Row(t.frame, t.motion, t.x, t.y, t.shot, t.sheet, t.cell, t.hp, t.wait)))
            << "row " << t.row;
    }
}

//==========================================================================================
// Tallies per year
//==========================================================================================

using Tally = std::map<int, int>;  // value -> number of rows

struct SpanMix {
    Tally motion;
    Tally shot;
    Tally hitPoints;
    Tally sheet;
    Tally wait;
};

TEST(SpawnScheduleLaterYears, EveryYearHasItsRowsFramesAndMix) {
    // Each tally adds up to the year's row count. In the first year 69 + 27 + 18 = 114: 69 leaders
    // with pattern 0, and 45 companions. Its 29 rows with 100 hit points are the 24 singles and
    // the five leaders from frame 1795 to 2180.
    const SpanMix expected[4] = {
        {{{0, 69}, {7, 27}, {8, 18}}, {{0, 114}}, {{50, 85}, {100, 29}}, {{0, 114}}, {{120, 59}, {200, 55}}},
        {{{0, 53}, {10, 32}, {11, 21}},
         {{0, 106}},
         {{50, 30}, {100, 40}, {150, 36}},
         {{0, 106}},
         {{120, 106}}},
        {{{0, 53}, {3, 8}, {4, 8}, {5, 10}, {6, 5}, {10, 4}},
         {{0, 88}},
         {{30, 21}, {40, 5}, {50, 4}, {60, 5}, {150, 53}},
         {{0, 53}, {1, 35}},
         {{120, 84}, {200, 4}}},
        {{{0, 53}, {3, 5}, {4, 5}, {12, 10}, {13, 10}, {15, 15}},
         {{0, 83}, {2, 10}, {6, 5}},
         {{20, 10}, {25, 5}, {30, 20}, {50, 5}, {75, 5}, {150, 53}},
         {{0, 98}},
         {{120, 98}}},
    };
    // Where the next span has to begin. It proves that the spans neither overlap nor leave a gap,
    // and that together they end at kFilledRows.
    int nextRow = 0;
    for (int s = 0; s < 4; s++) {
        const Span& span = kSpans[s];
        EXPECT_EQ(span.firstRow, nextRow) << "year " << s + 1;
        nextRow = span.firstRow + span.rowCount;

        SpanMix got;
        // Higher than any frame in the table, so the first row replaces it.
        int lowFrame = 1 << 30;
        int highFrame = 0;
        for (int r = span.firstRow; r < span.firstRow + span.rowCount; r++) {
            const SpawnEntry& e = SpawnSchedule[r];
            // A tally gets an entry only for a value that occurs. The map comparison below
            // therefore fails on an unexpected value as well as on a wrong count.
            got.motion[static_cast<int>(e.motionPattern)]++;
            got.shot[static_cast<int>(e.shotPattern)]++;
            got.hitPoints[e.hitPoints]++;
            got.sheet[e.bulletSheet]++;
            got.wait[e.wait]++;
            lowFrame = std::min(lowFrame, e.frame);
            highFrame = std::max(highFrame, e.frame);
        }
        // The first two checks pin the exact lowest and highest frame. The two after them hold
        // those frames inside the year's window, so a wrong entry in kSpans itself is caught too.
        EXPECT_EQ(lowFrame, span.firstFrame) << "year " << s + 1;
        EXPECT_EQ(highFrame, span.lastFrame) << "year " << s + 1;
        EXPECT_GE(lowFrame, span.windowLow) << "year " << s + 1;
        EXPECT_LE(highFrame, span.windowHigh) << "year " << s + 1;
        EXPECT_EQ(got.motion, expected[s].motion) << "year " << s + 1;
        EXPECT_EQ(got.shot, expected[s].shot) << "year " << s + 1;
        EXPECT_EQ(got.hitPoints, expected[s].hitPoints) << "year " << s + 1;
        EXPECT_EQ(got.sheet, expected[s].sheet) << "year " << s + 1;
        EXPECT_EQ(got.wait, expected[s].wait) << "year " << s + 1;
    }
    EXPECT_EQ(nextRow, kFilledRows);
}

//==========================================================================================
// Pairs and singles
//==========================================================================================

// The rows of a span grouped by frame and position.
struct Groups {
    Tally pairsByCompanion;  // companion pattern -> pairs
    int singles = 0;
    int otherGroups = 0;  // groups of three or more, or two rows that are not leader + companion
};

Groups GroupSpan(const Span& span) {
    // A multiset, because two rows with the same pattern at one place must stay two. A plain set
    // would merge them, and the group would pass for a single.
    std::map<std::tuple<int, double, double>, std::multiset<int>> byPlace;
    for (int r = span.firstRow; r < span.firstRow + span.rowCount; r++) {
        const SpawnEntry& e = SpawnSchedule[r];
        byPlace[{e.frame, e.x, e.y}].insert(static_cast<int>(e.motionPattern));
    }
    Groups g;
    for (const auto& [place, motions] : byPlace) {
        if (motions.size() == 1) {
            g.singles++;
        } else if (motions.size() == 2 && *motions.begin() == 0 && *motions.rbegin() != 0) {
            // The multiset is sorted, so its first element is the smaller pattern and its last the
            // larger. A pair needs exactly one 0: {0, 7} counts under 7, while {0, 0} and {7, 8}
            // fall to otherGroups.
            g.pairsByCompanion[*motions.rbegin()]++;
        } else {
            g.otherGroups++;
        }
    }
    return g;
}

TEST(SpawnSchedulePairs, FirstYearHas45PairsThenSingles) {
    const Groups g = GroupSpan(kSpans[0]);
    // 27 + 18 = 45 pairs, and with the 24 singles that makes 45 * 2 + 24 = 114 rows, the whole
    // span.
    EXPECT_EQ(g.pairsByCompanion, (Tally{{7, 27}, {8, 18}}));
    EXPECT_EQ(g.singles, 24);
    EXPECT_EQ(g.otherGroups, 0);
}

TEST(SpawnSchedulePairs, SecondYearIsAllPairs) {
    const Groups g = GroupSpan(kSpans[1]);
    // 32 + 21 = 53 pairs, which take up all 106 rows of the span.
    EXPECT_EQ(g.pairsByCompanion, (Tally{{10, 32}, {11, 21}}));
    EXPECT_EQ(g.singles, 0);
    EXPECT_EQ(g.otherGroups, 0);
}

TEST(SpawnSchedulePairs, ThirdAndFourthYearsAreSingles) {
    // One set for both years, filled in table order, so a row is compared with all earlier rows
    // from row 220 on and not only with those of its own year.
    std::set<std::tuple<int, double, double>> places;
    for (int r = kSpans[2].firstRow; r < kFilledRows; r++) {
        const SpawnEntry& e = SpawnSchedule[r];
        // insert reports false in second when the place is already there.
        EXPECT_TRUE(places.insert({e.frame, e.x, e.y}).second)
            << "row " << r << " shares frame and position with an earlier row";
    }
}

//==========================================================================================
// Shape of the whole table
//==========================================================================================

TEST(SpawnScheduleShape, EveryFilledRowSharesKindSpeedAndShotStart) {
    int lowFrame = 1 << 30;
    int highFrame = 0;
    for (int r = 0; r < kFilledRows; r++) {
        const SpawnEntry& e = SpawnSchedule[r];
        EXPECT_EQ(e.kind, 0) << "row " << r;
        EXPECT_EQ(e.speed, 0.0) << "row " << r;
        EXPECT_EQ(e.shotStartAge, 60) << "row " << r;
        lowFrame = std::min(lowFrame, e.frame);
        highFrame = std::max(highFrame, e.frame);
    }
    EXPECT_EQ(lowFrame, 60);
    EXPECT_EQ(highFrame, 28800);
}

TEST(SpawnScheduleShape, RowsAfterTheLastAreEmpty) {
    // Describe covers every field it prints, so an unused row with one stray value is caught, not
    // just one with a frame set.
    const std::string empty = Describe(SpawnEntry{});
    for (int r = kFilledRows; r < kSpawnScheduleRows; r++) {
        EXPECT_EQ(Describe(SpawnSchedule[r]), empty) << "row " << r;
    }
}

TEST(SpawnScheduleShape, OnlyRow333UsesBulletCell3) {
    for (int r = 0; r < kFilledRows; r++) {
        // Checks both ways: row 333 must use cell 3, and every other filled row must use cell 0.
        EXPECT_EQ(SpawnSchedule[r].bulletCell, r == 333 ? 3 : 0) << "row " << r;
    }
}

TEST(SpawnScheduleShape, LineAndSprayShotsStandInTheirRows) {
    // Sets of row numbers pin where the patterns stand, while the yearly tallies only count them:
    // ten rows in a run for the line shots, and every third row from 333 to 345 for the sprays.
    // All of them belong to the fourth year.
    std::set<int> line;
    std::set<int> spray;
    for (int r = 0; r < kFilledRows; r++) {
        if (SpawnSchedule[r].shotPattern == ShotPatternId::LineAlongFirstAim) {
            line.insert(r);
        }
        if (SpawnSchedule[r].shotPattern == ShotPatternId::SlowingSpray) {
            spray.insert(r);
        }
    }
    EXPECT_EQ(line, (std::set<int>{313, 314, 315, 316, 317, 318, 319, 320, 321, 322}));
    EXPECT_EQ(spray, (std::set<int>{333, 336, 339, 342, 345}));
}

TEST(SpawnScheduleShape, PositionsStayInRangeAndOnlyRow371IsBeyondTheMargin) {
    for (int r = 0; r < kFilledRows; r++) {
        const SpawnEntry& e = SpawnSchedule[r];
        // These limits bound all positions in the table. With y between 0 and 240, only a large x
        // can lie outside the cull margin tested below.
        EXPECT_GE(e.x, 0.0) << "row " << r;
        EXPECT_LE(e.x, 480.0) << "row " << r;
        EXPECT_GE(e.y, 0.0) << "row " << r;
        EXPECT_LE(e.y, 240.0) << "row " << r;
        // Enemies more than 50 pixels outside the 375 x 400 field are culled.
        const bool beyond = e.x < -50.0 || e.x > 425.0 || e.y < -50.0 || e.y > 450.0;
        // Row 371 has x = 480, past the limit of 375 + 50 = 425. The comparison also fails if that
        // row is moved back inside the margin, so the exception has to be kept or removed on
        // purpose.
        EXPECT_EQ(beyond, r == 371) << "row " << r;
    }
    EXPECT_EQ(SpawnSchedule[371].x, 480.0);
}

TEST(SpawnScheduleShape, AtMostSixRowsShareAFrameAndOnlyAt27100) {
    std::map<int, int> rowsOnFrame;
    for (int r = 0; r < kFilledRows; r++) {
        rowsOnFrame[SpawnSchedule[r].frame]++;
    }
    // Counts rows across the whole table, not neighbours only, since rows for one frame need not
    // stand together. A leader and its companion in the first year are five rows apart.
    EXPECT_EQ(rowsOnFrame[27100], 6);
    for (const auto& [frame, rows] : rowsOnFrame) {
        if (frame != 27100) {
            EXPECT_LE(rows, 5) << "frame " << frame;
        }
    }
}

// The table is not sorted by frame, so code that walks it with one rising cursor would miss rows.
// The first year alone has nine descents, one in each block where the companions go back to the
// first leader's frame: row 4 is frame 280 and row 5 is frame 60.
TEST(SpawnScheduleShape, TwentySevenRowsComeEarlierThanTheRowBefore) {
    int descents = 0;
    for (int r = 1; r < kFilledRows; r++) {
        // Strictly less: neighbouring rows on the same frame are not counted.
        if (SpawnSchedule[r].frame < SpawnSchedule[r - 1].frame) {
            descents++;
        }
    }
    EXPECT_EQ(descents, 27);
}

// The spawner reads the rows due in a pass through the index by frame: for every frame a
// game can reach (and frame 0 of the empty rows), the index gives exactly the rows a scan
// of the whole table in table order finds.
TEST(SpawnSchedule, TheIndexByFrameGivesTheRowsOfAFullScanInTableOrder) {
    // Total of the rows handed out over all frames, compared with the table size at the end.
    int indexed = 0;
    // Starts below 0 and ends above 28800, the last frame in use, so frames without rows are
    // covered on both sides and must give an empty result.
    for (int frame = -1; frame <= 30000; frame++) {
        std::vector<int> scanned;
        for (int row = 0; row < kSpawnScheduleRows; row++) {
            if (SpawnSchedule[row].frame == frame) {
                scanned.push_back(row);
            }
        }
        const std::span<const int> due = SpawnRowsAt(frame);
        // Order counts as well as content: vectors compare element by element, so an index that
        // held the right rows in another order would fail.
        ASSERT_EQ(std::vector<int>(due.begin(), due.end()), scanned) << "frame " << frame;
        indexed += static_cast<int>(due.size());
    }
    // A row has one frame, so it can be handed out once at most. Reaching the full table size
    // proves that no row lies on a frame outside the range walked here, which the comparison frame
    // by frame could not show.
    EXPECT_EQ(indexed, kSpawnScheduleRows);
    EXPECT_EQ(SpawnRowsAt(27100).size(), 6u);
}

}  // namespace
