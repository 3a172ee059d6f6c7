/*
 * Turns presses of a shot button into a held or released shot, flipping on the down edge between
 * successive reads.
 */
#include "shell/toggled_fire.h"

bool ToggledShot(ShotToggle& toggle, bool down) {
    if (down && !toggle.wasDown) {
        toggle.firing = !toggle.firing;
    }
    toggle.wasDown = down;
    return toggle.firing;
}

bool ShotSeen(ShotToggle& toggle, bool toggled, bool down) {
    if (!toggled) {
        toggle = ShotToggle{};
        toggle.wasDown = down;
        return down;
    }
    return ToggledShot(toggle, down);
}
