#include "screens/game_over_screen.h"

#include "app/input.h"
#include "app/program.h"
#include "app/scene_manager.h"
#include "app/shared_resources.h"

void EnterGameOverScene(Program& p) {
    GameOverScreen& g = p.gameOver;
    if (g.GameOverLoaded == 0) {
        g.GameOverPicture = p.kit.LoadImage("イラスト/ゲームオーバー/ゲームオーバー.png", 0);
        g.GameOverSound = p.kit.LoadSound("サウンド/ゲームオーバー/ゲームオーバー.wav", 3, -1);
        g.GameOverLoaded = 1;
    }
    g.GameOverSoundPlayed = 0;
}

void UpdateGameOverScene(Program& p) {
    if (CheckStatePad(p, p.input.ButtonShot) == 1) {
        RequestScene(p, SceneTitle);
    }
}

void DrawGameOverScene(Program& p) {
    GameOverScreen& g = p.gameOver;
    Kit& kit = p.kit;
    kit.DrawImage(0, 0, g.GameOverPicture, 0);
    kit.DrawTextWithFont(0, 0, "Zキーでタイトルへ", kit.MakeColor(255, 255, 255), GetMainFont(p), 0, 0);
    if (g.GameOverSoundPlayed == 0) {
        kit.PlaySound(g.GameOverSound, kPlayOnce, 1);
        g.GameOverSoundPlayed = 1;
    }
}

void LeaveGameOverScene(Program& p) {
    p.kit.StopSound(p.gameOver.GameOverSound);
}
