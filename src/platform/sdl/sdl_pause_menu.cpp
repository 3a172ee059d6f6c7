// The pause menu in the SDL kit (platform/sdl/sdl_pause_menu.h).

#include "platform/sdl/sdl_pause_menu.h"

#include "platform/frame_loop.h"
#include "platform/sdl/sdl_kit_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The board's colours: its green, its wooden frame, chalk.
constexpr uint32_t kBoardGreen = 0xFF2C4A3Eu;
// The light wood covers all but the outer two pixels of the frame, which stay in the dark wood
// drawn first.
constexpr uint32_t kWoodLight = 0xFFA06C40u;
constexpr uint32_t kWoodDark = 0xFF8A5A33u;
// The chalk colours leave the top byte at zero because they go to RenderText as text colours. The
// colours given to FillBox are stored in the picture as they are, so those carry 0xFF there.
constexpr uint32_t kChalkWhite = 0xF0F0E4u;
constexpr uint32_t kChalkYellow = 0xFAE68Cu;
constexpr uint32_t kChalkFaint = 0xB4C8BCu;

constexpr int kLargeText = 22;
constexpr int kSmallText = 13;
constexpr int kPanelWidth = 500;
constexpr int kFrame = 8;

// The game's own face: it asks for it by this name and the kit finds it or one like it.
constexpr const char* kGameFace = "メイリオ";

// Multiplies before dividing: the other way round, integer division would turn a volume below
// kMaxVolume into 0. Full volume gives MIX_MAX_VOLUME exactly.
int MixerVolume(int volume) {
    return volume * MIX_MAX_VOLUME / kMaxVolume;
}

// Cuts the box to the screen on all four sides, so a frame that sticks out past an edge is drawn
// in part. DustBox and LightenBox do no such cutting.
void FillBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height, uint32_t color) {
    const int left = std::max(0, x);
    const int right = std::min(kScreenWidth, x + width);
    for (int row = std::max(0, y); row < std::min(kScreenHeight, y + height); ++row) {
        std::fill(pixels.begin() + row * kScreenWidth + left, pixels.begin() + row * kScreenWidth + right,
                  color);
    }
}

// The board's chalk dust: a faint fixed speckle over its green.
void DustBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
    // Writes without clipping, so the whole box must lie inside the picture.
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            // The hash depends on the pixel's place alone, so the dust lies in the same spots at
            // each redraw and doesn't flicker. About one pixel in 23 is picked.
            const uint32_t hash =
                (static_cast<uint32_t>(column) * 73856093u) ^ (static_cast<uint32_t>(row) * 19349663u);
            if (hash % 23 == 0) {
                // Raises red, green and blue by 8, 10 and 9 in one addition, which works while no
                // channel overflows into the next. On the board's green 2C4A3E becomes 345447.
                pixels[static_cast<size_t>(row) * kScreenWidth + column] += 0x00080A09u;
            }
        }
    }
}

// Lightens a box, as a band of rubbed chalk under the chosen line.
void LightenBox(std::vector<uint32_t>& pixels, int x, int y, int width, int height) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            uint32_t& p = pixels[static_cast<size_t>(row) * kScreenWidth + column];
            // Each channel stops at 255, or the excess would run into its neighbour when the three
            // are put together again. Plain board green 2C4A3E becomes 3E6050.
            const uint32_t r = std::min(255u, ((p >> 16) & 0xFF) + 18);
            const uint32_t g = std::min(255u, ((p >> 8) & 0xFF) + 22);
            const uint32_t b = std::min(255u, (p & 0xFF) + 18);
            p = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
}

// Opens the two fonts on the first draw and does nothing on later ones until EndPauseState resets
// the flag.
void OpenMenuFonts(PauseState& pause) {
    if (pause.fontsTried) {
        return;
    }
    // Set before the attempt, so a failure is reported once and not again at each redraw.
    pause.fontsTried = true;
    const FontFile file = FindFontFile(kGameFace);
    const int antialiased = 2;
    // The test stops at the first failure, so the small font isn't opened when the large one
    // fails. DrawText checks each font by itself and copes with either one lacking.
    if (!OpenTextFont(pause.large, file, kLargeText, antialiased, 0) ||
        !OpenTextFont(pause.small, file, kSmallText, antialiased, 0)) {
        std::fprintf(stderr, "porukaton: no font for the pause menu; it is drawn without text\n");
    }
}

// Draws the text with its top-left corner at (x, y), or its top-right corner
// there when `right`; returns its width.
int DrawText(std::vector<uint32_t>& pixels, const TextFont& font, const std::string& text, uint32_t color,
             int x, int y, bool right = false) {
    // A width of 0 lets the caller place the next text as if this one took no room.
    if (text.empty() || font.body == nullptr) {
        return 0;
    }
    const RasterPicture picture = RenderText(font, text.c_str(), color, 0);
    // The target points straight into the vector, which must not be resized before the blit is
    // done.
    const RasterTarget target{pixels.data(), kScreenWidth, kScreenHeight};
    BlitRaster(target, picture, right ? x - picture.width : x, y, true);
    return picture.width;
}

