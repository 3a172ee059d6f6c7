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

void InitPlayer(PlayState& p);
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

// One pass's step of the player at (x, y): `dx` and `dy` are -1, 0 or +1 (right and
// down positive). A step that reaches a bound of the field is undone.
constexpr void StepPlayerInField(int& x, int& y, int dx, int dy) {
    x += dx * kPlayerStep;
    y += dy * kPlayerStep;
    if (x >= GetFieldWidth()) {
        x -= kPlayerStep;
    }
    if (x <= GetFieldLeft()) {
        x += kPlayerStep;
    }
    if (y >= GetFieldHeight()) {
        y -= kPlayerStep;
    }
    if (y <= GetFieldTop()) {
        y += kPlayerStep;
    }
}
