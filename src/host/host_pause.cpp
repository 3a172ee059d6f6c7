// The pause menu in the host (host/host_pause.h): its state between the kit's events,
// the player's settings applied to the kit as they change, and written.

#include "host/host_pause.h"

#include "host/host_window.h"
#include "platform/frame_loop.h"
#include "shell/replay_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// In a browser the page runs one run, sizes the picture and goes fullscreen itself.
#if defined(__EMSCRIPTEN__)
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// The largest window the screen holds.
int LargestScale(const HostWindow& w) {
    return std::clamp(w.kit.LargestWindowScale(), 1, kMaxWindowScale);
}

void SaveSettings(PauseState& pause, const GameSettings& before) {
    CarryChangedSettings(before, pause.settings, pause.saved);
    std::string error;
    if (pause.settingsPath.empty()) {
        return;
    }
    if (SaveSettingsFile(pause.settingsPath, pause.saved, error)) {
        StoreWrittenFiles();
    } else {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
    }
}

void ApplySound(HostWindow& w) {
    w.kit.SetVolumes(SoundVolumes{w.pause.settings.musicVolume, w.pause.settings.effectsVolume, kMaxVolume});
}

void ApplyWindow(HostWindow& w) {
    if (kInBrowser) {
        return;  // the page sizes the picture and goes fullscreen itself
    }
    GameSettings& settings = w.pause.settings;
    w.kit.SetWindowScale(settings.windowScale);
    if (settings.fullscreen != w.kit.Fullscreen()) {
        w.kit.SetFullscreen(settings.fullscreen);
        settings.fullscreen = w.kit.Fullscreen();
    }
}

// A new speed paces by the timer, or by the retrace again at full speed.
void ApplyAssists(HostWindow& w) {
    const GameSettings& settings = w.pause.settings;
    w.pause.slowestSpeed = std::min(w.pause.slowestSpeed, settings.gameSpeed);
    w.kit.SetPassSeconds(SecondsPerPass(settings.gameSpeed), settings.gameSpeed == kFullSpeed);
}

void ClosePause(HostWindow& w) {
    PauseState& pause = w.pause;
    w.kit.PauseSounds(false);
    // The presses the menu took are the menu's, not taps for the game; whatever
    // is still down waits to be released.
    w.kit.ForgetPresses();
    w.touch.latched = 0;
    char pressed[256];
    w.kit.ReadDeviceKeys(pressed);
    HoldBackMenuPresses(w.input, pause.settings, pressed, HeldTouchButtons(w.touch), w.kit.ReadDevicePad());
    ClearPausePicture(pause.shown);
}

// Tells the page whether the menu is open and how many rows its page has (the page's
// checks tap them).
void PublishMenu(const PauseMenu& menu) {
    PublishToHost("menuRows",
                  menu.open ? static_cast<int>(DescribePauseMenu(menu, GameSettings{}).lines.size()) : 0);
}

void Apply(HostWindow& w, const GameSettings& before, const MenuResult& result) {
    PauseState& pause = w.pause;
    pause.shown.drawn = false;
    PublishMenu(pause.menu);
    w.kit.SetHighContrast(pause.settings.highContrast);  // the pictures read it as they are drawn
    if (result.soundChanged) {
        ApplySound(w);
    }
    if (result.windowChanged) {
        ApplyWindow(w);
    }
    if (result.assistsChanged) {
        ApplyAssists(w);
    }
    if (result.settingsChanged) {
        SaveSettings(pause, before);
    }
    if (result.listWanted) {
        ListRunsPage(pause.runs, pause.menu);
    }
    // In a browser the page runs one run: a kept replay is not played from the menu there.
    const std::string chosen = ChosenRunPath(pause.runs, result.chosenReplay);
    if (!kInBrowser && !chosen.empty()) {
        // The run ends as by the window's closing; the entry point plays the replay, or
        // starts a new game racing it.
        pause.chosenReplay = chosen;
        pause.raceChosen = result.race;
        w.kit.RequestClose();
    }
    // Restart ends the run; the entry point starts the new game (in a browser the page
    // starts again, once the run is stored).
    if (result.restart) {
        pause.restartChosen = true;
        w.kit.RequestClose();
    }
    if (result.quit) {
        w.kit.RequestClose();
    }
    if (result.closed) {
        ClosePause(w);
    }
}

void PressPad(HostWindow& w, int bit) {
    const GameSettings before = w.pause.settings;
    Apply(w, before, PressPadInMenu(w.pause.menu, w.pause.settings, bit, LargestScale(w)));
}

bool TakeKey(HostWindow& w, const DeviceEvent& key) {
    // Alt+Enter, Alt+F4 and F11 stay the window's.
    if (key.windowKey) {
        return false;
    }
    if (key.key == 0) {
        return true;
    }
    if (key.repeat) {
        // A held direction repeats; nothing else does.
        const MenuInput input = MenuInputOfKey(w.pause.settings.bindings, key.key);
        const bool direction = input == MenuInput::Up || input == MenuInput::Down ||
                               input == MenuInput::Left || input == MenuInput::Right;
        if (!direction || w.pause.menu.capturing) {
            return true;
        }
    }
    const GameSettings before = w.pause.settings;
    Apply(w, before, PressKeyInMenu(w.pause.menu, w.pause.settings, key.key, LargestScale(w)));
    return true;
}

