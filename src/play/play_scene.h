#pragma once

struct PlayState;

// The shoot-'em-up itself: runs the gameplay modules in fixed orders.
void EnterPlayScene(PlayState& p);
void UpdatePlayScene(PlayState& p);
void DrawPlayScene(PlayState& p);
void LeavePlayScene(PlayState& p);
