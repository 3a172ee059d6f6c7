// Touch in the host: the page's touch controls (shell/touch_controls.h). Each
// change of a touch point comes from the page as it happens; the buttons it holds
// reach the game with the keys (host_input.h), and while the pause menu is open a
// press or a tap on the picture works the menu (host_pause.cpp).

#include "host/host_window.h"

void TouchChanged(HostWindow& w, TouchPhase phase, int id, float x, float y) {
    const int pressed = TouchPointChanged(w.touch, phase, id, x, y);
    if (pressed == 0 || !w.kit.Ready()) {
        return;
    }
    if (w.pause.menu.open) {
        PressTouchInMenu(w, pressed);
    } else if ((pressed & kTouchPause) != 0) {
        OpenPause(w);
    }
}

void ReleaseTouches(HostWindow& w) {
    ReleaseAllTouches(w.touch);
}

void TapPicture(HostWindow& w, float x, float y) {
    if (w.kit.Ready()) {
        TapMenu(w, x, y);
    }
}
