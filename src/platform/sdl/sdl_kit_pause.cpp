// The pause menu in the SDL kit: opened by Escape, the joypad's Start or the window
// losing the focus, it holds the game between two passes (inside ProcessMessages),
// pauses the sounds, and shows the menu (shell/pause_menu.h) over the last game
// picture (sdl_pause_picture.h); the touch controls work it too
// (shell/touch_controls.h). It also applies the player's settings: the volumes,
// the window, the keys and joypad buttons behind the game's own, and the assists
// (the game's speed through the pace, toggled fire on the shot as the game reads it,
// high contrast in the pictures drawn).

#include "platform/frame_loop.h"
#include "platform/sdl/sdl_kit_state.h"
#include "platform/sdl/sdl_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

int MixerVolume(int volume) {
    return volume * MIX_MAX_VOLUME / kMaxVolume;
}

// The largest window the screen holds.
int LargestScale(const SdlKitState& s) {
    SDL_Rect usable{};
    const int display = s.window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(s.window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        return s.windowScale;
    }
    return std::clamp(std::min(usable.w / kScreenWidth, usable.h / kScreenHeight), 1, kMaxWindowScale);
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

void ApplySound(SdlKitState& s) {
    SetSoundVolumes(s.sound, MixerVolume(s.pause.settings.musicVolume),
                    MixerVolume(s.pause.settings.effectsVolume));
}

void ApplyWindow(SdlKitState& s) {
    if (kInBrowser) {
        return;  // the page sizes the picture and goes fullscreen itself
    }
    GameSettings& settings = s.pause.settings;
    if (settings.windowScale != s.windowScale) {
        s.windowScale = settings.windowScale;
        if (!s.fullscreen && s.window != nullptr) {
            SDL_SetWindowSize(s.window, kScreenWidth * s.windowScale, kScreenHeight * s.windowScale);
        }
    }
    if (settings.fullscreen != s.fullscreen) {
        SetFullscreen(s, settings.fullscreen);
        settings.fullscreen = s.fullscreen;
    }
}

// A new speed paces by the timer, or by the retrace again at full speed.
void ApplyAssists(SdlKitState& s) {
    s.pause.slowestSpeed = std::min(s.pause.slowestSpeed, s.pause.settings.gameSpeed);
    ChooseRetrace(s);
    RestartPace(s);
}

void ClosePause(SdlKitState& s) {
    PauseState& pause = s.pause;
    PauseSounds(s.sound, false);
    // The presses the menu took are the menu's, not taps for the game; whatever
    // is still down waits to be released.
    ClearLatch(s.latch);
    s.touch.latched = 0;
    char pressed[256];
    ReadKeyboard(pressed);
    char now[256];
    MapGameKeys(pause.settings.bindings, pressed, now);
    PressTouchKeys(HeldTouchButtons(s.touch), now);
    const int nowPad = MapGamePad(pause.settings.bindings, ReadPadBits(s.pad));
    HoldBackNewPresses(pause.gate, pause.seenKeys, pause.seenPad, now, nowPad);
    ClearPausePicture(pause.shown);
}

// Tells the page whether the menu is open and how many rows its page has (the page's
// checks tap them).
void PublishMenu(const PauseMenu& menu) {
    PublishToHost("menuRows",
                  menu.open ? static_cast<int>(DescribePauseMenu(menu, GameSettings{}).lines.size()) : 0);
}

void Apply(SdlKitState& s, const GameSettings& before, const MenuResult& result) {
    s.pause.shown.drawn = false;
    PublishMenu(s.pause.menu);
    if (result.soundChanged) {
        ApplySound(s);
    }
    if (result.windowChanged) {
        ApplyWindow(s);
    }
    if (result.assistsChanged) {
        ApplyAssists(s);
    }
    if (result.settingsChanged) {
        SaveSettings(s.pause, before);
    }
    if (result.listWanted) {
        ListRunsPage(s.pause.runs, s.pause.menu);
    }
    // In a browser the page runs one run: a kept replay is not played from the menu there.
    const std::string chosen = ChosenRunPath(s.pause.runs, result.chosenReplay);
    if (!kInBrowser && !chosen.empty()) {
        // The run ends as by the window's closing; the entry point plays the replay, or
        // starts a new game racing it.
        s.pause.chosenReplay = chosen;
        s.pause.raceChosen = result.race;
        s.closed = true;
    }
    // Restart ends the run; the entry point starts the new game (in a browser the page
    // starts again, once the run is stored).
    if (result.restart) {
        s.pause.restartChosen = true;
        s.closed = true;
    }
    if (result.quit) {
        s.closed = true;
    }
    if (result.closed) {
        ClosePause(s);
    }
}

// The joypad state bit of a controller button, -1 for none.
int PadBitOfButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDownBit;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeftBit;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRightBit;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUpBit;
    case SDL_CONTROLLER_BUTTON_A: return kPadSouth;
    case SDL_CONTROLLER_BUTTON_B: return kPadEast;
    case SDL_CONTROLLER_BUTTON_X: return kPadWest;
    case SDL_CONTROLLER_BUTTON_Y: return kPadNorth;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    case SDL_CONTROLLER_BUTTON_START: return kPadStart;
    default: return -1;
    }
}

