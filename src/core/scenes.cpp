/*
 * Plain access to core.scenes: a request only stores its value, a later one replaces an earlier
 * one, and CurrentScene is read here but not written.
 */
#include "core/scenes.h"

#include "core/core.h"

void RequestScene(Core& core, SceneId id) {
    core.scenes.PendingScene = id;
}

void RequestExit(Core& core, int value) {
    core.scenes.ExitRequested = value;
}

SceneId GetCurrentScene(const Core& core) {
    return core.scenes.CurrentScene;
}

SceneId GetPendingScene(const Core& core) {
    return core.scenes.PendingScene;
}

int GetExitRequested(const Core& core) {
    return core.scenes.ExitRequested;
}
