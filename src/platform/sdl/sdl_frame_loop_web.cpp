// The browser's frame loop: the page calls the game once per display refresh
// (requestAnimationFrame, through emscripten_set_main_loop), and the game runs
// the passes that are due by its own 60-a-second clock. While the page is
// hidden or has lost the focus, or the pause menu is open, the game stands
// still and the clock starts afresh when it goes on. At a slower game speed the
// clock's passes are further apart (the host's secondsPerPass). When the program ends
// the page is told (Module.porukatonEnded) so that it can say so, and what the game
// publishes goes to Module.porukatonPublish. Every call returns to the page: a run
// that stands still (the pause menu, the theatre paused) is a state of the host's
// pass, never a loop here.
//
// The page downloads the play scene's files and the music after the title has
// started (Module.porukatonOnItsWay says which are still coming). A picture the
// game loads before its file is there makes the game wait, as if paused: no pass
// runs and the clock holds still, the page says it is loading
// (Module.porukatonWaiting), and the frame drawn without the picture is never
// shown. A pass never runs without the files it loaded, whatever the network.

#include "platform/frame_loop.h"

#include "platform/portable/pass_clock.h"

#include <emscripten.h>

namespace {

struct BrowserLoop {
    FrameLoop loop;
    PassClock clock;
    bool waiting = false;  // for the files of the last pass
};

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
    FS.syncfs(false, function(error) {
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
    const FrameLoop& loop = b.loop;
    if (loop.holdsStill(loop.context)) {
        RestartPassClock(b.clock);
        return;
    }
    SetWaiting(b, loop.waitsForFiles(loop.context));
    if (b.waiting) {
        RestartPassClock(b.clock);
        return;
    }
    SetPassPeriod(b.clock, loop.secondsPerPass(loop.context));
    const int due = PassesDue(b.clock, emscripten_get_now() / 1000);
    for (int i = 0; i < due; ++i) {
        if (!loop.pass(loop.context)) {
            emscripten_cancel_main_loop();
            EndInPage(loop.finish(loop.context));
            return;
        }
        // The pass loaded a picture that is still on its way: the game waits for it.
        if (loop.waitsForFiles(loop.context)) {
            SetWaiting(b, true);
            RestartPassClock(b.clock);
            return;
        }
    }
    if (due > 0) {
        loop.showLatest(loop.context);
    }
}

}  // namespace

bool RunFrameLoop(const FrameLoop& loop, int& exitCode) {
    browserLoop.loop = loop;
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
