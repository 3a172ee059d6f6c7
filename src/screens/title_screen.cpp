#include "screens/title_screen.h"

#include "app/input.h"
#include "app/main_loop.h"
#include "app/program.h"
#include "app/scene_manager.h"
#include "app/shared_resources.h"

void EnterTitleScene(Program& p) {
    TitleScreen& t = p.title;
    if (t.TitleLoaded == 0) {
        t.TitlePicture = p.kit.LoadImage("イラスト/タイトル画面/背景.png", 0);
        t.TitleMusic = p.kit.LoadSound("サウンド/タイトル/OP 用　改　ミカリオ  kari.mp3", 3, -1);
        t.TitleLoaded = 1;
    }
}

void UpdateTitleScene(Program& p) {
    if (CheckStatePad(p, p.input.ButtonCancel) == 1) {
        RequestExit(p, 1);
    }
    if (CheckStatePad(p, p.input.ButtonShot) == 1) {
        RequestScene(p, ScenePlay);
    }
}

void DrawTitleScene(Program& p) {
    TitleScreen& t = p.title;
    Kit& kit = p.kit;
    kit.DrawImage(0, -2, t.TitlePicture, 0);
    kit.DrawTextWithFont(90, 280, "Zキーでスタート！！", kit.MakeColor(255, 255, 255), GetMainFont(p), 0, 0);
    if (t.TitleMusicState == 0) {
        kit.PlaySound(t.TitleMusic, kPlayLoop, 1);
        t.TitleMusicState = 2;
    }
    if (CheckStatePad(p, p.input.ButtonShot) == 1) {
        kit.PlaySound(GetConfirmSound(p), kPlayOnce, 1);
    }
    if (CheckStatePad(p, p.input.ButtonCancel) == 1) {
        kit.PlaySound(GetCancelSound(p), kPlayOnce, 1);
    }
}

void LeaveTitleScene(Program& p) {
    p.kit.StopSound(p.title.TitleMusic);
}
