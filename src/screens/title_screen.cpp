/*
 * Runs the title screen: it draws the picture and prompt, loops the music, and turns the shot
 * button into a request for the play scene and the cancel button into an exit request. The first
 * entry loads the assets. The button sounds belong to the draw step, which checks the same buttons
 * as the update step.
 */
#include "screens/title_screen.h"

#include "core/core.h"

void EnterTitleScene(Core& core, TitleScreen& t) {
    if (t.TitleLoaded == 0) {
        t.TitlePicture = core.kit.LoadImage("イラスト/タイトル画面/背景.png", 0);
        t.TitleMusic = core.kit.LoadSound("サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3", 3, -1);
        t.TitleLoaded = 1;
    }
}

void UpdateTitleScene(Core& core, TitleScreen&) {
    if (CheckStatePad(core, core.input.ButtonCancel) == 1) {
        RequestExit(core, 1);
    }
    // Tested independently of cancel: with both buttons, both requests are made, the exit first.
    if (CheckStatePad(core, core.input.ButtonShot) == 1) {
        RequestScene(core, SceneId::ScenePlay);
    }
}

void DrawTitleScene(Core& core, TitleScreen& t) {
    Kit& kit = core.kit;
    kit.DrawImage(0, -2, t.TitlePicture, 0);
    kit.DrawTextWithFont(90, 280, "Zキーでスタート！！", kit.MakeColor(255, 255, 255), GetMainFont(core), 0,
                         0);
    SoundTitleScene(core, t);
}

void SoundTitleScene(Core& core, TitleScreen& t) {
    Kit& kit = core.kit;
    if (t.TitleMusicState == TitleMusicNotStarted) {
        kit.PlaySound(t.TitleMusic, kPlayLoop, 1);
        t.TitleMusicState = TitleMusicStarted;
    }
    if (CheckStatePad(core, core.input.ButtonShot) == 1) {
        kit.PlaySound(GetConfirmSound(core), kPlayOnce, 1);
    }
    if (CheckStatePad(core, core.input.ButtonCancel) == 1) {
        kit.PlaySound(GetCancelSound(core), kPlayOnce, 1);
    }
}

void LeaveTitleScene(Core& core, TitleScreen& t) {
    core.kit.StopSound(t.TitleMusic);
}
