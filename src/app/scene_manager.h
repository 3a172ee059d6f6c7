#pragma once

#include "core/scenes.h"

struct Program;

// Carries out a pending scene request (leave the old scene, switch, enter the new
// one), then runs the current scene's update.
void UpdateScene(Program& p);
void DrawScene(Program& p);
// The current scene's draw pass without its pictures: only the sounds it plays and the
// state they keep, so that the passes after it run exactly as after a draw pass.
void SoundScene(Program& p);
void EnterScene(Program& p, SceneId id);
void LeaveScene(Program& p, SceneId id);
