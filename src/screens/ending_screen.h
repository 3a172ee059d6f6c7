#pragma once

struct Program;

// The clear screen: shown once a year has been cleared; the shot button ends the program.
struct EndingScreen {
    int ClearPicture = 0;
    int EndingMusic = 0;
    int EndingMusicStarted = 0;
};

void EnterEndingScene(Program& p);
void UpdateEndingScene(Program& p);
void DrawEndingScene(Program& p);
void LeaveEndingScene(Program& p);
