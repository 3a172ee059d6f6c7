#pragma once

// The game's input built from the device's, in this order: the keys and joypad
// buttons the player bound to the game's own (shell/key_bindings.h), the touch
// controls' buttons as the game's keys (shell/touch_controls.h), the presses made in
// the pause menu held back until they are released (shell/pause_menu.h's
// HeldInputGate), and toggled fire on the shot (shell/toggled_fire.h). The game sees
// only its own six buttons, so a replay plays the same whatever the settings.

#include "platform/frame_input.h"
#include "shell/pause_menu.h"
#include "shell/settings_file.h"
#include "shell/toggled_fire.h"

struct GameInput {
    HeldInputGate gate;
    char seenKeys[256] = {};  // what the game read in its last pass
    int seenPad = 0;
    // Toggled fire, one toggle for each device's shot.
    ShotToggle keyShot;
    ShotToggle padShot;
    // On a page's title the joypad's cancel (which ends the game there) asks first: it is
    // held back, counted for the page to ask, and while the page asks the joypad reads up.
    bool cancelAsks = false;  // the host's, each pass
    int cancelsAsked = 0;     // the cancels held back so far
    bool pageAsks = false;    // the page asks: the joypad waits for its answer
    bool answerHeld = false;  // answered: what is down at the next read waits to be released
};

// The pass's input for the game, whole, from the device's (its keys and pad bits
// pressed) and the touch buttons held: the keys, then the pad's bits.
void BuildGameInput(GameInput& input, const GameSettings& settings, const FrameInput& device,
                    int touchButtons, FrameInput& game);
// The page answered its question: the joypad reads again once what is down is released
// (the button that answered, even when the page saw it before the game did).
void PageAnswered(GameInput& input);
// As the pause menu closes: what is down now (the device's keys, touch buttons and
// pad bits) waits to be released before the game sees it.
void HoldBackMenuPresses(GameInput& input, const GameSettings& settings, const char pressed[256],
                         int touchButtons, int pad);
