#pragma once

struct Program;

struct GameOverScreen {
    int GameOverLoaded = 0;
    int GameOverPicture = 0;
    int GameOverSound = 0;
    int GameOverSoundPlayed = 0;  // 0 on entering, 1 once the sound has started in this visit
};

void EnterGameOverScene(Program& p);
void UpdateGameOverScene(Program& p);
void DrawGameOverScene(Program& p);
void LeaveGameOverScene(Program& p);
