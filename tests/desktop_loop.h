#pragma once

// One pass of the desktop's frame loop (platform/frame_loop.h) over the host's window
// alone, as the host runs it: no pass while the game stands still (the pause menu
// open, the window minimised or without the focus), then the pass takes the window's
// events. ProcessMessages's result in that pass.

#include "host/host_window.h"
#include "platform/frame_loop.h"

inline int PassOfDesktopLoop(HostWindow& window) {
    struct Pass {
        HostWindow* window;
        int processed;
    };
    Pass pass{&window, 0};
    FrameLoop loop;
    loop.pass = [](void* context) {
        Pass& p = *static_cast<Pass*>(context);
        p.processed = p.window->kit.ProcessMessages();
        return false;
    };
    loop.finish = [](void*) { return 0; };
    loop.holdsStill = [](void* context) { return HoldsStill(*static_cast<Pass*>(context)->window); };
    loop.context = &pass;
    int code = 0;
    RunFrameLoop(loop, code);
    return pass.processed;
}
