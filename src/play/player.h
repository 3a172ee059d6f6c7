#pragma once

struct Program;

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

void InitPlayer(Program& p);
void UpdatePlayer(Program& p);
void MovePlayer(Program& p);
void DrawPlayer(Program& p);
double GetPlayerX(const Program& p);
double GetPlayerY(const Program& p);
