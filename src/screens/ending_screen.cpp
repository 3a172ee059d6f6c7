#include "screens/ending_screen.h"

#include "app/input.h"
#include "app/main_loop.h"
#include "app/program.h"

void EnterEndingScene(Program& p) {
    EndingScreen& e = p.ending;
    e.ClearPicture = p.kit.LoadImage("イラスト/エンディング/ゲームクリア.png", 0);
    e.EndingMusic = p.kit.LoadSound("サウンド/エンディング/ED修正　　(ぽむりん).mp3", 3, -1);
}

void UpdateEndingScene(Program& p) {
    if (CheckStatePad(p, p.input.ButtonShot) == 1) {
        LeaveEndingScene(p);
        RequestExit(p, 1);
    }
}

void DrawEndingScene(Program& p) {
    EndingScreen& e = p.ending;
    p.kit.DrawImage(0, 0, e.ClearPicture, 0);
    if (e.EndingMusicStarted == 0) {
        p.kit.PlaySound(e.EndingMusic, kPlayOnce, 1);
        e.EndingMusicStarted = 1;
    }
}

void LeaveEndingScene(Program& p) {
    p.kit.StopSound(p.ending.EndingMusic);
}
