#pragma once

struct Core;

struct GameOverScreen {
    int GameOverLoaded = 0;
    int GameOverPicture = 0;
    int GameOverSound = 0;
    int GameOverSoundPlayed = 0;  // 0 on entering, 1 once the sound has started in this visit
};

void EnterGameOverScene(Core& core, GameOverScreen& g);
void UpdateGameOverScene(Core& core, GameOverScreen& g);
void DrawGameOverScene(Core& core, GameOverScreen& g);
// The draw pass's sounds and the state they keep, without the pictures (the quiet pass).
void SoundGameOverScene(Core& core, GameOverScreen& g);
void LeaveGameOverScene(Core& core, GameOverScreen& g);
