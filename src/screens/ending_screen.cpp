/*
 * Shows a still picture with music that plays once, and requests the program's exit when the shot
 * button is pressed. Drawing is what starts the music, so entering must have loaded the sound
 * before the first draw; leaving stops it.
 */
#include "screens/ending_screen.h"

#include "core/core.h"

void EnterEndingScene(Core& core, EndingScreen& e) {
    e.ClearPicture = core.kit.LoadImage("イラスト/エンディング/ゲームクリア.png", 0);
    e.EndingMusic = core.kit.LoadSound("サウンド/エンディング/ED修正　　(ぽむりん).mp3", 3, -1);
}

void UpdateEndingScene(Core& core, EndingScreen& e) {
    if (CheckStatePad(core, core.input.ButtonShot) == 1) {
        LeaveEndingScene(core, e);
        RequestExit(core, 1);
    }
}

void DrawEndingScene(Core& core, EndingScreen& e) {
    core.kit.DrawImage(0, 0, e.ClearPicture, 0);
    SoundEndingScene(core, e);
}

void SoundEndingScene(Core& core, EndingScreen& e) {
    if (e.EndingMusicStarted == 0) {
        core.kit.PlaySound(e.EndingMusic, kPlayOnce, 1);
        e.EndingMusicStarted = 1;
    }
}

void LeaveEndingScene(Core& core, EndingScreen& e) {
    core.kit.StopSound(e.EndingMusic);
}
