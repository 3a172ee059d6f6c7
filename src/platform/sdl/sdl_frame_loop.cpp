// The desktop's frame loop: the game's own, until the program ends.

#include "platform/frame_loop.h"

bool RunFrameLoop(SdlKit& kit, const FrameLoop& loop, int& exitCode) {
    (void)kit;
    while (loop.pass(loop.context)) {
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