// The open menu's part of a device event; false when it is not the menu's (the window's own).
bool PauseMenuTakes(HostWindow& w, const DeviceEvent& e) {
    if (!w.pause.menu.open) {
        return false;
    }
    switch (e.type) {
    case DeviceEventType::KeyDown: return TakeKey(w, e);
    case DeviceEventType::KeyUp: return true;
    case DeviceEventType::PadButton:
        if (e.padInUse && e.padBit >= 0) {
            PressPad(w, e.padBit);
        }
        return true;
    case DeviceEventType::PadStick: {
        if (!e.padInUse) {
            return true;
        }
        const int pushed = e.stick & ~w.pause.stick;
        w.pause.stick = e.stick;
        for (int bit : {kPadUpBit, kPadDownBit, kPadLeftBit, kPadRightBit}) {
            if ((pushed & (1 << bit)) != 0 && w.pause.menu.open) {
                PressPad(w, bit);
            }
        }
        return true;
    }
    default: return false;
    }
}

// A file dropped on the window: a replay is watched next, as one chosen in the menu
// (the run ends as by the window's closing); anything else is refused with a message
// and the game goes on.
void PlayDroppedReplay(HostWindow& w, const std::string& path) {
    if (kInBrowser) {
        return;  // the page runs one run and reads dropped files itself (web/share.js)
    }
    std::string error;
    if (!ReadsAsReplay(path, error)) {
        const std::string message = "The dropped file is not a replay the game can play: " + error;
        std::fprintf(stderr, "porukaton: %s\n", message.c_str());
        w.kit.ShowMessage(message);  // the box holds the game: the pace starts afresh
        return;
    }
    // The run ends as by the window's closing; the entry point plays the replay.
    w.pause.chosenReplay = path;
    w.kit.RequestClose();
}

// The player switched the whole screen on or off outside the menu (Alt+Enter, F11).
void NoteFullscreenChosen(HostWindow& w) {
    if (w.pause.settings.fullscreen == w.kit.Fullscreen()) {
        return;
    }
    const GameSettings before = w.pause.settings;
    w.pause.settings.fullscreen = w.kit.Fullscreen();
    w.pause.shown.drawn = false;
    SaveSettings(w.pause, before);
}

}  // namespace

void StartPause(HostWindow& w) {
    PauseState& pause = w.pause;
    pause.settings.windowScale = w.kit.WindowScale();
    pause.settings.fullscreen = w.kit.Fullscreen();
    pause.menu = PauseMenu{};
    w.input.gate = HeldInputGate{};
    pause.slowestSpeed = pause.settings.gameSpeed;
    ApplySound(w);
}

void EndPause(HostWindow& w) {
    w.pause.menu = PauseMenu{};
    ClosePausePicture(w.pause.shown);
}

void OpenPause(HostWindow& w) {
    PauseState& pause = w.pause;
    if (pause.menu.open || !w.kit.Ready()) {
        return;
    }
    OpenPauseMenu(pause.menu);
    PublishMenu(pause.menu);
    w.kit.PauseSounds(true);
    pause.stick = w.kit.StickBits();
    DimPausePicture(pause.shown, w.kit.Frame());
}

bool TakeDeviceEvent(HostWindow& w, const DeviceEvent& e) {
    if (PauseMenuTakes(w, e)) {
        return true;
    }
    switch (e.type) {
    case DeviceEventType::KeyDown:
        if (e.escape && !e.repeat && !e.windowAction) {
            OpenPause(w);
        }
        break;
    case DeviceEventType::PadButton:
        if (e.padBit == kPadStart) {
            OpenPause(w);
        }
        break;
    case DeviceEventType::FocusLost:
        if (e.everFocused) {
            OpenPause(w);
        }
        break;
    case DeviceEventType::Minimised: OpenPause(w); break;
    case DeviceEventType::FileDropped: PlayDroppedReplay(w, e.path); break;
    case DeviceEventType::FullscreenSwitched: NoteFullscreenChosen(w); break;
    default: break;
    }
    return false;
}

void ShowPauseMenu(HostWindow& w) {
    PausePicture& shown = w.pause.shown;
    const std::vector<uint32_t>& frame = w.kit.Frame();
    if (!w.pause.menu.open || shown.dimmed.size() != frame.size() || frame.empty()) {
        return;
    }
    if (!shown.drawn) {
        DrawPausePicture(shown, w.kit, w.pause.menu, w.pause.settings, w.pause.runs);
    }
    w.kit.ShowPicture(shown.picture.data());
}

void PressTouchInMenu(HostWindow& w, int buttons) {
    for (int bit = 1; bit <= kTouchPause && w.pause.menu.open; bit <<= 1) {
        if ((buttons & bit) != 0) {
            const GameSettings before = w.pause.settings;
            Apply(w, before,
                  StepPauseMenu(w.pause.menu, w.pause.settings, MenuInputOfTouch(bit), LargestScale(w)));
        }
    }
}

void TapMenu(HostWindow& w, float x, float y) {
    if (!w.pause.menu.open) {
        return;
    }
    const GameSettings before = w.pause.settings;
    Apply(w, before, TapPauseMenu(w.pause.menu, w.pause.settings, x, y, LargestScale(w)));
}

int GameSpeed(const HostWindow& w) {
    return w.pause.settings.gameSpeed;
}

int SlowestGameSpeed(const HostWindow& w) {
    return w.pause.slowestSpeed;
}