// Paints from back to front: dimmed game, wood, green, dust, then the text. ShowPauseMenu calls it
// when `drawn` is false.
void DrawMenu(PauseState& pause) {
    OpenMenuFonts(pause);
    // Starts over from the dimmed copy, so nothing of the previous menu shows through and the
    // lightened band doesn't build up.
    pause.picture = pause.dimmed;
    std::vector<uint32_t>& px = pause.picture;
    const MenuPicture menu = DescribePauseMenu(pause.menu, pause.settings);
    const int rows = static_cast<int>(menu.lines.size());
    // A menu longer than the main one gets closer rows to fit the screen.
    const int rowHeight = rows > kMainRows ? 33 : 42;
    // 64 pixels for the title and its chalk line, the rows, and 36 for the hint. Ten rows of 33
    // make 64 + 330 + 36 = 430.
    const int height = 64 + rows * rowHeight + 36;
    const int x = (kScreenWidth - kPanelWidth) / 2;
    const int y = (kScreenHeight - height) / 2;

    // Three nested fills make the frame: dark wood reaches 8 pixels beyond the panel, light wood
    // 6, and the green covers the middle. That leaves a dark edge of 2 pixels around a light band
    // of 6.
    FillBox(px, x - kFrame, y - kFrame, kPanelWidth + 2 * kFrame, height + 2 * kFrame, kWoodDark);
    FillBox(px, x - kFrame + 2, y - kFrame + 2, kPanelWidth + 2 * kFrame - 4, height + 2 * kFrame - 4,
            kWoodLight);
    FillBox(px, x, y, kPanelWidth, height, kBoardGreen);
    // The dust must come before the text, as its plain addition could overflow on bright chalk.
    DustBox(px, x, y, kPanelWidth, height);

    const int titleWidth = DrawText(px, pause.large, menu.titleJapanese, kChalkWhite, x + 24, y + 14);
    DrawText(px, pause.small, menu.titleEnglish, kChalkFaint, x + 24 + titleWidth + 12, y + 22);
    FillBox(px, x + 20, y + 50, kPanelWidth - 40, 2, 0xFFB4C0B8u);  // a chalk line

    int rowY = y + 62;
    for (const MenuLine& line : menu.lines) {
        const uint32_t color = line.selected ? kChalkYellow : kChalkWhite;
        if (line.selected) {
            // The band goes under the row before its text, which would otherwise be lightened too.
            LightenBox(px, x + 12, rowY - 2, kPanelWidth - 24, rowHeight - 4);
            DrawText(px, pause.large, "▶", color, x + 18, rowY + 2);
        }
        // The label's width decides where the English text starts, so the two don't overlap
        // however long the label is.
        const int labelWidth = DrawText(px, pause.large, line.japanese, color, x + 46, rowY + 2);
        DrawText(px, pause.small, line.english, line.selected ? kChalkYellow : kChalkFaint,
                 x + 46 + labelWidth + 10, rowY + 10);
        // size() counts bytes, not characters, so a Japanese value reaches the small font sooner
        // than a Latin one. The y offset uses the same test, to put small text level with the
        // English label.
        DrawText(px, line.value.size() > 12 ? pause.small : pause.large, line.value, color,
                 x + kPanelWidth - 26, rowY + (line.value.size() > 12 ? 10 : 2), true);
        rowY += rowHeight;
    }
    DrawText(px, pause.small, menu.hint, kChalkFaint, x + 24, y + height - 28);
    // Stays true until something the menu shows changes; until then the finished picture is shown
    // again as it is.
    pause.drawn = true;
}

// The largest window the screen holds.
int LargestScale(const SdlKitState& s) {
    SDL_Rect usable{};
    // SDL gives a negative index when it can't tell the display; the first display is used then,
    // as it is without a window.
    const int display = s.window != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(s.window)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        // With no usable size to go by, the present scale is the limit.
        return s.windowScale;
    }
    // Takes the smaller of the two whole-number fits, so both sides fit. The lower bound of 1
    // holds even on a screen smaller than the game's picture.
    return std::clamp(std::min(usable.w / kScreenWidth, usable.h / kScreenHeight), 1, kMaxWindowScale);
}

