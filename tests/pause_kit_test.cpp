// The pause menu in the host's window over the real kit under SDL's dummy drivers,
// the game's start with a settings file it cannot use, and the assists as the host
// applies them.

#include "host/host_window.h"
#include "platform/key_codes.h"
#include "platform/pad_bits.h"
#include "platform/sdl/sdl_kit.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "shell/pause_menu_layout.h"
#include "shell/touch_menu.h"

#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "desktop_loop.h"
#include "test_files.h"

namespace {

SDL_Event KeyDown(SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    return e;
}

TEST(PauseKit, EscapeHoldsTheGameUntilTheMenuClosesAndAChangeIsWritten) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AssetFolder folder{false};
    HostWindowOptions options;
    options.kit.paced = false;
    options.settingsPath = folder.Path() + "/config/settings.ini";
    HostWindow window{options};
    SdlKit& kit = window.kit;
    ASSERT_EQ(kit.InitKit(), 0);
    ASSERT_EQ(kit.SetDrawTarget(kDrawTargetBackBuffer), 0);
    ASSERT_EQ(kit.ProcessMessages(), 0);
    EXPECT_FALSE(std::filesystem::exists(options.settingsPath)) << "written without a change";

    SDL_Event escape = KeyDown(SDL_SCANCODE_ESCAPE);
    SDL_PushEvent(&escape);
    std::atomic<bool> closing{false};
    std::thread player([&closing] {
        // Down past Restart to the music, one step quieter, then Escape again.
        for (SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            SDL_Event e = KeyDown(key);
            SDL_PushEvent(&e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        closing = true;
        SDL_Event e = KeyDown(SDL_SCANCODE_ESCAPE);
        SDL_PushEvent(&e);
    });
    EXPECT_EQ(PassOfDesktopLoop(window), 0);
    EXPECT_TRUE(closing.load()) << "the game went on with the menu open";
    player.join();

    GameSettings saved;
    std::string error;
    ASSERT_EQ(LoadSettingsFile(options.settingsPath, saved, error), SettingsLoad::Read) << error;
    EXPECT_EQ(saved.musicVolume, 9);
    EXPECT_EQ(saved.effectsVolume, 10);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME * 9 / 10) << "the music's volume is not the setting's";
    EXPECT_EQ(kit.ReadPixel(320, 240), 0u) << "the menu was drawn into the game's own picture";

    // "Quit" (Up from "Resume") asks; a second Return closes the window.
    SDL_PushEvent(&escape);
    SDL_Event up = KeyDown(SDL_SCANCODE_UP);
    SDL_PushEvent(&up);
    SDL_Event enter = KeyDown(SDL_SCANCODE_RETURN);
    SDL_PushEvent(&enter);
    SDL_PushEvent(&enter);
    EXPECT_NE(PassOfDesktopLoop(window), 0);
    kit.EndKit();
}

// The game started with a settings file it cannot use says so once, plays with
// the defaults and leaves the file alone; --no-settings reads and writes nothing.
TEST(PauseKit, TheGameRefusesADamagedSettingsFileOnceAndKeepsIt) {
    AssetFolder folder;
    Replay replay;
    replay.seed = 1;
    AppendReplayFrame(replay, ReplayFrame{});
    AppendReplayFrame(replay, ReplayFrame{});
    std::ofstream(folder.Path() + "/two.replay", std::ios::binary) << WriteReplay(replay);
    const std::string settings = folder.Path() + "/config/porukaton/settings.ini";
    std::filesystem::create_directories(folder.Path() + "/config/porukaton");
    const std::string damaged = "[porukaton]\nversion = 1\nmusic_volume = loud\n";
    std::ofstream(settings, std::ios::binary) << damaged;
    const std::string run =
        "cd '" + folder.Path() + "' && XDG_CONFIG_HOME='" + folder.Path() +
        "/config' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 '" PORUKATON_GAME_PATH
        "' --replay two.replay";

    const CommandOutcome refused = RunCaptured(run, folder.Path());
    EXPECT_EQ(refused.code, 0) << refused.err;
    const std::string line =
        "porukaton: the settings file '" + settings +
        "' is damaged (line 3: bad value 'loud' for music_volume); the default settings are "
        "used\n";
    EXPECT_NE(refused.err.find(line), std::string::npos) << refused.err;
    EXPECT_EQ(refused.err.find("settings", refused.err.find(line) + line.size()), std::string::npos)
        << "more than one line about the settings: " << refused.err;
    EXPECT_EQ(ReadFile(settings), damaged);

    std::filesystem::remove_all(folder.Path() + "/config");
    const CommandOutcome plain = RunCaptured(run + " --no-settings", folder.Path());
    EXPECT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err.find("settings"), std::string::npos) << plain.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/config")) << "--no-settings wrote something";
}

