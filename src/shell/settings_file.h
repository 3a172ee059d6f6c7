#pragma once

// The player's settings and the small text file that keeps them between runs.
//
//   # ポルカトン！！ settings, written by the game when a setting changes
//   [porukaton]
//   version = 1
//   music_volume = 10        0 to 10: the long tracks
//   effects_volume = 10      0 to 10: every other sound
//   window_scale = 1         1 to 8: the window is that many times 640 x 480
//   fullscreen = no          yes or no
//   key_shot = Z             the key of each of the game's buttons (KeyName's names)
//   key_cancel = X
//   key_up = Up
//   key_down = Down
//   key_left = Left
//   key_right = Right
//   pad_shot = A             the joypad button of shot and of cancel: A, B, X, Y, LB, RB
//   pad_cancel = B
//   game_speed = 100         100, 90, 80, 70, 60 or 50: per cent of the passes a second
//   toggled_fire = no        yes: one press of shot starts firing, the next stops it
//   high_contrast = no       yes: enemy bullets outlined, the background darkened
//   ghost = off              off, best or last: the year raced beside the player's (the
//                            fastest kept clear, or the last kept run's last game)
//   board = no               yes: cleared runs go to the board (never on by default)
//   board_url = https://...  the board's address (none: no board)
//   board_name = ...         the player's name on the board (1 to 16 characters)
//   board_token = ...        the board's secret for that name
//
// The four board lines are written only when they hold something. The file is
// readable by its user alone (mode 0600): it holds the board's token.
//
// UTF-8 text; blank lines and lines starting with '#' or ';' are ignored, spaces
// around names and values too, a CR before the LF as well. A setting the file
// does not hold keeps its default. Names this version does not know are kept
// as they are and written back after the known ones, so that a later version's
// settings survive a run of this one. A file of an earlier version of this
// one, without the three assists, is read with the assists off. Anything else (another format, another
// version, a bad value, a name given twice, a key given to two buttons, more
// than 64 KiB) makes the whole file damaged: the defaults are used instead.

#include "shell/game_speed.h"
#include "shell/key_bindings.h"

#include <string>
#include <utility>
#include <vector>

constexpr int kSettingsVersion = 1;

// The ghost raced beside the player's year (ghost/ghost_choice.h picks it from the kept runs).
enum class GhostChoice { Off, MyBest, LastRun };

// "off", "best", "last": the file's names.
const char* GhostChoiceName(GhostChoice choice);
constexpr int kMaxVolume = 10;
constexpr int kMaxWindowScale = 8;
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Board names: 1 to 16 characters (shell/board_text.h checks them).
struct BoardSettings {
    bool on = false;
    std::string url;    // "" for none
    std::string name;   // "" until the player joins
    std::string token;  // "" until the board gives one
};

bool operator==(const BoardSettings& a, const BoardSettings& b);

// An http:// or https:// address of at most 512 printable ASCII characters without spaces.
bool BoardUrlValid(const std::string& url);
// A token as a board gives it: 1 to 256 letters, digits and - _ . ~ + / =.
bool BoardTokenValid(const std::string& token);

struct GameSettings {
    int musicVolume = kMaxVolume;
    int effectsVolume = kMaxVolume;
    int windowScale = 1;
    bool fullscreen = false;
    KeyBindings bindings;
    int gameSpeed = kFullSpeed;  // per cent (shell/game_speed.h)
    bool toggledFire = false;    // shell/toggled_fire.h
    bool highContrast = false;   // the kit draws the high-contrast pictures where the pack has them
    GhostChoice ghost = GhostChoice::Off;
    BoardSettings board;
    std::vector<std::pair<std::string, std::string>> unknown;  // names of later versions, in file order
};

bool operator==(const GameSettings& a, const GameSettings& b);

// Copies into `saved` each setting that differs between `before` and `after`:
// a change the player makes goes to the file, a command line's choice for one
// run does not.
void CarryChangedSettings(const GameSettings& before, const GameSettings& after, GameSettings& saved);

std::string WriteSettings(const GameSettings& settings);

// Parses a settings file's text. On failure returns false with the reason in
// `error` and leaves `settings` as it was.
bool ReadSettings(const std::string& text, GameSettings& settings, std::string& error);

enum class SettingsLoad {
    Read,     // the file's settings
    Missing,  // no file yet: the defaults
    Refused,  // damaged, foreign or unreadable: the defaults, the reason in `error`
};

// Reads the settings file at `path`; `settings` gets the defaults unless the file is read.
// Only a regular file is read: a FIFO, a device or a folder there is refused at once.
SettingsLoad LoadSettingsFile(const std::string& path, GameSettings& settings, std::string& error);

// Writes the settings through the game's one atomic writer (WriteFileAtomically),
// readable by the user alone, making the folder when it is missing. On failure `path`
// is left as it was and the reason (naming the file) is in `error`.
bool SaveSettingsFile(const std::string& path, const GameSettings& settings, std::string& error);

// The settings file's place: %APPDATA%\porukaton\settings.ini on Windows,
// otherwise $XDG_CONFIG_HOME/porukaton/settings.ini with ~/.config when
// XDG_CONFIG_HOME is unset, empty or not absolute. Empty when none is known.
std::string SettingsFilePath(const char* xdgConfigHome, const char* home, const char* appData);
// The same from this process's environment.
std::string DefaultSettingsFilePath();

// Why DefaultSettingsFilePath is empty, said once at start-up: changes are then kept
// for the run only.
#if defined(_WIN32)
constexpr const char* kNoSettingsPlace = "APPDATA is not set";
#else
constexpr const char* kNoSettingsPlace = "neither XDG_CONFIG_HOME nor HOME is set";
#endif
