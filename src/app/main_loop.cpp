/*
 * Drives the game one pass at a time: FrameStep handles the kit and the input, then the current
 * scene updates and is drawn or only sounded. Both kinds of pass share the same steps and exit
 * test, so their game state advances alike.
 */
#include "app/main_loop.h"

#include "app/program.h"
#include "app/scene_manager.h"
#include "play/play_scene.h"

int FrameStep(Program& p) {
    if (p.core.kit.FlipScreen() != 0) {
        p.kitFailed = true;
        return -1;
    }
    if (p.core.kit.ProcessMessages() != 0) {
        // Stopping here leaves kitFailed unset, so RunProgram returns 0 for this way out and 1 for
        // a failed flip or clear.
        return -1;
    }
    if (p.core.kit.ClearScreen() != 0) {
        p.kitFailed = true;
        return -1;
    }
    UpdateKeyCounts(p.core);
    UpdatePadCounts(p.core);
    return 0;
}

void EnterCurrentScene(Program& p) {
    EnterScene(p, p.core.scenes.CurrentScene);
}

void LeaveCurrentScene(Program& p) {
    LeaveScene(p, p.core.scenes.CurrentScene);
}

int StartUp(Program& p) {
    Kit& kit = p.core.kit;
    kit.SetLogFileEnabled(0);
    kit.SetWindowTitle("ポルカトン！！");
    if (kit.SetWindowedMode(1) != 0) {
        return 1;
    }
    if (kit.InitKit() != 0) {
        return 1;
    }
    if (kit.SetDrawTarget(kDrawTargetBackBuffer) != 0) {
        // RunProgram skips ShutDown when start-up fails, so the kit just started has to be ended
        // here.
        kit.EndKit();
        return 1;
    }
    LoadPlayStartUpFiles(p.play);
    EnterCurrentScene(p);
    SetButtonMap(p.core);
    LoadSharedResources(p.core);
    return 0;
}

bool RunLoopPass(Program& p) {
    if (FrameStep(p) != 0) {
        return false;
    }
    if (p.core.scenes.ExitRequested == 0) {
        UpdateScene(p);
        DrawScene(p);
    }
    // Tested after the scene has run, so an exit requested during this pass ends the loop without
    // another frame step.
    return p.core.scenes.ExitRequested != 1;
}

bool RunQuietLoopPass(Program& p) {
    if (FrameStep(p) != 0) {
        return false;
    }
    if (p.core.scenes.ExitRequested == 0) {
        UpdateScene(p);
        SoundScene(p);
    }
    return p.core.scenes.ExitRequested != 1;
}

void ShutDown(Program& p) {
    // The scene leaves while the kit is still running.
    LeaveCurrentScene(p);
    p.core.kit.EndKit();
}

int RunProgram(Program& p) {
    if (StartUp(p) != 0) {
        return 1;
    }
    while (RunLoopPass(p)) {
    }
    ShutDown(p);
    return p.kitFailed ? 1 : 0;
}
