#pragma once

// Every picture of the game, drawn from the data and shapes in the generator.

#include "canvas.h"

constexpr int kEnemyKinds = 6;
constexpr int kBulletColourways = 2;

Canvas MakePlayerSheet();               // 292 x 219, 4 x 3 cells of 73 x 73
Canvas MakeHitOverlay();                // 73 x 73
Canvas MakeShotPicture();               // the pencil the player throws
Canvas MakeEnemySheet(int kind);        // 96 x 96, 3 x 3 cells of 32 x 32
Canvas MakeBulletSheet(int colourway);  // 170 x 19, 10 cells of 17 x 19
Canvas MakeCreditPicture();             // the "単位" token
// The high-contrast bullets: a light core, the ink outline and a white rim, same cells.
Canvas MakeBulletSheetStandingOut(int colourway);

Canvas MakeFieldBackground();          // 384 x 700, joins top to bottom
Canvas MakeFieldBackgroundDarkened();  // the same, darkened, for high contrast
Canvas MakeBoardScreen();              // 640 x 480; the four frame pictures are cut from it
// The board's edge beside the field: from screen x kBoardEdgeLeft up to the chalkboard's
// moulding the frame is a rail of wood, the same in every row, so that the game's
// labels that start left of the board's right-hand picture (the months left at x 380,
// the tens digit at x 410) still lie on the board. The field background carries the
// rail's left part, which scrolls with it unseen.
constexpr int kBoardEdgeLeft = 376;
constexpr int kBoardEdgeRight = 423;
// Draws the rail's columns into the rows top to top + height - 1 of a canvas whose
// column 0 is at screen x `screenLeft` (columns outside the canvas are left out).
void DrawBoardEdge(Canvas& c, int screenLeft, int top, int height);
Canvas MakeTitlePicture();  // 640 x 482
// The band of the title picture the game writes its prompt over: kept plain board.
constexpr int kTitlePromptTop = 272;
constexpr int kTitlePromptHeight = 76;
Canvas MakeClearPicture();     // 640 x 480
Canvas MakeGameOverPicture();  // 640 x 480
Canvas MakeIcon();             // 48 x 48, the desktop's icon of the game (not in the pack)

// Pieces shared by the sprite sheets and the big pictures, at their native pixel size
// (one native pixel is drawn 2 x 2 in the sheets).
Canvas MakePlayerFigure(int row, int step);              // 36 x 36
Canvas MakeEnemyFigure(int kind, int facing, int step);  // 16 x 16
