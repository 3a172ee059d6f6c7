#pragma once

#include "core/game_numbers.h"  // SceneId

struct Core;

// Which screen runs, which one was asked for, and whether the program is to end.
struct Scenes {
    SceneId CurrentScene = SceneId::SceneTitle;
    SceneId PendingScene = SceneId::SceneNone;
    int ExitRequested = 0;  // 1: leave the loop at the end of the current frame
};

// Posts a scene change, carried out at the start of the next update pass.
void RequestScene(Core& core, SceneId id);
// Ends the program at the end of the current frame (value 1).
void RequestExit(Core& core, int value);

SceneId GetCurrentScene(const Core& core);
SceneId GetPendingScene(const Core& core);
int GetExitRequested(const Core& core);
