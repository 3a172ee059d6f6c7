// The browser's frame loop: the page calls the game once per display refresh
// (requestAnimationFrame, through emscripten_set_main_loop), and the game runs
// the passes that are due by its own 60-a-second clock. While the page is
// hidden or has lost the focus, or the pause menu is open, the game stands
// still and the clock starts afresh when it goes on. At a slower game speed the
// clock's passes are further apart (shell/game_speed.h). When the program ends the
// page is told (Module.porukatonEnded) so that it can say so, and what the game
// publishes goes to Module.porukatonPublish. The page's touch controls reach the
// kit through the porukaton_touch_* functions below, called by the page's script.
//
// The page downloads the play scene's files and the music after the title has
// started (Module.porukatonOnItsWay says which are still coming). A picture the
// game loads before its file is there makes the game wait, as if paused: no pass
// runs and the clock holds still, the page says it is loading
// (Module.porukatonWaiting), and the frame drawn without the picture is never
// shown. A pass never runs without the files it loaded, whatever the network.

#include "platform/frame_loop.h"

#include "platform/sdl/pass_clock.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/game_speed.h"

#include <emscripten.h>

namespace {

struct BrowserLoop {
    SdlKit* kit = nullptr;
    FrameLoop loop;
    PassClock clock;
    bool waiting = false;  // for the files of the last pass
    bool ended = false;    // the program has ended
    TouchLayout touchLayout;
};

constexpr TouchBox TouchLayout::*kTouchBoxes[] = {&TouchLayout::stick, &TouchLayout::shot,
                                                  &TouchLayout::cancel, &TouchLayout::pause};

BrowserLoop browserLoop;

// clang-format off
EM_JS(void, EndInPage, (int code), {
    if (typeof Module.porukatonEnded === "function") {
        Module.porukatonEnded(code);
    }
});

// Module.porukatonStoring counts the stores under way; Module.porukatonStored, when the
// page sets it, runs once the last of them is done (a reload waits for it).
EM_JS(void, StoreInPage, (), {
    Module.porukatonStoring = (Module.porukatonStoring || 0) + 1;
    const store = typeof Module.porukatonStore === "function" ? Module.porukatonStore
                                                               : function(done) { FS.syncfs(false, done); };
    store(function(error) {
        if (error) {
            console.warn("porukaton: the settings or kept runs could not be stored in the browser: " + error);
        }
        Module.porukatonStoring -= 1;
        if (Module.porukatonStoring === 0 && typeof Module.porukatonStored === "function") {
            const stored = Module.porukatonStored;
            Module.porukatonStored = null;
            stored();
        }
    });
});

EM_JS(int, OnItsWayInPage, (const char* path), {
    return typeof Module.porukatonOnItsWay === "function" && Module.porukatonOnItsWay(UTF8ToString(path)) ? 1 : 0;
});

EM_JS(void, WaitingInPage, (int waiting), {
    if (typeof Module.porukatonWaiting === "function") {
        Module.porukatonWaiting(waiting !== 0);
    }
});

EM_JS(void, PublishInPage, (const char* name, int value), {
    if (typeof Module.porukatonPublish === "function") {
        Module.porukatonPublish(UTF8ToString(name), value);
    }
});
EM_JS(void, PublishTextInPage, (const char* name, const char* text), {
    if (typeof Module.porukatonPublish === "function") {
        Module.porukatonPublish(UTF8ToString(name), UTF8ToString(text));
    }
});
// clang-format on

bool FileOnItsWay(const char* path) {
    return OnItsWayInPage(path) != 0;
}

// Tells the page when the wait for files starts and ends.
void SetWaiting(BrowserLoop& b, bool waiting) {
    if (waiting != b.waiting) {
        b.waiting = waiting;
        WaitingInPage(waiting ? 1 : 0);
    }
}

void OnRefresh(void* context) {
    BrowserLoop& b = *static_cast<BrowserLoop*>(context);
    if (b.kit->HoldsStill()) {
        RestartPassClock(b.clock);
        return;
    }
    SetWaiting(b, b.kit->WaitsForFiles());
    if (b.waiting) {
        RestartPassClock(b.clock);
        return;
    }
    SetPassPeriod(b.clock, SecondsPerPass(b.kit->GameSpeed()));
    const int due = PassesDue(b.clock, emscripten_get_now() / 1000);
    for (int i = 0; i < due; ++i) {
        if (!b.loop.pass(b.loop.context)) {
            emscripten_cancel_main_loop();
            b.ended = true;
            EndInPage(b.loop.finish(b.loop.context));
            return;
        }
        // The pass loaded a picture that is still on its way: the game waits for it.
        if (b.kit->WaitsForFiles()) {
            SetWaiting(b, true);
            RestartPassClock(b.clock);
            return;
        }
    }
    if (due > 0) {
        b.kit->ShowLatestFrame();
    }
}

}  // namespace