// The left stick's direction bits.
int LeftStickBits(SDL_GameController* pad) {
    if (pad == nullptr) {
        return 0;
    }
    return StickBits(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                     SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
}

void PressPad(SdlKitState& s, int bit) {
    const GameSettings before = s.pause.settings;
    Apply(s, before, PressPadInMenu(s.pause.menu, s.pause.settings, bit, LargestScale(s)));
}

bool TakeKey(SdlKitState& s, const SDL_KeyboardEvent& key) {
    // Alt+Enter, Alt+F4 and F11 stay the window's.
    if ((key.keysym.mod & KMOD_ALT) != 0 || key.keysym.scancode == SDL_SCANCODE_F11) {
        return false;
    }
    const int code = KeyCodeOfScancode(key.keysym.scancode);
    if (code == 0) {
        return true;
    }
    if (key.repeat != 0) {
        // A held direction repeats; nothing else does.
        const MenuInput input = MenuInputOfKey(s.pause.settings.bindings, code);
        const bool direction = input == MenuInput::Up || input == MenuInput::Down ||
                               input == MenuInput::Left || input == MenuInput::Right;
        if (!direction || s.pause.menu.capturing) {
            return true;
        }
    }
    const GameSettings before = s.pause.settings;
    Apply(s, before, PressKeyInMenu(s.pause.menu, s.pause.settings, code, LargestScale(s)));
    return true;
}

}  // namespace

void StartPauseState(SdlKitState& s) {
    s.pause.settings.windowScale = s.windowScale;
    s.pause.settings.fullscreen = s.fullscreen;
    s.pause.menu = PauseMenu{};
    s.pause.gate = HeldInputGate{};
    s.pause.slowestSpeed = s.pause.settings.gameSpeed;
    ApplySound(s);
}

void EndPauseState(SdlKitState& s) {
    s.pause.menu = PauseMenu{};
    ClosePausePicture(s.pause.shown);
}

void OpenPause(SdlKitState& s) {
    PauseState& pause = s.pause;
    if (pause.menu.open || !s.ready) {
        return;
    }
    OpenPauseMenu(pause.menu);
    PublishMenu(pause.menu);
    PauseSounds(s.sound, true);
    pause.stick = LeftStickBits(s.pad.controller);
    DimPausePicture(pause.shown, s.frame);
}

void PlayDroppedReplay(SdlKitState& s, const char* path) {
    if (kInBrowser) {
        return;  // the page runs one run and reads dropped files itself (web/share.js)
    }
    std::string error;
    if (!ReadsAsReplay(path, error)) {
        const std::string message = "The dropped file is not a replay the game can play: " + error;
        std::fprintf(stderr, "porukaton: %s\n", message.c_str());
        ShowPlayerMessage(message, s.window);
        RestartPace(s);  // the box held the game
        return;
    }
    // The run ends as by the window's closing; the entry point plays the replay.
    s.pause.chosenReplay = path;
    s.closed = true;
}

