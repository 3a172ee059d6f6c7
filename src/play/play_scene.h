#pragma once

struct Program;

// The shoot-'em-up itself: runs the gameplay modules in fixed orders.
void EnterPlayScene(Program& p);
void UpdatePlayScene(Program& p);
void DrawPlayScene(Program& p);
void LeavePlayScene(Program& p);
