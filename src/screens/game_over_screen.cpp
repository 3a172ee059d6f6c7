/*
 * Shows the game over picture with a sound until the shot button requests the title scene. The
 * first entry loads the picture and sound, and later visits reuse the kept handles. Drawing starts
 * the sound, held to one start per visit by a flag.
 */
#include "screens/game_over_screen.h"

#include "core/core.h"

void EnterGameOverScene(Core& core, GameOverScreen& g) {
    if (g.GameOverLoaded == 0) {
        g.GameOverPicture = core.kit.LoadImage("イラスト/ゲームオーバー/ゲームオーバー.png", 0);
        g.GameOverSound = core.kit.LoadSound("サウンド/ゲームオーバー/ゲームオーバー.wav", 3, -1);
        g.GameOverLoaded = 1;
    }
    // Outside the load guard on purpose of replaying: inside it, only the first visit would have
    // sound.
    g.GameOverSoundPlayed = 0;
}

void UpdateGameOverScene(Core& core, GameOverScreen&) {
    if (CheckStatePad(core, core.input.ButtonShot) == 1) {
        RequestScene(core, SceneId::SceneTitle);
    }
}

void DrawGameOverScene(Core& core, GameOverScreen& g) {
    Kit& kit = core.kit;
    kit.DrawImage(0, 0, g.GameOverPicture, 0);
    kit.DrawTextWithFont(0, 0, "Zキーでタイトルへ", kit.MakeColor(255, 255, 255), GetMainFont(core), 0, 0);
    SoundGameOverScene(core, g);
}

void SoundGameOverScene(Core& core, GameOverScreen& g) {
    if (g.GameOverSoundPlayed == 0) {
        core.kit.PlaySound(g.GameOverSound, kPlayOnce, 1);
        g.GameOverSoundPlayed = 1;
    }
}

void LeaveGameOverScene(Core& core, GameOverScreen& g) {
    core.kit.StopSound(g.GameOverSound);
}
