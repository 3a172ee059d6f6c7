#pragma once

#include "play/play_field.h"

struct PlayState;

// The student the user steers around the field.
struct Player {
    int PlayerX = 0;  // centre, play-field coordinates
    int PlayerY = 0;
    int DirectionOffset = 0;  // first cell of the sheet row: 0 still, 4 right, 8 left
    int AnimationCell = 0;
    int PlayerCells[12] = {};
    int HitImage = 0;
    int PlayerImagesPending = 1;
};

// The student's sheet and the stun overlay, loaded in the first game of a run.
void LoadPlayerImages(PlayState& p);
void ResetPlayer(PlayState& p);
void UpdatePlayer(PlayState& p);
void MovePlayer(PlayState& p);
void DrawPlayer(PlayState& p);
double GetPlayerX(const PlayState& p);
double GetPlayerY(const PlayState& p);
const Player& GetPlayer(const PlayState& p);

// Where a game starts the player, and how far the player steps in a pass on each axis.
constexpr int kPlayerStartX = 192;
constexpr int kPlayerStartY = 336;
constexpr int kPlayerStep = 3;

// The student's centre is pushed back from these lines. The left and top ones are
// the field's distance from the screen's corner, so the student keeps a little further
// from the left and top edges than from the right and bottom ones.
constexpr int kPlayerLeftLimit = GetFieldLeft();
constexpr int kPlayerTopLimit = GetFieldTop();
constexpr int kPlayerRightLimit = GetFieldWidth();
constexpr int kPlayerBottomLimit = GetFieldHeight();

// One pass's step of the player at (x, y): `dx` and `dy` are -1, 0 or +1 (right and
// down positive). The step that reached a limit is undone.
constexpr void StepPlayerInField(int& x, int& y, int dx, int dy) {
    x += dx * kPlayerStep;
    y += dy * kPlayerStep;
    if (x >= kPlayerRightLimit) {
        x -= kPlayerStep;
    }
    if (x <= kPlayerLeftLimit) {
        x += kPlayerStep;
    }
    if (y >= kPlayerBottomLimit) {
        y -= kPlayerStep;
    }
    if (y <= kPlayerTopLimit) {
        y += kPlayerStep;
    }
}
