#include "app/main_loop.h"

#include "app/input.h"
#include "app/program.h"
#include "app/scene_manager.h"
#include "app/shared_resources.h"
#include "play/stage_music.h"

void RequestExit(Program& p, int value) {
    p.loop.ExitRequested = value;
}

int FrameStep(Program& p) {
    if (p.kit.FlipScreen() != 0) {
        return -1;
    }
    if (p.kit.ProcessMessages() != 0) {
        return -1;
    }
    if (p.kit.ClearScreen() != 0) {
        return -1;
    }
    UpdateKeyCounts(p);
    UpdatePadCounts(p);
    return 0;
}

void EnterCurrentScene(Program& p) {
    EnterScene(p, p.scenes.CurrentScene);
}

void LeaveCurrentScene(Program& p) {
    LeaveScene(p, p.scenes.CurrentScene);
}

int StartUp(Program& p) {
    Kit& kit = p.kit;
    kit.SetLogFileEnabled(0);
    kit.SetWindowTitle("ポルカトン！！");
    if (kit.SetWindowedMode(1) != 0) {
        return 1;
    }
    if (kit.InitKit() != 0) {
        return 1;
    }
    if (kit.SetDrawTarget(kDrawTargetBackBuffer) != 0) {
        kit.EndKit();
        return 1;
    }
    LoadStageMusic(p);
    EnterCurrentScene(p);
    SetButtonMap(p);
    LoadSharedResources(p);
    return 0;
}

bool RunLoopPass(Program& p) {
    if (FrameStep(p) != 0) {
        return false;
    }
    if (p.loop.ExitRequested == 0) {
        UpdateScene(p);
        DrawScene(p);
    }
    return p.loop.ExitRequested != 1;
}

void ShutDown(Program& p) {
    LeaveCurrentScene(p);
    p.kit.EndKit();
}

int RunProgram(Program& p) {
    if (StartUp(p) != 0) {
        return 1;
    }
    while (RunLoopPass(p)) {
    }
    ShutDown(p);
    return 0;
}