// Toggled fire through the kit's input path: taps of Z, queued as SDL queues
// them, and of the pad's A, read as the game reads them; the shot the game sees
// is what a player holding the button between the taps would give.
TEST(PauseKit, ToggledFireHoldsTheShotFromOneTapToTheNext) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostWindowOptions options;
    options.kit.paced = false;
    options.settings.toggledFire = true;
    HostWindow window{options};
    SdlKit& kit = window.kit;
    ASSERT_EQ(kit.InitKit(), 0);
    const auto tapZ = [] {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = SDL_SCANCODE_Z;
            SDL_PushEvent(&e);
        }
    };
    // Eight reads: the taps before reads 1 and 5; the game sees Z from 1 to 4.
    std::string seen;
    for (int read = 0; read < 8; ++read) {
        if (read == 1 || read == 5) {
            tapZ();
        }
        ASSERT_EQ(kit.ProcessMessages(), 0);
        char keys[256] = {};
        ASSERT_EQ(kit.ReadAllKeys(keys), 0);
        seen += keys[kKeyZ] != 0 ? '#' : '.';
    }
    EXPECT_EQ(seen, ".####...");

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    kit.ProcessMessages();
    const auto tapA = [joystick] {
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    };
    seen.clear();
    for (int read = 0; read < 8; ++read) {
        if (read == 2 || read == 6) {
            tapA();
        }
        kit.ProcessMessages();
        seen += (kit.ReadPadButtons(kInputPad1) & (1 << kPadSouth)) != 0 ? '#' : '.';
    }
    EXPECT_EQ(seen, "..####..");

    // The page's touch control for the shot, tapped before reads 1 and 4.
    TouchLayout layout;
    layout.shot = TouchBox{260, 330, 80, 80};
    window.touch.layout = layout;
    seen.clear();
    for (int read = 0; read < 6; ++read) {
        if (read == 1 || read == 4) {
            TouchChanged(window, TouchPhase::Start, 7, 300, 370);
            TouchChanged(window, TouchPhase::End, 7, 300, 370);
        }
        kit.ProcessMessages();
        char keys[256] = {};
        kit.ReadAllKeys(keys);
        seen += keys[kKeyZ] != 0 ? '#' : '.';
    }
    EXPECT_EQ(seen, ".###..");
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    kit.EndKit();
}

// The game's speed in the kit: below full speed it paces by its timer (the
// frames further apart), not by the display's retrace; the slowest speed of the
// run is kept for the records. (The passes a second are measured in the real
// game by scripts/check-assists.sh.)
TEST(PauseKit, ASlowerGameSpeedPacesByTheTimer) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const int speed : {100, 50}) {
        HostWindowOptions options;
        options.kit.simulatedRetrace = true;
        options.settings.gameSpeed = speed;
        HostWindow window{options};
        SdlKit& kit = window.kit;
        ASSERT_EQ(kit.InitKit(), 0);
        EXPECT_EQ(GameSpeed(window), speed);
        EXPECT_EQ(SlowestGameSpeed(window), speed);
        EXPECT_EQ(kit.PacedByRetrace(), speed == 100) << speed << " %";
        kit.EndKit();
    }
}

