#include "play/spawn_schedule.h"

#include <algorithm>
#include <iterator>

// The enemies of the play, wave by wave. A wave's rows stand together, so the table is not
// in frame order; the spawner finds the rows due in a pass through an index by frame (below). A pair is two
// rows with the same frame and position: the two enemies appear on top of each other and then part. Every
// row: kind 0, speed 0.0, shot start age ("age") 60. Rows 406 to 998 are empty (all zero). A row names its
// flight (`MotionPatternId`) and its volley (`ShotPatternId`).
using enum MotionPatternId;
using enum ShotPatternId;

// clang-format off
constexpr SpawnEntry SpawnSchedule[kSpawnScheduleRows] = {
    // ========================================================================================
    // First year (frames 60 to 7010): the school year of an ordinary game.
    // ========================================================================================

    // Rows 0 to 9. Pairs: one comes down and hovers, its twin stays at the top and later drifts
    // away up the side.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {    60, DropHoverRise,       0, 190.0,  10.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {    95, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   180, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   210, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   280, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {    60, HoverDriftLeft,      0, 190.0,  10.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {    95, HoverDriftRight,     0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   180, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   210, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   280, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },

    // Rows 10 to 19. Pairs from the right, across to the left and back.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {   336, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   445, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   480, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   510, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   626, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   336, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   445, HoverDriftRight,     0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   480, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   510, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   626, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },

    // Rows 20 to 29. Pairs alternate between the two sides.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {   745, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   810, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   950, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1076, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1195, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   745, HoverDriftLeft,      0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {   810, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {   950, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1076, HoverDriftRight,     0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1195, HoverDriftLeft,      0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },

    // Rows 30 to 39. Pairs step from right to left and back.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  1245, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1380, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1410, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1580, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1636, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1245, HoverDriftLeft,      0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1380, HoverDriftRight,     0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1410, HoverDriftLeft,      0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1580, HoverDriftRight,     0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1636, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },

    // Rows 40 to 49. Tougher leaders (100 hit points) in the pairs.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  1795, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  1845, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  1980, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  2010, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  2180, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  1795, HoverDriftLeft,      0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  1845, HoverDriftRight,     0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  1980, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  2010, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2180, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },

    // Rows 50 to 59. Back to 50-point leaders, pairs drifting both ways.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  2226, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2445, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  2580, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2610, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  2750, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2226, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2445, HoverDriftRight,     0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  2580, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2610, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  2750, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },

    // Rows 60 to 69. Pairs sweep the upper field.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  2876, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2995, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3045, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  3180, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3210, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2876, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  2995, HoverDriftRight,     0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3045, HoverDriftLeft,      0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  3180, HoverDriftRight,     0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3210, HoverDriftLeft,      0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },

    // Rows 70 to 79. Pairs grow sparse.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  3380, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3436, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  3780, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3810, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4026, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3380, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3436, HoverDriftRight,     0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  3780, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  3810, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4026, HoverDriftLeft,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },

    // Rows 80 to 89. The last pairs of the year.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  4195, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4245, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  4380, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4410, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  4550, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4195, HoverDriftLeft,      0,  80.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4245, HoverDriftRight,     0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  4380, HoverDriftLeft,      0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  4410, HoverDriftRight,     0,  90.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 200 },
    {  4550, HoverDriftLeft,      0, 170.0,  90.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },

    // Rows 90 to 113. Single tough enemies (100 hit points) come down one after another until the
    // year end.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  4676, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  4795, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  4845, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  5010, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  5180, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  5236, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  5395, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  5445, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  5580, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  5610, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  5780, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  5826, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  5995, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6045, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  6180, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6210, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6350, DropHoverRise,       0, 170.0,  90.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  6480, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6520, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  6676, DropHoverRise,       0, 300.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6795, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  6845, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },
    {  6980, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  7010, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 200 },

    // ========================================================================================
    // Second year (frames 7295 to 14000): pairs of a hoverer and a dasher or a faller.
    // ========================================================================================

    // Rows 114 to 123. Second year opens: the first dashers and fallers hide behind hoverers.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  7295, DropHoverRise,       0, 180.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  7380, DropHoverRise,       0, 170.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  7520, DropHoverRise,       0, 280.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  7640, DropHoverRise,       0,  70.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  7760, DropHoverRise,       0, 230.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  7295, DashSideToSide,      0, 180.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  7380, Fall,                0, 170.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  7520, DashSideToSide,      0, 280.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  7640, Fall,                0,  70.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  7760, DashSideToSide,      0, 230.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 124 to 133. Pairs at both edges; fallers drop down the sides.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  8000, DropHoverRise,       0,  60.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8120, DropHoverRise,       0, 315.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8240, DropHoverRise,       0, 200.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8360, DropHoverRise,       0,  90.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8480, DropHoverRise,       0, 290.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8000, Fall,                0,  60.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8120, Fall,                0, 315.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8240, DashSideToSide,      0, 200.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8360, Fall,                0,  90.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8480, DashSideToSide,      0, 290.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 134 to 143. Centre dashers flanked by edge fallers.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  8700, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8800, DropHoverRise,       0,  40.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8900, DropHoverRise,       0, 335.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9020, DropHoverRise,       0, 240.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9140, DropHoverRise,       0, 170.0,  80.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  8700, DashSideToSide,      0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8800, Fall,                0,  40.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  8900, Fall,                0, 335.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9020, DashSideToSide,      0, 240.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9140, DashSideToSide,      0, 170.0,  80.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 144 to 153. A sweep from right to left and back, one pair every 100 frames.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    {  9400, DropHoverRise,       0, 300.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9500, DropHoverRise,       0, 200.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9600, DropHoverRise,       0, 100.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9700, DropHoverRise,       0, 250.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9800, DropHoverRise,       0, 330.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    {  9400, DashSideToSide,      0, 300.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9500, DashSideToSide,      0, 200.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9600, Fall,                0, 100.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9700, DashSideToSide,      0, 250.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    {  9800, Fall,                0, 330.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 154 to 163. Pace quickens: a pair every 90 frames.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 10050, DropHoverRise,       0, 210.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10140, DropHoverRise,       0,  60.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10230, DropHoverRise,       0, 310.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10320, DropHoverRise,       0, 180.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10410, DropHoverRise,       0, 280.0,  60.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10050, DashSideToSide,      0, 210.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10140, Fall,                0,  60.0,  20.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10230, Fall,                0, 310.0,  20.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10320, DashSideToSide,      0, 180.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10410, DashSideToSide,      0, 280.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 164 to 173. A line of dashers stepping left, then fallers at the left.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 10650, DropHoverRise,       0, 320.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10740, DropHoverRise,       0, 260.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10830, DropHoverRise,       0, 200.0,  70.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10920, DropHoverRise,       0,  50.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 11010, DropHoverRise,       0, 140.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 10650, DashSideToSide,      0, 320.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10740, DashSideToSide,      0, 260.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10830, DashSideToSide,      0, 200.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 10920, Fall,                0,  50.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11010, Fall,                0, 140.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },

    // Rows 174 to 183. Tougher hoverers (100) with heavy companions (150), a pair every 80 frames.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 11250, DropHoverRise,       0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11330, DropHoverRise,       0,  40.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11410, DropHoverRise,       0, 335.0,  50.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11490, DropHoverRise,       0, 230.0,  70.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11570, DropHoverRise,       0, 290.0,  20.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11250, DashSideToSide,      0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11330, Fall,                0,  40.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11410, Fall,                0, 335.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11490, DashSideToSide,      0, 230.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11570, DashSideToSide,      0, 290.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 184 to 193. Dashers fill the middle.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 11800, DropHoverRise,       0, 270.0,  40.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11880, DropHoverRise,       0, 170.0,  20.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11960, DropHoverRise,       0,  80.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 12040, DropHoverRise,       0, 310.0,  60.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 12120, DropHoverRise,       0, 220.0,  80.0,  0.0, 60, SingleAimed,           0, 100,    0, 120 },
    { 11800, DashSideToSide,      0, 270.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11880, DashSideToSide,      0, 170.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 11960, Fall,                0,  80.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12040, DashSideToSide,      0, 310.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12120, DashSideToSide,      0, 220.0,  80.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 194 to 203. Heavy pairs (150 each) every 70 frames: centre, both edges, centre again.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 12350, DropHoverRise,       0, 200.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12420, DropHoverRise,       0,  30.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12490, DropHoverRise,       0, 345.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12560, DropHoverRise,       0, 250.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12630, DropHoverRise,       0, 180.0,  80.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12350, DashSideToSide,      0, 200.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12420, Fall,                0,  30.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12490, Fall,                0, 345.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12560, DashSideToSide,      0, 250.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12630, DashSideToSide,      0, 180.0,  80.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 204 to 213. Heavy pairs: dashers on the right, fallers at both edges.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 12880, DropHoverRise,       0, 300.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12950, DropHoverRise,       0, 240.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13020, DropHoverRise,       0,  60.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13090, DropHoverRise,       0, 315.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13160, DropHoverRise,       0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12880, DashSideToSide,      0, 300.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 12950, DashSideToSide,      0, 240.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13020, Fall,                0,  60.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13090, Fall,                0, 315.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13160, DashSideToSide,      0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 214 to 219. Year end: three heavy pairs, slower, the last in March.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 13500, DropHoverRise,       0, 190.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13750, DropHoverRise,       0,  90.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14000, DropHoverRise,       0, 280.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13500, DashSideToSide,      0, 190.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 13750, Fall,                0,  90.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14000, DashSideToSide,      0, 280.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // ========================================================================================
    // Third year (frames 14480 to 21500): heavy hoverers with chains, divers and dashers.
    // ========================================================================================

    // Rows 220 to 229. Third year opens: heavy hoverers (150), two at a time mirrored left and
    // right.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 14480, DropHoverRise,       0,  50.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14480, DropHoverRise,       0, 325.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14560, DropHoverRise,       0, 120.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14560, DropHoverRise,       0, 255.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14700, DropHoverRise,       0, 190.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14820, DropHoverRise,       0,  40.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14820, DropHoverRise,       0, 335.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14900, DropHoverRise,       0, 110.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 14900, DropHoverRise,       0, 265.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15020, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 230 to 234. A chain of five slides down to the left through the opening heavies.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 14623, SlantLeft,           0, 230.0,   0.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 14638, SlantLeft,           0, 230.0,   0.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 14653, SlantLeft,           0, 230.0,   0.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 14668, SlantLeft,           0, 230.0,   0.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 14683, SlantLeft,           0, 230.0,   0.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },

    // Rows 235 to 244. Heavies step across the top, left to right and back.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 15100, DropHoverRise,       0,  40.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15180, DropHoverRise,       0, 110.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15260, DropHoverRise,       0, 180.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15340, DropHoverRise,       0, 250.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15420, DropHoverRise,       0, 320.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15600, DropHoverRise,       0, 320.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15680, DropHoverRise,       0, 250.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15760, DropHoverRise,       0, 180.0,  80.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15840, DropHoverRise,       0, 110.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 15920, DropHoverRise,       0,  40.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 245 to 249. A tougher chain (40) slides down to the left from the right edge.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 15500, SlantLeft,           0, 360.0,   0.0,  0.0, 60, SingleAimed,           0,  40,    1, 120 },
    { 15515, SlantLeft,           0, 360.0,   0.0,  0.0, 60, SingleAimed,           0,  40,    1, 120 },
    { 15530, SlantLeft,           0, 360.0,   0.0,  0.0, 60, SingleAimed,           0,  40,    1, 120 },
    { 15545, SlantLeft,           0, 360.0,   0.0,  0.0, 60, SingleAimed,           0,  40,    1, 120 },
    { 15560, SlantLeft,           0, 360.0,   0.0,  0.0, 60, SingleAimed,           0,  40,    1, 120 },

    // Rows 250 to 259. Heavies two at a time, mirrored, with one in the centre between.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 16000, DropHoverRise,       0,  60.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16000, DropHoverRise,       0, 315.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16150, DropHoverRise,       0, 140.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16150, DropHoverRise,       0, 235.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16300, DropHoverRise,       0, 190.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16450, DropHoverRise,       0,  60.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16450, DropHoverRise,       0, 315.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16600, DropHoverRise,       0, 140.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16750, DropHoverRise,       0, 235.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 16900, DropHoverRise,       0, 190.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 260 to 264. A chain of five (60) slides down to the right from the left edge.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 16600, SlantRight,          0,   0.0,  30.0,  0.0, 60, SingleAimed,           0,  60,    1, 120 },
    { 16615, SlantRight,          0,   0.0,  30.0,  0.0, 60, SingleAimed,           0,  60,    1, 120 },
    { 16630, SlantRight,          0,   0.0,  30.0,  0.0, 60, SingleAimed,           0,  60,    1, 120 },
    { 16645, SlantRight,          0,   0.0,  30.0,  0.0, 60, SingleAimed,           0,  60,    1, 120 },
    { 16660, SlantRight,          0,   0.0,  30.0,  0.0, 60, SingleAimed,           0,  60,    1, 120 },

    // Rows 265 to 270. Heavies at the edges, then the centre.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 17000, DropHoverRise,       0, 100.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 17000, DropHoverRise,       0, 275.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 17300, DropHoverRise,       0,  40.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 17300, DropHoverRise,       0, 335.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 17600, DropHoverRise,       0, 150.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 17600, DropHoverRise,       0, 225.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 271 to 278. Eight divers swoop in from the right and bend away to the left.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 18000, DiveBendLeft,        0, 380.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18025, DiveBendLeft,        0, 380.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18050, DiveBendLeft,        0, 380.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18075, DiveBendLeft,        0, 380.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18100, DiveBendLeft,        0, 380.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18125, DiveBendLeft,        0, 380.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18150, DiveBendLeft,        0, 380.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18175, DiveBendLeft,        0, 380.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },

    // Rows 279 to 285. Heavies hold the field between the divers from the right and those from the
    // left.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 18200, DropHoverRise,       0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18300, DropHoverRise,       0,  60.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18300, DropHoverRise,       0, 315.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18500, DropHoverRise,       0, 130.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18500, DropHoverRise,       0, 245.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18700, DropHoverRise,       0,  80.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 18800, DropHoverRise,       0, 295.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 286 to 293. Eight divers swoop in from the left and bend away to the right.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 18350, DiveBendRight,       0,   0.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18375, DiveBendRight,       0,   0.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18400, DiveBendRight,       0,   0.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18425, DiveBendRight,       0,   0.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18450, DiveBendRight,       0,   0.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18475, DiveBendRight,       0,   0.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18500, DiveBendRight,       0,   0.0,  10.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },
    { 18525, DiveBendRight,       0,   0.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    1, 120 },

    // Rows 294 to 299. Heavies in a wide ring.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 18900, DropHoverRise,       0, 190.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 19100, DropHoverRise,       0,  50.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 19100, DropHoverRise,       0, 325.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 19400, DropHoverRise,       0, 120.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 19400, DropHoverRise,       0, 255.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 19700, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 300 to 303. Four dashers (50) that linger longer before they leave.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 19900, DashSideToSide,      0, 200.0,  30.0,  0.0, 60, SingleAimed,           0,  50,    1, 200 },
    { 20050, DashSideToSide,      0, 300.0,  50.0,  0.0, 60, SingleAimed,           0,  50,    1, 200 },
    { 20200, DashSideToSide,      0, 220.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    1, 200 },
    { 20350, DashSideToSide,      0, 320.0,  40.0,  0.0, 60, SingleAimed,           0,  50,    1, 200 },

    // Rows 304 to 307. Year end: the last heavies, the final one in March.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 20600, DropHoverRise,       0,  60.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 20600, DropHoverRise,       0, 315.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 21000, DropHoverRise,       0, 130.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 21500, DropHoverRise,       0, 190.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // ========================================================================================
    // Fourth year (frames 21700 to 28800): dive squadrons, sprayers and square loops.
    // ========================================================================================

    // Rows 308 to 312. Fourth year opens: a wall of five heavies that arrives just behind the dive
    // squadron below.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 21760, DropHoverRise,       0,  60.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 21760, DropHoverRise,       0, 315.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 21880, DropHoverRise,       0, 130.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 21880, DropHoverRise,       0, 245.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 22000, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 313 to 322. Dive squadron: from both top corners at once, crossing, each firing a line
    // of ten bullets.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 21700, DiveBendLeft,        0, 334.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21700, DiveBendRight,       0,  41.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21740, DiveBendLeft,        0, 334.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21740, DiveBendRight,       0,  41.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21780, DiveBendLeft,        0, 334.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21780, DiveBendRight,       0,  41.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21820, DiveBendLeft,        0, 334.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21820, DiveBendRight,       0,  41.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21860, DiveBendLeft,        0, 334.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },
    { 21860, DiveBendRight,       0,  41.0,   0.0,  0.0, 60, LineAlongFirstAim,     0,  20,    0, 120 },

    // Rows 323 to 332. Heavies sweep the top, then close in from the edges.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 22300, DropHoverRise,       0,  40.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 22420, DropHoverRise,       0, 110.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 22540, DropHoverRise,       0, 180.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 22660, DropHoverRise,       0, 250.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 22780, DropHoverRise,       0, 320.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 23000, DropHoverRise,       0,  40.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 23000, DropHoverRise,       0, 335.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 23250, DropHoverRise,       0, 110.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 23250, DropHoverRise,       0, 265.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 23500, DropHoverRise,       0, 190.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 333 to 347. Triples: a sprayer (75) leads two escorts (50, 25) down in a slant or a V.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 23780, DropSlowHoverRise,   0,  50.0,   0.0,  0.0, 60, SlowingSpray,          3,  75,    0, 120 },
    { 23780, DropSlowHoverRise,   0,  90.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 23780, DropSlowHoverRise,   0, 130.0,  40.0,  0.0, 60, SingleAimed,           0,  25,    0, 120 },
    { 24020, DropSlowHoverRise,   0, 325.0,   0.0,  0.0, 60, SlowingSpray,          0,  75,    0, 120 },
    { 24020, DropSlowHoverRise,   0, 285.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 24020, DropSlowHoverRise,   0, 245.0,  40.0,  0.0, 60, SingleAimed,           0,  25,    0, 120 },
    { 24260, DropSlowHoverRise,   0, 190.0,   0.0,  0.0, 60, SlowingSpray,          0,  75,    0, 120 },
    { 24260, DropSlowHoverRise,   0, 150.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 24260, DropSlowHoverRise,   0, 230.0,  20.0,  0.0, 60, SingleAimed,           0,  25,    0, 120 },
    { 24460, DropSlowHoverRise,   0,  80.0,   0.0,  0.0, 60, SlowingSpray,          0,  75,    0, 120 },
    { 24460, DropSlowHoverRise,   0, 120.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 24460, DropSlowHoverRise,   0,  40.0,  20.0,  0.0, 60, SingleAimed,           0,  25,    0, 120 },
    { 24660, DropSlowHoverRise,   0, 295.0,   0.0,  0.0, 60, SlowingSpray,          0,  75,    0, 120 },
    { 24660, DropSlowHoverRise,   0, 255.0,  20.0,  0.0, 60, SingleAimed,           0,  50,    0, 120 },
    { 24660, DropSlowHoverRise,   0, 335.0,  20.0,  0.0, 60, SingleAimed,           0,  25,    0, 120 },

    // Rows 348 to 359. Square loops two at a time, mirrored: one turns right, its twin left.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 24900, SquareLoopRight,     0,  60.0,  20.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 24900, SquareLoopLeft,      0, 315.0,  20.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25080, SquareLoopRight,     0, 110.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25080, SquareLoopLeft,      0, 265.0,  60.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25260, SquareLoopRight,     0,  40.0, 100.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25260, SquareLoopLeft,      0, 335.0, 100.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25440, SquareLoopRight,     0, 150.0,  40.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25440, SquareLoopLeft,      0, 225.0,  40.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25620, SquareLoopRight,     0,  80.0, 120.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25620, SquareLoopLeft,      0, 295.0, 120.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25800, SquareLoopRight,     0, 200.0, 100.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 25800, SquareLoopLeft,      0, 175.0, 100.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },

    // Rows 360 to 367. Heavies at the edges while the loops above turn, then in the centre.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 25000, DropHoverRise,       0,  30.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 25200, DropHoverRise,       0, 345.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 25500, DropHoverRise,       0,  30.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 25700, DropHoverRise,       0, 345.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 26000, DropHoverRise,       0, 120.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 26000, DropHoverRise,       0, 255.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 26400, DropHoverRise,       0, 190.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 26800, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },

    // Rows 368 to 373. A burst of six: a line of four (its last one beyond the right margin, gone
    // at once) and two crossing loops.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 27100, DropHoverRise,       0,  60.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27100, DropHoverRise,       0, 160.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27100, DropHoverRise,       0, 260.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27100, DropHoverRise,       0, 480.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27100, SquareLoopRight,     0, 105.0, 180.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 27100, SquareLoopLeft,      0, 270.0, 180.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },

    // Rows 374 to 379. Three more mirrored loops, in among the closing siege below.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 27500, SquareLoopRight,     0,  70.0,  40.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 27500, SquareLoopLeft,      0, 305.0,  40.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 27800, SquareLoopRight,     0, 130.0,  80.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 27800, SquareLoopLeft,      0, 245.0,  80.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 28100, SquareLoopRight,     0,  50.0, 120.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },
    { 28100, SquareLoopLeft,      0, 325.0, 120.0,  0.0, 60, SingleAimed,           0,  30,    0, 120 },

    // Rows 380 to 405. The closing siege: heavy lines from both sides, the last one at the very
    // end of the year.
    //frame  motion            kind      x      y speed age  shot                cell   hp sheet wait
    { 27250, DropHoverRise,       0,  40.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27250, DropHoverRise,       0, 335.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27350, DropHoverRise,       0, 110.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27350, DropHoverRise,       0, 265.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27600, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27700, DropHoverRise,       0,  40.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27700, DropHoverRise,       0, 335.0,  60.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27950, DropHoverRise,       0, 110.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27950, DropHoverRise,       0, 190.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 27950, DropHoverRise,       0, 265.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28200, DropHoverRise,       0,  40.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28200, DropHoverRise,       0, 120.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28200, DropHoverRise,       0, 255.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28200, DropHoverRise,       0, 335.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28350, DropHoverRise,       0, 190.0,  70.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28450, DropHoverRise,       0,  60.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28450, DropHoverRise,       0, 315.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28550, DropHoverRise,       0, 130.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28550, DropHoverRise,       0, 245.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28650, DropHoverRise,       0, 190.0,  20.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28750, DropHoverRise,       0,  40.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28750, DropHoverRise,       0, 335.0,  40.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28800, DropHoverRise,       0,  90.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28800, DropHoverRise,       0, 190.0,  10.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28800, DropHoverRise,       0, 350.0,  30.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
    { 28800, DropHoverRise,       0, 270.0,  50.0,  0.0, 60, SingleAimed,           0, 150,    0, 120 },
};
// clang-format on

namespace {

// Every row's number, ordered by frame and, within a frame, by row: the rows of one frame
// stand together in table order. Beside each, its frame, so that a look-up reads one
// small array.
struct RowsByFrame {
    int rows[kSpawnScheduleRows];
    int frames[kSpawnScheduleRows];
};

constexpr RowsByFrame IndexRowsByFrame() {
    RowsByFrame index{};
    for (int row = 0; row < kSpawnScheduleRows; row++) {
        index.rows[row] = row;
    }
    // An insertion sort, stable and constexpr in every standard library the game is built with.
    for (int i = 1; i < kSpawnScheduleRows; i++) {
        const int row = index.rows[i];
        int j = i;
        while (j > 0 && SpawnSchedule[index.rows[j - 1]].frame > SpawnSchedule[row].frame) {
            index.rows[j] = index.rows[j - 1];
            j -= 1;
        }
        index.rows[j] = row;
    }
    for (int i = 0; i < kSpawnScheduleRows; i++) {
        index.frames[i] = SpawnSchedule[index.rows[i]].frame;
    }
    return index;
}

constexpr RowsByFrame kRowsByFrame = IndexRowsByFrame();

}  // namespace

std::span<const int> SpawnRowsAt(int frame) {
    const int* frames = std::begin(kRowsByFrame.frames);
    const int* framesEnd = frames + kSpawnScheduleRows;
    if (frame > framesEnd[-1]) {
        return {};  // after the last row (most of a run past the first span)
    }
    const int first = static_cast<int>(std::lower_bound(frames, framesEnd, frame) - frames);
    int last = first;
    while (last < kSpawnScheduleRows && frames[last] == frame) {
        last += 1;
    }
    return {kRowsByFrame.rows + first, kRowsByFrame.rows + last};
}
