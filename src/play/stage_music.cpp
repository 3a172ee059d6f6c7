/*
 * Loads the stage track, starts it at most once per load and stops it, with StageTrackState
 * carried between the calls.
 */
#include "play/stage_music.h"

#include "play/play_state.h"

void LoadStageMusic(PlayState& p) {
    p.music.StageTrack = p.core.kit.LoadSound("サウンド/ステージ/１面　道中（ぽむりん）.mp3", 3, -1);
    p.music.StageTrackState = StageTrackNotStarted;
}

void StartStageMusic(PlayState& p) {
    StageMusic& m = p.music;
    if (m.StageTrackState != StageTrackNotStarted) {
        return;
    }
    p.core.kit.PlaySound(m.StageTrack, kPlayLoop, 1);
    m.StageTrackState = StageTrackStarted;
}

void StopStageMusic(PlayState& p) {
    // The state stays started after a stop, so a later StartStageMusic plays nothing.
    if (p.music.StageTrackState == StageTrackStarted) {
        p.core.kit.StopSound(p.music.StageTrack);
    }
}
