// The desktop's frame loop: passes until the run ends; while the run stands still
// (the pause menu open, the window minimised or without the focus) the loop waits for
// the device's next event, briefly, and asks again.

#include "platform/frame_loop.h"

#include <SDL.h>

namespace {

constexpr int kStillWaitMilliseconds = 50;

}  // namespace

bool RunFrameLoop(const FrameLoop& loop, int& exitCode) {
    for (;;) {
        if (loop.holdsStill != nullptr && loop.holdsStill(loop.context)) {
            SDL_WaitEventTimeout(nullptr, kStillWaitMilliseconds);
            continue;
        }
        if (!loop.pass(loop.context)) {
            break;
        }
    }
    exitCode = loop.finish(loop.context);
    return true;
}

void PublishToHost(const char* name, int value) {
    (void)name;
    (void)value;
}

void PublishTextToHost(const char* name, const std::string& text) {
    (void)name;
    (void)text;
}

void StoreWrittenFiles() {}

FileOnItsWayCheck HostFileCheck() {
    return nullptr;
}