// `before` holds the settings from ahead of the change. The file is written from `saved`, not from
// `settings`, because `settings` also holds the command line's window choices for this run.
void SaveSettings(PauseState& pause, const GameSettings& before) {
    // Done ahead of the path check, so `saved` is kept up to date even when there is no file to
    // write.
    CarryChangedSettings(before, pause.settings, pause.saved);
    std::string error;
    if (pause.settingsPath.empty()) {
        return;
    }
    // A failed write is reported and the game goes on; the new settings still hold for this run.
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
    // A reference, since the fullscreen result is written back below.
    GameSettings& settings = s.pause.settings;
    if (settings.windowScale != s.windowScale) {
        s.windowScale = settings.windowScale;
        // In fullscreen the new scale is noted in the state but the window isn't resized.
        if (!s.fullscreen && s.window != nullptr) {
            SDL_SetWindowSize(s.window, kScreenWidth * s.windowScale, kScreenHeight * s.windowScale);
        }
    }
    if (settings.fullscreen != s.fullscreen) {
        SetFullscreen(s, settings.fullscreen);
        // Reads back what the window really did. If the switch failed, the menu and the file then
        // keep the true state instead of the wish.
        settings.fullscreen = s.fullscreen;
    }
}

void ClosePause(SdlKitState& s) {
    PauseState& pause = s.pause;
    PauseSounds(s.sound, false);
    // The presses the menu took are the menu's, not taps for the game; whatever
    // is still down waits to be released.
    ClearLatch(s.latch);
    char pressed[256];
    ReadKeyboard(pressed);
    char now[256];
    // Uses the bindings as the menu left them, the same ones ReadGameKeys will use on the next
    // pass, so both sides of the comparison are in the game's own keys.
    MapGameKeys(pause.settings.bindings, pressed, now);
    const int nowPad = MapGamePad(pause.settings.bindings, ReadPadBits(s.pad));
    // seenKeys and seenPad hold what the game last read before the pause. A key it already knew to
    // be down is thus told apart from one first pressed in the menu.
    HoldBackNewPresses(pause.gate, pause.seenKeys, pause.seenPad, now, nowPad);
    pause.dimmed.clear();
    pause.picture.clear();
    pause.drawn = false;
}

// Carries out what a press in the menu asked for; several flags may be set at once. The window
// goes before the save because ApplyWindow can correct the fullscreen setting, and closing goes
// last so that it sees the final settings.
void Apply(SdlKitState& s, const GameSettings& before, const MenuResult& result) {
    s.pause.drawn = false;
    if (result.soundChanged) {
        ApplySound(s);
    }
    if (result.windowChanged) {
        ApplyWindow(s);
    }
    if (result.settingsChanged) {
        SaveSettings(s.pause, before);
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
    // The caller ignores a button without a bit but still keeps it from the game.
    default: return -1;
    }
}

// The left stick's direction bits.
int StickBits(SDL_GameController* pad) {
    if (pad == nullptr) {
        return 0;
    }
    const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    int bits = 0;
    // SDL's y axis grows downwards, so a positive y is down. A stick pushed diagonally past the
    // dead zone on both axes sets two bits.
    bits |= y > kStickDeadZone ? 1 << kPadDownBit : 0;
    bits |= x < -kStickDeadZone ? 1 << kPadLeftBit : 0;
    bits |= x > kStickDeadZone ? 1 << kPadRightBit : 0;
    bits |= y < -kStickDeadZone ? 1 << kPadUpBit : 0;
    return bits;
}

void PressPad(SdlKitState& s, int bit) {
    // A copy, taken first because the press changes the settings in place; SaveSettings needs the
    // old values to find what changed.
    const GameSettings before = s.pause.settings;
    Apply(s, before, PressPadInMenu(s.pause.menu, s.pause.settings, bit, LargestScale(s)));
}

bool TakeKey(SdlKitState& s, const SDL_KeyboardEvent& key) {
    // Alt+Enter, Alt+F4 and F11 stay the window's.
    if ((key.keysym.mod & KMOD_ALT) != 0 || key.keysym.scancode == SDL_SCANCODE_F11) {
        // False hands the event back to the caller as one for the window.
        return false;
    }
    const int code = KeyCodeOfScancode(key.keysym.scancode);
    if (code == 0) {
        // A key without a code can't do anything in the menu, but it is still taken.
        return true;
    }
    if (key.repeat != 0) {
        // A held direction repeats; nothing else does.
        const MenuInput input = MenuInputOfKey(s.pause.settings.bindings, code);
        const bool direction = input == MenuInput::Up || input == MenuInput::Down ||
                               input == MenuInput::Left || input == MenuInput::Right;
        // While the menu waits for a key to bind, a repeat must not count as the player's choice,
        // not even a direction's.
        if (!direction || s.pause.menu.capturing) {
            return true;
        }
    }
    const GameSettings before = s.pause.settings;
    Apply(s, before, PressKeyInMenu(s.pause.menu, s.pause.settings, code, LargestScale(s)));
    return true;
}

}  // namespace