// The page's touch controls in the real kit: held buttons read as the game's own
// keys, a quick tap reads once, the pause button opens the menu and taps work it.
TEST(PauseKit, TouchPressesTheGamesKeysAndWorksTheMenu) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AssetFolder folder{false};
    HostWindowOptions options;
    options.kit.paced = false;
    options.settingsPath = folder.Path() + "/config/settings.ini";
    HostWindow window{options};
    SdlKit& kit = window.kit;
    ASSERT_EQ(kit.InitKit(), 0);
    TouchLayout layout;
    layout.stick = TouchBox{0, 300, 160, 160};
    layout.shot = TouchBox{260, 330, 80, 80};
    layout.cancel = TouchBox{200, 420, 56, 56};
    layout.pause = TouchBox{300, 250, 48, 48};
    window.touch.layout = layout;
    char keys[256];

    TouchChanged(window, TouchPhase::Start, 1, 140, 380);  // the stick, pushed right
    TouchChanged(window, TouchPhase::Start, 2, 300, 370);  // shot
    ASSERT_EQ(kit.ReadAllKeys(keys), 0);
    EXPECT_EQ(keys[kKeyRight] + keys[kKeyZ], 2);
    EXPECT_EQ(keys[kKeyLeft] + keys[kKeyX], 0);
    TouchChanged(window, TouchPhase::End, 1, 0, 0);
    TouchChanged(window, TouchPhase::End, 2, 0, 0);
    TouchChanged(window, TouchPhase::Start, 3, 228, 448);  // cancel, tapped between two reads
    TouchChanged(window, TouchPhase::End, 3, 228, 448);
    kit.ReadAllKeys(keys);
    EXPECT_EQ(keys[kKeyX], 1);
    EXPECT_EQ(keys[kKeyRight] + keys[kKeyZ], 0);
    kit.ReadAllKeys(keys);
    EXPECT_EQ(keys[kKeyX], 0);

    // The pause button opens the touch menu, drawn for a phone's picture 320 CSS pixels
    // wide (the page's scale from the picture's box); then a tap on the music's -, then
    // Resume.
    window.touch.layout.picture = TouchBox{0, 0, 320, 240};
    TouchChanged(window, TouchPhase::Start, 4, 320, 270);
    TouchChanged(window, TouchPhase::End, 4, 320, 270);
    ASSERT_TRUE(window.pause.menu.open);
    ASSERT_TRUE(DrawnAsTouchMenu(window.pause.menu));
    EXPECT_DOUBLE_EQ(PageScale(window), 0.5);
    const TouchMenuMeasures m = ViewTouchMenu(window.pause.menu, window.pause.settings, 0.5).measures;
    EXPECT_EQ(m.rowHeight, 88);
    const int musicLine = LineOfMainRow(window.pause.menu.place, kRowMusic);
    ASSERT_LT(musicLine, m.rowsPerPage) << "on the first page";
    const auto lineY = [&m](int line) { return m.firstRowY + (line + 0.5f) * m.rowHeight; };
    const float minus = m.minusX + m.buttonWidth / 2.0f;
    // The menu's picture is drawn as the touch menu: its chosen row's band lies a finger tall.
    DimPausePicture(window.pause.shown, std::vector<uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u));
    DrawPausePicture(window.pause.shown, kit, window.pause.menu, window.pause.settings, window.pause.runs,
                     nullptr, PageScale(window));
    const std::vector<uint32_t>& picture = window.pause.shown.picture;
    const auto at = [&picture](int x, int y) {
        return picture[static_cast<size_t>(y) * kScreenWidth + x] & 0xFFFFFF;
    };
    const int bandX = m.panelX + m.panelWidth / 2;
    EXPECT_NE(at(bandX, m.firstRowY + 3), at(bandX, m.firstRowY + m.rowHeight + 3))
        << "Resume chosen, Restart not";
    EXPECT_EQ(at(bandX, m.firstRowY + 3), at(bandX, m.firstRowY + m.rowHeight - 4)) << "one band, a row tall";
    TapPicture(window, minus, lineY(musicLine));
    EXPECT_EQ(window.pause.menu.cursor, kRowMusic);
    TapPicture(window, m.panelX + 30.0f, lineY(LineOfMainRow(window.pause.menu.place, kRowResume)));
    EXPECT_FALSE(window.pause.menu.open);
    // The menu is closed: a tap changes nothing more.
    TapPicture(window, minus, lineY(musicLine));
    GameSettings saved;
    std::string error;
    ASSERT_EQ(LoadSettingsFile(options.settingsPath, saved, error), SettingsLoad::Read) << error;
    EXPECT_EQ(saved.musicVolume, 9);

    // A control lying over the picture (a small phone turned) is not pressed while the
    // touch menu is open: the touch is the menu's tap, and the picture's tap says where.
    window.touch.layout.picture = TouchBox{200, 300, 320, 240};  // over the shot button
    OpenPause(window);
    ASSERT_TRUE(DrawnAsTouchMenu(window.pause.menu));
    TouchChanged(window, TouchPhase::Start, 9, 300, 370);
    TouchChanged(window, TouchPhase::End, 9, 300, 370);
    EXPECT_TRUE(window.pause.menu.open) << "the shot's Confirm would have chosen Resume";
    EXPECT_EQ(window.pause.menu.cursor, kRowResume);
    window.touch.layout.picture = TouchBox{0, 0, 320, 240};
    TouchChanged(window, TouchPhase::Start, 11, 320, 270);
    TouchChanged(window, TouchPhase::End, 11, 320, 270);
    EXPECT_FALSE(window.pause.menu.open) << "the pause button off the picture closes the menu";

    // Without the touch controls the menu is the desktop's again.
    window.touch.layout = TouchLayout{};
    OpenPause(window);
    EXPECT_FALSE(DrawnAsTouchMenu(window.pause.menu));
    kit.EndKit();
}

