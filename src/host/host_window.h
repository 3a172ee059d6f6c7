#pragma once

// The window a run plays in and the shell that lives as long as it: the SDL kit (the
// window, the device's events, pictures, text, sound and pace) and, above it, the
// pause menu with the player's settings (host_pause.h), the game's input built from
// the device's (host_input.h: the bindings, touch, toggled fire, the held gate) and
// the page's touch controls. The kit hands its events and its reads up through its
// hooks (SdlKitHooks) and knows nothing of these. A run that ends for the next one
// (Restart, a chosen replay) leaves the window, and all this, to the next run.

#include "host/host_input.h"
#include "host/host_pause.h"
#include "platform/sdl/sdl_kit.h"
#include "shell/runs_pages.h"
#include "shell/settings_file.h"
#include "shell/touch_controls.h"

#include <string>

struct HostBoard;

// In a browser the page runs one run, sizes the picture and goes fullscreen itself.
#if defined(__EMSCRIPTEN__)
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

struct HostWindowOptions {
    SdlKitOptions kit;         // the window's, from the command line and the settings
    GameSettings settings;     // the settings file's: volumes, keys, assists
    std::string settingsPath;  // where the pause menu writes a changed setting; empty: nowhere
    RunsPages runs;            // the pause menu's records and kept replays (their data folder)
};

struct HostWindow {
    explicit HostWindow(const HostWindowOptions& options);
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    PauseState pause;
    GameInput input;
    TouchControls touch;         // the page's touch controls (host_touch.cpp)
    bool heldStill = false;      // HoldsStill last said the game stands still
    HostBoard* board = nullptr;  // the game's board (host/host_board.h), for the pause menu's page
    SdlKit kit;                  // last: it ends first, telling the pause menu
};

// For the frame loop (platform/frame_loop.h), before each pass: takes the queued
// events and says whether the game stands still (its window minimised or without the
// focus, its page hidden, the pause menu open), showing the menu meanwhile.
bool HoldsStill(HostWindow& window);

// The assists the player has chosen (shell/game_speed.h): the game's speed in per cent
// now, for the frame loop and for a replay to note, and the slowest it has been since
// the window opened (a run played at full speed throughout gives 100).
int GameSpeed(const HostWindow& window);
int SlowestGameSpeed(const HostWindow& window);

// Touch, where the host reads it (a browser's page, host_touch.cpp): each change of a
// touch point on the page (page pixels), the loss of every touch, and a tap on the
// picture (picture pixels).
void TouchChanged(HostWindow& window, TouchPhase phase, int id, float x, float y);
void ReleaseTouches(HostWindow& window);
void TapPicture(HostWindow& window, float x, float y);

// What the player chose to run next (the pause menu, a dropped file, the theatre),
// which ended the run as the window's closing does. The kept replay to watch (or
// race), "" for none; the same given up (the window stays open for the next run,
// which plays it); whether it is to be raced as a ghost in a new game (given up; ask
// before TakeChosenReplay); the theatre's "race this run" (not in a browser, whose
// page runs one run); Restart chosen, and given up.
std::string ChosenReplay(const HostWindow& window);
std::string TakeChosenReplay(HostWindow& window);
bool TakeRaceChosen(HostWindow& window);
void ChooseRace(HostWindow& window, const std::string& path);
bool RestartChosen(const HostWindow& window);
bool TakeRestart(HostWindow& window);
