// Touch in the host: the page's touch controls (shell/touch_controls.h). Each
// change of a touch point comes from the page as it happens; the buttons it holds
// reach the game with the keys (host_input.h), and while the pause menu is open a
// press or a tap on the picture works the menu (host_pause.cpp); while it is the touch
// menu, a touch on the picture is only its tap.

#include "host/host_window.h"
#include "shell/touch_menu.h"

void TouchChanged(HostWindow& w, TouchPhase phase, int id, float x, float y) {
    // While the touch menu is open a touch that starts on the picture is a tap on the menu
    // (TapPicture), never a control lying translucent over it.
    const TouchBox& picture = w.touch.layout.picture;
    if (phase == TouchPhase::Start && DrawnAsTouchMenu(w.pause.menu) && x >= picture.x &&
        x < picture.x + picture.width && y >= picture.y && y < picture.y + picture.height) {
        return;
    }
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
