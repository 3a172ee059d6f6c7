// The browser's frame loop: the page calls the game once per display refresh
// (requestAnimationFrame, through emscripten_set_main_loop), and the game runs
// the passes that are due by its own 60-a-second clock. While the page is
// hidden or has lost the focus, or the pause menu is open, the game stands
// still and the clock starts afresh when it goes on. When the program ends the
// page is told (Module.porukatonEnded) so that it can say so, and what the game
// publishes goes to Module.porukatonPublish.

#include "platform/frame_loop.h"

#include "platform/sdl/pass_clock.h"
#include "platform/sdl/sdl_kit.h"

#include <emscripten.h>

namespace {

struct BrowserLoop {
    SdlKit* kit = nullptr;
    FrameLoop loop;
    PassClock clock;
};

BrowserLoop browserLoop;

// clang-format off
EM_JS(void, EndInPage, (int code), {
    if (typeof Module.porukatonEnded === "function") {
        Module.porukatonEnded(code);
    }
});

EM_JS(void, StoreInPage, (), {
    FS.syncfs(false, function(error) {
        if (error) {
            console.warn("porukaton: the settings or kept runs could not be stored in the browser: " + error);
        }
    });
});

EM_JS(void, PublishInPage, (const char* name, int value), {
    if (typeof Module.porukatonPublish === "function") {
        Module.porukatonPublish(UTF8ToString(name), value);
    }
});
// clang-format on

void OnRefresh(void* context) {
    BrowserLoop& b = *static_cast<BrowserLoop*>(context);
    if (b.kit->HoldsStill()) {
        RestartPassClock(b.clock);
        return;
    }
    const int due = PassesDue(b.clock, emscripten_get_now() / 1000);
    for (int i = 0; i < due; ++i) {
        if (!b.loop.pass(b.loop.context)) {
            emscripten_cancel_main_loop();
            EndInPage(b.loop.finish(b.loop.context));
            return;
        }
    }
    if (due > 0) {
        b.kit->ShowLatestFrame();
    }
}

}  // namespace

bool RunFrameLoop(SdlKit& kit, const FrameLoop& loop, int& exitCode) {
    browserLoop.kit = &kit;
    browserLoop.loop = loop;
    exitCode = 0;
    // 0 frames a second: on every requestAnimationFrame. The call returns at once.
    emscripten_set_main_loop_arg(OnRefresh, &browserLoop, 0, 0);
    return false;
}

void PublishToHost(const char* name, int value) {
    PublishInPage(name, value);
}

void StoreWrittenFiles() {
    StoreInPage();
}