// The page's touch controls (web/touch.js): each is called at once from the
// browser's event, between two refreshes.
extern "C" {

// Where the page shows one control (0 the stick, 1 shot, 2 cancel, 3 pause), in
// page pixels.
EMSCRIPTEN_KEEPALIVE void porukaton_touch_box(int control, float x, float y, float width, float height) {
    if (control < 0 || control > 3) {
        return;
    }
    browserLoop.touchLayout.*kTouchBoxes[control] = TouchBox{x, y, width, height};
    if (browserLoop.kit != nullptr) {
        browserLoop.kit->SetTouchLayout(browserLoop.touchLayout);
    }
}

// phase: 0 a touch starts, 1 it moves, 2 it ends or the browser takes it.
EMSCRIPTEN_KEEPALIVE void porukaton_touch_point(int phase, int id, float x, float y) {
    if (browserLoop.kit == nullptr || phase < 0 || phase > 2) {
        return;
    }
    constexpr TouchPhase kPhases[] = {TouchPhase::Start, TouchPhase::Move, TouchPhase::End};
    browserLoop.kit->TouchChanged(kPhases[phase], id, x, y);
}

EMSCRIPTEN_KEEPALIVE void porukaton_touch_release_all() {
    if (browserLoop.kit != nullptr) {
        browserLoop.kit->ReleaseTouches();
    }
}

// A tap or click on the picture, in picture pixels (640 x 480).
EMSCRIPTEN_KEEPALIVE void porukaton_touch_tap(float x, float y) {
    if (browserLoop.kit != nullptr) {
        browserLoop.kit->TapPicture(x, y);
    }
}

// The tab is being closed or reloaded (pagehide): the run ends as when its window
// closes, so that it is kept, trimmed, counted and stored.
EMSCRIPTEN_KEEPALIVE void porukaton_page_closing() {
    if (browserLoop.kit == nullptr || browserLoop.ended) {
        return;
    }
    browserLoop.ended = true;
    emscripten_cancel_main_loop();
    browserLoop.loop.finish(browserLoop.loop.context);
}

}  // extern "C"

bool RunFrameLoop(SdlKit& kit, const FrameLoop& loop, int& exitCode) {
    browserLoop.kit = &kit;
    browserLoop.loop = loop;
    kit.SetTouchLayout(browserLoop.touchLayout);  // told before the program started
    exitCode = 0;
    // 0 frames a second: on every requestAnimationFrame. The call returns at once.
    emscripten_set_main_loop_arg(OnRefresh, &browserLoop, 0, 0);
    return false;
}

void PublishToHost(const char* name, int value) {
    PublishInPage(name, value);
}

void PublishTextToHost(const char* name, const std::string& text) {
    PublishTextInPage(name, text.c_str());
}

void StoreWrittenFiles() {
    StoreInPage();
}

FileOnItsWayCheck HostFileCheck() {
    return FileOnItsWay;
}