// Takes the window's state into the settings, so ApplyWindow finds no difference until the player
// makes one. `saved` is left alone, which keeps this run's window out of the file.
void StartPauseState(SdlKitState& s) {
    s.pause.settings.windowScale = s.windowScale;
    s.pause.settings.fullscreen = s.fullscreen;
    s.pause.menu = PauseMenu{};
    s.pause.gate = HeldInputGate{};
    ApplySound(s);
}

void EndPauseState(SdlKitState& s) {
    s.pause.menu = PauseMenu{};
    s.pause.dimmed.clear();
    s.pause.picture.clear();
    CloseTextFont(s.pause.large);
    CloseTextFont(s.pause.small);
    // Lets a later start try the fonts again, now that both are closed.
    s.pause.fontsTried = false;
}

void OpenPause(SdlKitState& s) {
    PauseState& pause = s.pause;
    // Opening twice would take a new stick state and picture in the middle of a menu, and before
    // the kit is ready there is no game to hold.
    if (pause.menu.open || !s.ready) {
        return;
    }
    OpenPauseMenu(pause.menu);
    PauseSounds(s.sound, true);
    // Notes where the stick is now, so a direction already held when the menu opens isn't taken as
    // a press.
    pause.stick = StickBits(s.pad.controller);
    // The last game picture at 40 %.
    pause.dimmed = s.frame;
    for (uint32_t& p : pause.dimmed) {
        // Multiplying first keeps the precision: 255 becomes 510 / 5 = 102.
        const uint32_t r = ((p >> 16) & 0xFF) * 2 / 5;
        const uint32_t g = ((p >> 8) & 0xFF) * 2 / 5;
        const uint32_t b = (p & 0xFF) * 2 / 5;
        p = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    pause.drawn = false;
}

// True means the event is used up, even when it did nothing, so presses don't leak to the game
// behind the menu.
bool PauseMenuTakes(SdlKitState& s, const SDL_Event& e) {
    if (!s.pause.menu.open) {
        return false;
    }
    switch (e.type) {
    case SDL_KEYDOWN: return TakeKey(s, e.key);
    case SDL_KEYUP: return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        const int bit = PadBitOfButton(e.cbutton.button);
        // Buttons of other controllers are dropped without effect.
        if (e.cbutton.which == s.pad.id && bit >= 0) {
            PressPad(s, bit);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != s.pad.id) {
            return true;
        }
        const int bits = StickBits(s.pad.controller);
        // Keeps the directions that are new since the last event. A stick held right and then
        // moved to down-right gives one press, down; holding it still gives none.
        const int pushed = bits & ~s.pause.stick;
        s.pause.stick = bits;
        for (int bit : {kPadUpBit, kPadDownBit, kPadLeftBit, kPadRightBit}) {
            // The first of two presses may close the menu, so `open` is checked again before the
            // second.
            if ((pushed & (1 << bit)) != 0 && s.pause.menu.open) {
                PressPad(s, bit);
            }
        }
        return true;
    }
    // Events such as quitting or window changes go on to their usual handling while the menu is
    // open.
    default: return false;
    }
}

void ShowPauseMenu(SdlKitState& s) {
    // The sizes differ when there is no dimmed picture for the present frame, and then there is
    // nothing to draw the menu over.
    if (!s.pause.menu.open || s.pause.dimmed.size() != s.frame.size() || s.frame.empty()) {
        return;
    }
    // Redraws after a change but presents on each call.
    if (!s.pause.drawn) {
        DrawMenu(s.pause);
    }
    PresentPicture(s, s.pause.picture.data());
}

void NoteFullscreenChosen(SdlKitState& s) {
    // The opposite way from ApplyWindow: here the window has changed and the settings follow. When
    // they agree, nothing is written.
    if (s.pause.settings.fullscreen == s.fullscreen) {
        return;
    }
    const GameSettings before = s.pause.settings;
    s.pause.settings.fullscreen = s.fullscreen;
    s.pause.drawn = false;
    SaveSettings(s.pause, before);
}

// Turns the pressed keys into the game's keys, then lets the gate take out those held back from
// the menu.
void ReadGameKeys(SdlKitState& s, const char pressed[256], char keys[256]) {
    MapGameKeys(s.pause.settings.bindings, pressed, keys);
    PassHeldKeys(s.pause.gate, keys);
    // Remembers the keys after the gate, as the game sees them, for ClosePause to compare. The
    // size is written out because `keys` is a pointer here, and sizeof would give the pointer's
    // size.
    std::memcpy(s.pause.seenKeys, keys, 256);
}

// Does for the joypad what ReadGameKeys does for the keys, in the same order: bindings, gate, then
// the note for ClosePause.
int ReadGamePad(SdlKitState& s, int pressed) {
    const int bits = PassHeldPad(s.pause.gate, MapGamePad(s.pause.settings.bindings, pressed));
    s.pause.seenPad = bits;
    return bits;
}
