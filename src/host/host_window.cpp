// The window a run plays in and the shell that lives as long as it (host/host_window.h):
// the kit's hooks, the held-still question, and what the player chose to run next.

#include "host/host_window.h"

#include "platform/frame_loop.h"
#include "shell/game_speed.h"

namespace {

SdlKitOptions KitOptionsOf(const HostWindowOptions& options) {
    SdlKitOptions kit = options.kit;
    kit.passSeconds = SecondsPerPass(options.settings.gameSpeed);
    kit.fullSpeed = options.settings.gameSpeed == kFullSpeed;
    kit.highContrast = options.settings.highContrast;
    return kit;
}

HostWindow& WindowOf(void* context) {
    return *static_cast<HostWindow*>(context);
}

// The kit's hooks: what it hands up as it happens.
bool EventHook(void* context, const DeviceEvent& event) {
    return TakeDeviceEvent(WindowOf(context), event);
}

// The pass's input, whole: the one pipeline from the device's to the game's.
void InputHook(void* context, const FrameInput& device, FrameInput& game) {
    HostWindow& w = WindowOf(context);
    const int asked = w.input.cancelsAsked;
    BuildGameInput(w.input, w.pause.settings, device, TakeTouchButtons(w.touch), game);
    if (w.input.cancelsAsked != asked) {
        PublishToHost("padAsksQuit", w.input.cancelsAsked);  // the page asks (web/guard.js)
    }
}

void ReadyHook(void* context) {
    StartPause(WindowOf(context));
}

void EndedHook(void* context) {
    EndPause(WindowOf(context));
}

}  // namespace

HostWindow::HostWindow(const HostWindowOptions& options) : kit(KitOptionsOf(options)) {
    pause.settings = options.settings;
    pause.saved = options.settings;
    pause.settingsPath = options.settingsPath;
    pause.runs = options.runs;
    SdlKitHooks hooks;
    hooks.context = this;
    hooks.event = EventHook;
    hooks.input = InputHook;
    hooks.ready = ReadyHook;
    hooks.ended = EndedHook;
    kit.SetHooks(hooks);
}

bool HoldsStill(HostWindow& w) {
    SdlKit& kit = w.kit;
    if (!kit.Ready()) {
        return false;
    }
    kit.TakeEvents();
    if (kit.Closed() || !(kit.StandsStill() || w.pause.menu.open)) {
        if (w.heldStill) {
            w.heldStill = false;
            kit.RestartPace();  // the pace starts afresh where the game goes on
        }
        return false;
    }
    w.heldStill = true;
    if (!kit.Minimised()) {
        ShowPauseMenu(w);
    }
    return true;
}

std::string ChosenReplay(const HostWindow& w) {
    return w.pause.chosenReplay;
}

std::string TakeChosenReplay(HostWindow& w) {
    std::string chosen;
    chosen.swap(w.pause.chosenReplay);
    if (!chosen.empty()) {
        w.kit.Reopen();
    }
    return chosen;
}

bool TakeRaceChosen(HostWindow& w) {
    const bool chosen = w.pause.raceChosen;
    w.pause.raceChosen = false;
    return chosen;
}

void ChooseRace(HostWindow& w, const std::string& path) {
    if (kInBrowser || path.empty()) {
        return;
    }
    w.pause.chosenReplay = path;
    w.pause.raceChosen = true;
    w.kit.RequestClose();
}

bool RestartChosen(const HostWindow& w) {
    return w.pause.restartChosen;
}

bool TakeRestart(HostWindow& w) {
    const bool chosen = w.pause.restartChosen;
    w.pause.restartChosen = false;
    if (chosen) {
        w.kit.Reopen();
    }
    return chosen;
}
