// The pause menu in the host (host/host_pause.h): its state between the kit's events,
// the player's settings applied to the kit as they change, and written.

#include "host/host_pause.h"

#include "host/host_board.h"
#include "host/host_window.h"
#include "platform/frame_loop.h"
#include "platform/key_codes.h"
#include "platform/kit.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"
#include "shell/replay_store.h"
#include "shell/touch_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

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
// checks tap them) and its English title; drawn as the touch menu, where its rows and buttons lie (picture
// pixels), the page shown and the rows' English names.
// In a browser the page runs one run: a kept run chosen on the Replays page is read and
// handed to the page as its share link, which the page opens (in the theatre, or raced)
// once this run has ended and is stored, as it does an entry of the board.
void PlayKeptRunOnPage(HostWindow& w, const std::string& path, bool race) {
    Replay replay;
    std::string error;
    if (!LoadReplayFile(path, replay, error)) {
        std::fprintf(stderr, "porukaton: %s\n", error.c_str());
        return;
    }
    PlayBoardEntry(w, ChosenEntry{"", ReplayToLink(replay), race});
}

void PublishMenu(const HostWindow& w) {
    const PauseMenu& menu = w.pause.menu;
    const MenuPicture picture = DescribePauseMenu(menu, w.pause.settings);
    PublishToHost("menuRows", menu.open ? static_cast<int>(picture.lines.size()) : 0);
    PublishTextToHost("menuTitle", menu.open ? picture.titleEnglish : "");
    const bool touch = DrawnAsTouchMenu(menu);
    PublishToHost("menuTouch", touch ? 1 : 0);
    if (!touch) {
        return;
    }
    const TouchMenuView view = ViewTouchMenu(menu, w.pause.settings, PageScale(w));
    const TouchMenuMeasures& m = view.measures;
    PublishToHost("menuPage", view.page);
    PublishToHost("menuPages", m.pages);
    PublishToHost("menuRowsPerPage", m.rowsPerPage);
    PublishToHost("menuFirstRowY", m.firstRowY);
    PublishToHost("menuRowHeight", m.rowHeight);
    PublishToHost("menuPagerY", m.pagerY);
    PublishToHost("menuPanelX", m.panelX);
    PublishToHost("menuPanelWidth", m.panelWidth);
    PublishToHost("menuMinusX", m.minusX);
    PublishToHost("menuPlusX", m.plusX);
    PublishToHost("menuButtonWidth", m.buttonWidth);
    std::string names;
    for (const MenuLine& line : picture.lines) {
        names += (names.empty() ? "" : "|") + line.english;
    }
    PublishTextToHost("menuNames", names);
}

