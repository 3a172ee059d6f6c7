#pragma once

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
