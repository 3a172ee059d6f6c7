#pragma once

struct PlayState;

// The shoot-'em-up itself: runs the gameplay modules in fixed orders.

// The play files loaded once at start-up, before the first scene is entered: the stage track.
void LoadPlayStartUpFiles(PlayState& p);
void EnterPlayScene(PlayState& p);
void UpdatePlayScene(PlayState& p);
void DrawPlayScene(PlayState& p);
// The draw pass's sounds and the state they keep, without the pictures (the quiet pass):
// the stage track's start and the volleys' shot sound, in the draw pass's order.
void SoundPlayScene(PlayState& p);
void LeavePlayScene(PlayState& p);
