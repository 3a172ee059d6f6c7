#pragma once

// One pass of the desktop's frame loop (platform/frame_loop.h) over the SDL kit
// alone, as the host runs it: no pass while the kit holds the game still (the pause
// menu open, the window minimised or without the focus), then the pass takes the
// window's events. ProcessMessages's result in that pass.

#include "platform/frame_loop.h"
#include "platform/sdl/sdl_kit.h"

inline int PassOfDesktopLoop(SdlKit& kit) {
    struct Pass {
        SdlKit* kit;
        int processed;
    };
    Pass pass{&kit, 0};
    FrameLoop loop;
    loop.pass = [](void* context) {
        Pass& p = *static_cast<Pass*>(context);
        p.processed = p.kit->ProcessMessages();
        return false;
    };
    loop.finish = [](void*) { return 0; };
    loop.holdsStill = [](void* context) { return static_cast<Pass*>(context)->kit->HoldsStill(); };
    loop.context = &pass;
    int code = 0;
    RunFrameLoop(loop, code);
    return pass.processed;
}
