#pragma once

// Toggled fire, an assist: one press of the shot button starts firing and the
// next press stops it. In between the game sees the shot button held, exactly
// as if the player held it, so the game's rules and a replay's buttons are the
// same as with the button held down.
//
// Each device keeps its own toggle (the keyboard's shot key, the joypad's shot
// button, the touch screen's shot area): a press on one starts or stops what that
// one holds.

struct ShotToggle {
    bool firing = false;   // the game sees the shot held
    bool wasDown = false;  // the button was down at the last read
};

// One read of the shot button (`down`: pressed now): a fresh press turns firing
// on or off. Returns what the game sees: the shot held or not.
bool ToggledShot(ShotToggle& toggle, bool down);

// The shot as the game sees it: the button as it is without toggled fire,
// the toggle's firing with it. Turning the setting off lets go of the shot.
bool ShotSeen(ShotToggle& toggle, bool toggled, bool down);
