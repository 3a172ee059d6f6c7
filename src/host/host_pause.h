#pragma once

// The pause menu in the host: opened by Escape, the joypad's Start, the touch
// controls' pause button or the window losing the focus, it holds the game between
// two passes (HoldsStill, host_window.h), pauses the sounds and shows the menu
// (shell/pause_menu.h) over the last game picture (host_pause_picture.h). It applies
// the player's settings as they change: the volumes, the window, the keys and joypad
// buttons behind the game's own (host_input.h), and the assists (the game's speed
// through the kit's pace, toggled fire on the shot as the game reads it, high
// contrast in the pictures drawn), and writes them to the settings file.

#include "host/host_pause_picture.h"
#include "platform/device_events.h"
#include "shell/pause_menu.h"
#include "shell/runs_pages.h"
#include "shell/settings_file.h"

#include <string>

struct HostWindow;

struct PauseState {
    PauseMenu menu;
    GameSettings settings;          // this run's: the file's, with the command line's window over them
    GameSettings saved;             // the file's, written whenever the player changes a setting
    std::string settingsPath;       // empty: nothing is written
    int stick = 0;                  // the left stick's direction bits, for its presses in the menu
    int slowestSpeed = kFullSpeed;  // the slowest game speed since the kit started
    PausePicture shown;
    RunsPages runs;              // the records and kept replays the menu's pages show
    std::string chosenReplay;    // the kept replay chosen to watch (or race)
    bool raceChosen = false;     // chosenReplay is to be raced as a ghost in a new game
    bool restartChosen = false;  // Restart chosen: a new game in the same window
    bool yearKept = true;        // the game's last pass: a year of it is kept as a replay (not the title's)
};

// Where the menu opens (shell/pause_menu.h's MenuPlace): by touch when the page shows its
// touch controls, in a browser, a year kept or not; and the page's scale, the picture's
// CSS pixels to its own (1 where the page has not said).
MenuPlace PlaceOfMenu(const HostWindow& window);
double PageScale(const HostWindow& window);

// The kit has started (after the window and the sound): the volumes, the window as it
// opened. The kit ends.
void StartPause(HostWindow& window);
void EndPause(HostWindow& window);
// Opens the menu (nothing when it is open).
void OpenPause(HostWindow& window);
// A device event (the kit's hook): the open menu takes the keys and the pad's buttons
// and stick; Escape, Start, a lost focus or a minimised window open it; a dropped file
// is played. True when the menu took it (the window does nothing with it).
bool TakeDeviceEvent(HostWindow& window, const DeviceEvent& event);
// Shows the menu over the dimmed picture.
void ShowPauseMenu(HostWindow& window);
// Touch buttons newly pressed, and a tap on the picture (picture pixels), while the menu is open.
void PressTouchInMenu(HostWindow& window, int buttons);
void TapMenu(HostWindow& window, float x, float y);
// The board's page: its picture follows the board's answers while it is open; an entry
// fetched from the board is watched next (or raced), the run ending as by the window's
// closing. A browser's page runs one run: it is given the entry's link ("boardLink",
// "boardRace") and opens it once this run has ended and is stored.
void RefreshBoardPage(HostWindow& window);
struct ChosenEntry;
void PlayBoardEntry(HostWindow& window, const ChosenEntry& entry);
