#pragma once

#include "core/scenes.h"

struct Program;

// Carries out a pending scene request (leave the old scene, switch, enter the new
// one), then runs the current scene's update.
void UpdateScene(Program& p);
void DrawScene(Program& p);
void EnterScene(Program& p, SceneId id);
void LeaveScene(Program& p, SceneId id);
