// Touch in the SDL kit: the page's touch controls (shell/touch_controls.h). Each
// change of a touch point comes from the page as it happens; the buttons it holds
// reach the game with the keys (sdl_kit_input.cpp), and while the pause menu is
// open a press or a tap on the picture works the menu (sdl_kit_pause.cpp).

#include "platform/sdl/sdl_kit_state.h"

void SdlKit::SetTouchLayout(const TouchLayout& layout) {
    state->touch.layout = layout;
}

void SdlKit::TouchChanged(TouchPhase phase, int id, float x, float y) {
    SdlKitState& s = *state;
    const int pressed = TouchPointChanged(s.touch, phase, id, x, y);
    if (pressed == 0 || !s.ready) {
        return;
    }
    if (s.pause.menu.open) {
        PressTouchInMenu(s, pressed);
    } else if ((pressed & kTouchPause) != 0) {
        OpenPause(s);
    }
}

void SdlKit::ReleaseTouches() {
    ReleaseAllTouches(state->touch);
}

void SdlKit::TapPicture(float x, float y) {
    if (state->ready) {
        TapMenu(*state, x, y);
    }
}
