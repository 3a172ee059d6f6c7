#include "play/stage_music.h"

#include "app/program.h"

void LoadStageMusic(Program& p) {
    p.music.StageTrack = p.kit.LoadSound("サウンド/ステージ/１面　道中（ぽむりん）.mp3", 3, -1);
    p.music.StageTrackStarted = 0;
}

void StartStageMusic(Program& p) {
    StageMusic& m = p.music;
    if (m.StageTrackStarted != 0) {
        return;
    }
    p.kit.PlaySound(m.StageTrack, kPlayLoop, 1);
    m.StageTrackStarted = 2;
}

void StopStageMusic(Program& p) {
    if (p.music.StageTrackStarted == 2) {
        p.kit.StopSound(p.music.StageTrack);
    }
}