bool PauseMenuTakes(SdlKitState& s, const SDL_Event& e) {
    if (!s.pause.menu.open) {
        return false;
    }
    switch (e.type) {
    case SDL_KEYDOWN: return TakeKey(s, e.key);
    case SDL_KEYUP: return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        const int bit = PadBitOfButton(e.cbutton.button);
        if (e.cbutton.which == s.pad.id && bit >= 0) {
            PressPad(s, bit);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != s.pad.id) {
            return true;
        }
        const int bits = LeftStickBits(s.pad.controller);
        const int pushed = bits & ~s.pause.stick;
        s.pause.stick = bits;
        for (int bit : {kPadUpBit, kPadDownBit, kPadLeftBit, kPadRightBit}) {
            if ((pushed & (1 << bit)) != 0 && s.pause.menu.open) {
                PressPad(s, bit);
            }
        }
        return true;
    }
    default: return false;
    }
}

void ShowPauseMenu(SdlKitState& s) {
    PausePicture& shown = s.pause.shown;
    if (!s.pause.menu.open || shown.dimmed.size() != s.frame.size() || s.frame.empty()) {
        return;
    }
    if (!shown.drawn) {
        DrawPausePicture(shown, s.pause.menu, s.pause.settings, s.pause.runs);
    }
    PresentPicture(s, shown.picture.data());
}

void PressTouchInMenu(SdlKitState& s, int buttons) {
    for (int bit = 1; bit <= kTouchPause && s.pause.menu.open; bit <<= 1) {
        if ((buttons & bit) != 0) {
            const GameSettings before = s.pause.settings;
            Apply(s, before,
                  StepPauseMenu(s.pause.menu, s.pause.settings, MenuInputOfTouch(bit), LargestScale(s)));
        }
    }
}

void TapMenu(SdlKitState& s, float x, float y) {
    if (!s.pause.menu.open) {
        return;
    }
    const GameSettings before = s.pause.settings;
    Apply(s, before, TapPauseMenu(s.pause.menu, s.pause.settings, x, y, LargestScale(s)));
}

void NoteFullscreenChosen(SdlKitState& s) {
    if (s.pause.settings.fullscreen == s.fullscreen) {
        return;
    }
    const GameSettings before = s.pause.settings;
    s.pause.settings.fullscreen = s.fullscreen;
    s.pause.shown.drawn = false;
    SaveSettings(s.pause, before);
}

// The held-back presses are the buttons' own; toggled fire turns what is left
// of the shot button (a key's or a touch control's; the pad's below) into the
// shot the game sees.
void ReadGameKeys(SdlKitState& s, const char pressed[256], int touchButtons, char keys[256]) {
    PauseState& pause = s.pause;
    MapGameKeys(pause.settings.bindings, pressed, keys);
    PressTouchKeys(touchButtons, keys);
    PassHeldKeys(pause.gate, keys);
    std::memcpy(pause.seenKeys, keys, 256);
    const int shot = GameKeyOf(Action::Shot);
    keys[shot] = ShotSeen(pause.keyShot, pause.settings.toggledFire, keys[shot] != 0) ? 1 : 0;
}

int ReadGamePad(SdlKitState& s, int pressed) {
    PauseState& pause = s.pause;
    int bits = PassHeldPad(pause.gate, MapGamePad(pause.settings.bindings, pressed));
    pause.seenPad = bits;
    const int shot = kPadButton1;  // the game's own shot bit (MapGamePad)
    const bool firing = ShotSeen(pause.padShot, pause.settings.toggledFire, (bits & shot) != 0);
    bits = firing ? bits | shot : bits & ~shot;
    return bits;
}

int SdlKit::GameSpeed() const {
    return state->pause.settings.gameSpeed;
}

int SdlKit::SlowestGameSpeed() const {
    return state->pause.slowestSpeed;
}