// Where no settings file can be read or kept, the game says so in one line and plays:
// a FIFO at the file's path is not waited on, and with no place for settings at all
// changes are kept for the run only.
TEST(PauseKit, NoUsableSettingsPlaceGivesOneLineAndTheGamePlays) {
    AssetFolder folder;
    Replay replay;
    replay.seed = 1;
    AppendReplayFrame(replay, ReplayFrame{});
    std::ofstream(folder.Path() + "/one.replay", std::ios::binary) << WriteReplay(replay);
    const std::string settings = folder.Path() + "/config/porukaton/settings.ini";
    std::filesystem::create_directories(folder.Path() + "/config/porukaton");
    ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string environment;
        std::string line;
    };
    const Case cases[] = {
        {"a FIFO", "XDG_CONFIG_HOME='" + folder.Path() + "/config'",
         "porukaton: cannot read the settings file '" + settings +
             "': it is a FIFO (a named pipe), not a regular file; the default settings are used\n"},
        {"no place", "-u HOME -u XDG_CONFIG_HOME",
         "porukaton: neither XDG_CONFIG_HOME nor HOME is set: settings changed in the pause menu are "
         "kept "
         "for this run only\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandOutcome r = RunCaptured("cd '" + folder.Path() + "' && env " + c.environment +
                                                 " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 '" +
                                                 PORUKATON_GAME_PATH + "' --replay one.replay",
                                             folder.Path());
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("settings", r.err.find(c.line) + c.line.size()), std::string::npos)
            << "more than one line about the settings: " << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(settings));
}