void Apply(HostWindow& w, const GameSettings& before, const MenuResult& result) {
    PauseState& pause = w.pause;
    pause.shown.drawn = false;
    PublishMenu(w);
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
    if (result.boardOpened) {
        if (w.board != nullptr) {
            OpenHostBoardPage(*w.board, pause.menu.place.touch);
        } else {
            ReturnToMainPage(pause.menu);
        }
    }
    const std::string chosen = ChosenRunPath(pause.runs, result.chosenReplay);
    if (kInBrowser && !chosen.empty()) {
        PlayKeptRunOnPage(w, chosen, result.race);
    } else if (!chosen.empty()) {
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

bool OnBoardPage(const HostWindow& w) {
    return w.pause.menu.open && w.pause.menu.page == MenuPage::Board && w.board != nullptr;
}

// One input on the board's page: its Back returns to the first page, Pause (with the
// on-screen keyboard closed) closes the menu.
void StepBoard(HostWindow& w, MenuInput input) {
    if (input == MenuInput::None) {
        return;
    }
    if (input == MenuInput::Pause && !w.board->page.keyboard.open) {
        const GameSettings before = w.pause.settings;
        Apply(w, before, StepPauseMenu(w.pause.menu, w.pause.settings, input, LargestScale(w)));
        return;
    }
    if (StepHostBoardPage(*w.board, input, BoardClock())) {
        ReturnToMainPage(w.pause.menu);
    }
    w.pause.shown.drawn = false;
}

// A key on the board's page while its on-screen keyboard is open: the text keys type
// (TextTyped), the arrows move over the keys, Return sends the name, Backspace deletes,
// Escape closes the keyboard.
void TypeBoardKey(HostWindow& w, int key) {
    switch (key) {
    case kKeyReturn:
    case kKeyNumpadEnter: TouchHostBoardKey(*w.board, kNameKeySpecialRow, kNameKeyDone); break;
    case kKeyBack: TouchHostBoardKey(*w.board, kNameKeySpecialRow, kNameKeyDelete); break;
    case kKeyEscape: StepBoard(w, MenuInput::Pause); break;
    case kKeyUp: StepBoard(w, MenuInput::Up); break;
    case kKeyDown: StepBoard(w, MenuInput::Down); break;
    case kKeyLeft: StepBoard(w, MenuInput::Left); break;
    case kKeyRight: StepBoard(w, MenuInput::Right); break;
    default: break;
    }
    w.pause.shown.drawn = false;
}

void PressPad(HostWindow& w, int bit) {
    if (OnBoardPage(w)) {
        StepBoard(w, MenuInputOfPad(w.pause.settings.bindings, bit));
        return;
    }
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
    if (OnBoardPage(w)) {
        if (w.board->page.keyboard.open) {
            TypeBoardKey(w, key.key);
        } else {
            StepBoard(w, MenuInputOfKey(w.pause.settings.bindings, key.key));
        }
        return true;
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
    case DeviceEventType::TextTyped:
        if (OnBoardPage(w)) {
            TypeOnHostBoardPage(*w.board, e.text);
            w.pause.shown.drawn = false;
        }
        return true;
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
    pause.menu.place = PlaceOfMenu(w);
    OpenPauseMenu(pause.menu);
    PublishMenu(w);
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
    // The touch controls shown or hidden, or the page's scale changed (the phone turned):
    // the menu is drawn again for the place it is in now.
    const MenuPlace place = PlaceOfMenu(w);
    PauseMenu& menu = w.pause.menu;
    if (place.touch != menu.place.touch || (menu.place.touch && shown.drawnScale != PageScale(w))) {
        menu.place.touch = place.touch;
        shown.drawn = false;
        PublishMenu(w);
    }
    if (!shown.drawn) {
        DrawPausePicture(shown, w.kit, menu, w.pause.settings, w.pause.runs, w.board, PageScale(w));
    }
    w.kit.ShowPicture(shown.picture.data());
}

void PressTouchInMenu(HostWindow& w, int buttons) {
    for (int bit = 1; bit <= kTouchPause && w.pause.menu.open; bit <<= 1) {
        if ((buttons & bit) != 0 && OnBoardPage(w)) {
            StepBoard(w, MenuInputOfTouch(bit));
        } else if ((buttons & bit) != 0) {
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
    if (OnBoardPage(w)) {
        if (TapHostBoardPage(*w.board, x, y, BoardClock())) {
            ReturnToMainPage(w.pause.menu);
        }
        w.pause.shown.drawn = false;
        return;
    }
    const GameSettings before = w.pause.settings;
    Apply(w, before,
          DrawnAsTouchMenu(w.pause.menu)
              ? TapTouchMenu(w.pause.menu, w.pause.settings, PageScale(w), x, y, LargestScale(w))
              : TapPauseMenu(w.pause.menu, w.pause.settings, x, y, LargestScale(w)));
}

void RefreshBoardPage(HostWindow& w) {
    if (OnBoardPage(w)) {
        w.pause.shown.drawn = false;  // drawn again as the board's answers come
    }
}

void PlayBoardEntry(HostWindow& w, const ChosenEntry& entry) {
    if (kInBrowser) {
        PublishTextToHost("boardLink", entry.link);
        PublishToHost("boardRace", entry.race ? 1 : 0);
    }
    if (w.pause.menu.open) {
        w.pause.menu = PauseMenu{};
        PublishMenu(w);
        ClosePause(w);
    }
    // The run ends as by the window's closing; the entry point (or the page) plays the
    // replay, or starts a new game racing it.
    w.pause.chosenReplay = entry.file;
    w.pause.raceChosen = entry.race && !entry.file.empty();
    w.kit.RequestClose();
}

MenuPlace PlaceOfMenu(const HostWindow& w) {
    MenuPlace place;
    place.touch = w.touch.layout.shot.width > 0;
    place.web = kInBrowser;
    place.yearKept = w.pause.yearKept;
    return place;
}

double PageScale(const HostWindow& w) {
    const float width = w.touch.layout.picture.width;
    return width > 0 ? width / kScreenWidth : 1.0;
}

int GameSpeed(const HostWindow& w) {
    return w.pause.settings.gameSpeed;
}

int SlowestGameSpeed(const HostWindow& w) {
    return w.pause.slowestSpeed;
}
