#pragma once

// Touch controls as plain data. The page shows a stick under the left thumb, the
// shot and cancel buttons under the right one and a pause button; it passes every
// touch point here (by the browser's touch id, in page pixels), and these rules say
// which control each point holds and which of the game's buttons are down.
//
// Each touch point holds one control at a time, so two thumbs move and shoot at
// once. A point that starts on the stick steers by its offset from the stick's
// centre, in eight directions, as long as it stays near the stick; a thumb slides
// from one direction to another without lifting. A point on a button holds it
// while it stays on it and may slide onto the other button; a point that ends, or
// is taken by the system, lets go of what it held.
//
// The buttons reach the game where the keyboard's do: held buttons read as the
// game's own keys (the arrows, Z and X), and a press that comes and goes between
// two reads still reads as down once, as a key's does.

#include "shell/pause_menu.h"
#include "shell/settings_file.h"

// The buttons a touch holds, as bits.
constexpr int kTouchUp = 1 << 0;
constexpr int kTouchDown = 1 << 1;
constexpr int kTouchLeft = 1 << 2;
constexpr int kTouchRight = 1 << 3;
constexpr int kTouchShot = 1 << 4;
constexpr int kTouchCancel = 1 << 5;
constexpr int kTouchPause = 1 << 6;  // opens and closes the pause menu; never the game's

enum class TouchControl { None, Stick, Shot, Cancel, Pause };

enum class TouchPhase { Start, Move, End };

// A rectangle of the page, in page pixels.
struct TouchBox {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Where the page shows the controls. The stick, shot and cancel buttons are the
// circles that fill their boxes' squares; the pause button is its box. The picture's
// box gives the page's scale (its width over the picture's 640 pixels).
struct TouchLayout {
    TouchBox stick;
    TouchBox shot;
    TouchBox cancel;
    TouchBox pause;
    TouchBox picture;
};

// Inside this share of the stick's radius the stick is at rest.
constexpr float kTouchStickDeadZone = 0.25f;
// A point that started on the stick steers until it is this many radii from its centre.
constexpr float kTouchStickReach = 1.6f;

constexpr int kMaxTouchPoints = 10;

struct TouchPoint {
    int id = -1;  // the browser's touch id; -1: the slot is free
    TouchControl control = TouchControl::None;
    int buttons = 0;  // what it holds now
};

struct TouchControls {
    TouchLayout layout;
    TouchPoint points[kMaxTouchPoints];
    int latched = 0;  // buttons pressed since the game last read them
};

// The control under a point of the page.
TouchControl ControlAt(const TouchLayout& layout, float x, float y);

// The direction bits of a stick pushed by (dx, dy) from its centre (y grows
// downwards), `radius` its full travel: one of eight directions outside the dead zone.
int StickDirection(float dx, float dy, float radius);

// One touch event for one point. Returns the buttons it newly pressed.
int TouchPointChanged(TouchControls& touch, TouchPhase phase, int id, float x, float y);

// Lets go of every point (the page lost its touches, as when it is hidden).
void ReleaseAllTouches(TouchControls& touch);

// The buttons held now.
int HeldTouchButtons(const TouchControls& touch);
// The buttons held now or pressed since the last take, which forgets the presses.
int TakeTouchButtons(TouchControls& touch);

// Sets the game's own keys (keys[256], as the game reads them) of the held buttons to down.
void PressTouchKeys(int buttons, char keys[256]);

// The menu input of one touch button.
MenuInput MenuInputOfTouch(int button);

// A tap on the picture (picture pixels) while the menu is open: the row under it
// becomes the chosen one, and a row without a value is chosen at once; on a value
// (the right half of the row) the left part lowers it and the right part raises it.
// While a row waits for a key, a tap gives up waiting.
MenuResult TapPauseMenu(PauseMenu& menu, GameSettings& settings, float x, float y, int largestScale);