// A file dropped on the window: a replay (or a file holding a share link) is watched
// next, as one chosen in the menu, and ends the run; anything else gives one line and
// the game goes on.
TEST(PauseKit, ADroppedReplayIsWatchedNextAndAnythingElseIsRefusedWithALine) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("DISPLAY");  // the refusal's message box has nowhere to show: it cannot hold the test
    unsetenv("WAYLAND_DISPLAY");
    AssetFolder folder{false};
    Replay replay;
    replay.seed = 7;
    for (int i = 0; i < 90; ++i) {
        AppendReplayFrame(replay, ReplayFrame{static_cast<unsigned>(i / 30), 0});
    }
    const std::string damagedLink = ReplayToLink(replay).substr(0, 20) + "A";
    struct Case {
        const char* name;
        std::string text;
        bool plays;
        const char* reason;  // in the refusal's line
    };
    const Case cases[] = {
        {"run.replay", WriteReplay(replay), true, ""},
        {"run.link", ReplayToLink(replay) + "\n", true, ""},
        {"picture.png", "\x89PNG\r\n\x1a\n", false, "not a replay"},
        {"cut.replay", WriteReplay(replay).substr(0, 30), false, ""},
        {"damaged.link", damagedLink, false, "damaged replay link"},
        {"empty.replay", "", false, "empty"},
        {"missing.replay", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path() + "/" + c.name;
        if (std::string(c.name) != "missing.replay") {
            std::ofstream(path, std::ios::binary) << c.text;
        }
        HostWindowOptions options;
        options.kit.paced = false;
        HostWindow window{options};
        SdlKit& kit = window.kit;
        ASSERT_EQ(kit.InitKit(), 0);
        ASSERT_EQ(kit.ProcessMessages(), 0);
        SDL_Event drop{};
        drop.type = SDL_DROPFILE;
        drop.drop.file = SDL_strdup(path.c_str());
        SDL_PushEvent(&drop);
        testing::internal::CaptureStderr();
        const int processed = kit.ProcessMessages();
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.plays) {
            EXPECT_NE(processed, 0) << "the run did not end for the dropped replay";
            EXPECT_EQ(ChosenReplay(window), path);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(processed, 0) << "the game did not go on";
            EXPECT_EQ(ChosenReplay(window), "");
            EXPECT_EQ(said.rfind(
                          "porukaton: The dropped file is not a replay the game can play: " + path + ": ", 0),
                      0u)
                << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_EQ(kit.ProcessMessages(), 0) << "the game did not go on";
        }
        kit.EndKit();
    }
}

SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event EscapeKey() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

// A lost focus opens the pause menu, which stays open when the focus comes back
// until the player closes it.
TEST(PauseKit, NeverFocusedWindowRunsButALostFocusHoldsUntilThePauseMenuCloses) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostWindowOptions options;
    options.kit.paced = false;
    HostWindow window{options};
    ASSERT_EQ(window.kit.InitKit(), 0);
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_PushEvent(&lost);
    EXPECT_EQ(PassOfDesktopLoop(window), 0) << "never focused: runs";

    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    SDL_PushEvent(&lost);
    std::atomic<bool> released{false};
    std::thread helper([&released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event back = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        SDL_PushEvent(&back);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        SDL_Event escape = EscapeKey();
        SDL_PushEvent(&escape);
    });
    EXPECT_EQ(PassOfDesktopLoop(window), 0);
    EXPECT_TRUE(released.load()) << "a pass ran while the window had no focus";
    helper.join();

    // Minimised holds as well, until restored.
    SDL_Event minimized = WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    SDL_PushEvent(&minimized);
    released = false;
    std::thread restorer([&released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event restored = WindowEvent(SDL_WINDOWEVENT_RESTORED);
        SDL_PushEvent(&restored);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        SDL_Event escape = EscapeKey();
        SDL_PushEvent(&escape);
    });
    EXPECT_EQ(PassOfDesktopLoop(window), 0);
    EXPECT_TRUE(released.load()) << "a pass ran while the window was minimised";
    restorer.join();
    window.kit.EndKit();
}

}  // namespace
