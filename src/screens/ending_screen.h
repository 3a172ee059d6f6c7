#pragma once

struct Core;

// The clear screen: shown once a year has been cleared; the shot button ends the program.
struct EndingScreen {
    int ClearPicture = 0;
    int EndingMusic = 0;
    int EndingMusicStarted = 0;
};

void EnterEndingScene(Core& core, EndingScreen& e);
void UpdateEndingScene(Core& core, EndingScreen& e);
void DrawEndingScene(Core& core, EndingScreen& e);
// The draw pass's sounds and the state they keep, without the picture (the quiet pass).
void SoundEndingScene(Core& core, EndingScreen& e);
void LeaveEndingScene(Core& core, EndingScreen& e);
