#pragma once

struct PlayState;

// The stage track over a run: it starts in the first game and is not heard again.
enum StageTrackStateValue : int { StageTrackNotStarted = 0, StageTrackStarted = 2 };

// The stage track: loaded at start-up (LoadPlayStartUpFiles), heard only in the first game of a run.
struct StageMusic {
    int StageTrack = 0;
    StageTrackStateValue StageTrackState = StageTrackNotStarted;
};

void LoadStageMusic(PlayState& p);
void StartStageMusic(PlayState& p);
void StopStageMusic(PlayState& p);
