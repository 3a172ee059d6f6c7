#pragma once

struct PlayState;

// The stage track: loaded at start-up, heard only in the first game of a run.
struct StageMusic {
    int StageTrack = 0;
    int StageTrackStarted = 0;  // 0 not started yet in this run, 2 started
};

void LoadStageMusic(PlayState& p);
void StartStageMusic(PlayState& p);
void StopStageMusic(PlayState& p);
