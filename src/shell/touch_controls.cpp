// Touch controls (shell/touch_controls.h).

#include "shell/touch_controls.h"

#include "shell/pause_menu_layout.h"

#include <cmath>

namespace {

// The left and top edges count and the right and bottom ones do not, so boxes that touch never
// share a point and a box of zero size holds none.
bool Inside(const TouchBox& box, float x, float y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// Inside the circle that fills the box's square.
bool InsideCircle(const TouchBox& box, float x, float y) {
    const float radius = std::fmin(box.width, box.height) / 2;
    // Without the radius test, a box of zero size would still claim the one point at its centre,
    // where the distance is 0.
    return radius > 0 && std::hypot(x - (box.x + box.width / 2), y - (box.y + box.height / 2)) <= radius;
}

// Called with -1 it finds a free slot, since free slots carry that id; null then means that all
// slots are taken.
TouchPoint* FindPoint(TouchControls& touch, int id) {
    for (TouchPoint& point : touch.points) {
        if (point.id == id) {
            return &point;
        }
    }
    return nullptr;
}

int ButtonOf(TouchControl control) {
    switch (control) {
    case TouchControl::Shot: return kTouchShot;
    case TouchControl::Cancel: return kTouchCancel;
    case TouchControl::Pause: return kTouchPause;
    default: return 0;
    }
}

// What a point on `control` holds at (x, y).
int ButtonsAt(const TouchLayout& layout, TouchControl control, float x, float y) {
    if (control != TouchControl::Stick) {
        return ButtonOf(control);
    }
    const TouchBox& stick = layout.stick;
    const float radius = std::fmin(stick.width, stick.height) / 2;
    return StickDirection(x - (stick.x + stick.width / 2), y - (stick.y + stick.height / 2), radius);
}

// The control a moved point holds: the stick's point keeps the stick while it is
// within reach, a button's point takes the shot or cancel button it slides onto.
TouchControl ControlAfterMove(const TouchLayout& layout, TouchControl held, float x, float y) {
    // With a stick 120 pixels wide the radius is 60, so the point steers up to 96 pixels from the
    // centre. Past that it holds None, and sliding back does not regain the stick, because the
    // code below never returns Stick; it may still slide onto shot or cancel.
    if (held == TouchControl::Stick) {
        const TouchBox& stick = layout.stick;
        const float radius = std::fmin(stick.width, stick.height) / 2;
        const float dx = x - (stick.x + stick.width / 2);
        const float dy = y - (stick.y + stick.height / 2);
        return std::hypot(dx, dy) <= kTouchStickReach * radius ? TouchControl::Stick : TouchControl::None;
    }
    const TouchControl under = ControlAt(layout, x, y);
    if (under == TouchControl::Shot || under == TouchControl::Cancel) {
        return under;
    }
    // The pause button is held only by the point that started on it.
    return under == TouchControl::Pause && held == TouchControl::Pause ? TouchControl::Pause
                                                                       : TouchControl::None;
}

}  // namespace

TouchControl ControlAt(const TouchLayout& layout, float x, float y) {
    // The order settles overlaps: where two areas cover the same point, the one tested first wins.
    if (InsideCircle(layout.stick, x, y)) {
        return TouchControl::Stick;
    }
    if (InsideCircle(layout.shot, x, y)) {
        return TouchControl::Shot;
    }
    if (InsideCircle(layout.cancel, x, y)) {
        return TouchControl::Cancel;
    }
    if (Inside(layout.pause, x, y)) {
        return TouchControl::Pause;
    }
    return TouchControl::None;
}

int StickDirection(float dx, float dy, float radius) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    // With a radius of 60, offsets shorter than 15 give no direction.
    if (!(radius > 0) || std::hypot(dx, dy) < kTouchStickDeadZone * radius) {
        return 0;
    }
    // Eight sectors of 45 degrees, the first centred on the right, going clockwise
    // on the screen (y grows downwards).
    constexpr float kPi = 3.14159265f;
    const float angle = std::atan2(dy, dx);
    // Rounding gives -4 to 4, and the mask wraps the negative half onto 4 to 7. Straight up (dx 0,
    // dy -10) is -90 degrees, so -2 becomes 6, the Up entry.
    const int sector = static_cast<int>(std::lround(angle / (kPi / 4))) & 7;
    constexpr int kSectors[8] = {
        kTouchRight, kTouchRight | kTouchDown, kTouchDown, kTouchDown | kTouchLeft,
        kTouchLeft,  kTouchLeft | kTouchUp,    kTouchUp,   kTouchUp | kTouchRight,
    };
    return kSectors[sector];
}

// Finds or claims the point's slot, settles its control, then works out its buttons. An End frees
// the slot but leaves the latch alone, so a tap that is over before the next read still counts.
int TouchPointChanged(TouchControls& touch, TouchPhase phase, int id, float x, float y) {
    TouchPoint* point = FindPoint(touch, id);
    if (phase == TouchPhase::End) {
        if (point != nullptr) {
            *point = TouchPoint{};
        }
        return 0;
    }
    if (point == nullptr) {
        if (phase == TouchPhase::Move) {
            return 0;  // a point this side never saw start
        }
        point = FindPoint(touch, -1);
        if (point == nullptr) {
            return 0;  // more fingers than anyone has
        }
        point->id = id;
        point->control = ControlAt(touch.layout, x, y);
    } else if (phase == TouchPhase::Start) {
        point->control = ControlAt(touch.layout, x, y);  // an id used again
    } else {
        point->control = ControlAfterMove(touch.layout, point->control, x, y);
    }
    // Taken before the point's buttons change, and over all points: a second finger on a button
    // already held presses nothing new, and a thumb sliding from right to right and down reports
    // only down.
    const int before = HeldTouchButtons(touch);
    point->buttons = ButtonsAt(touch.layout, point->control, x, y);
    const int pressed = HeldTouchButtons(touch) & ~before;
    touch.latched |= pressed;
    return pressed;
}

// Presses already latched stay, and the next TakeTouchButtons still returns them once.
void ReleaseAllTouches(TouchControls& touch) {
    for (TouchPoint& point : touch.points) {
        point = TouchPoint{};
    }
}

int HeldTouchButtons(const TouchControls& touch) {
    int held = 0;
    for (const TouchPoint& point : touch.points) {
        held |= point.id >= 0 ? point.buttons : 0;
    }
    return held;
}

// Clearing the latch makes each press count once, while a button still held keeps coming back from
// the held part. Two readers would take presses from each other.
int TakeTouchButtons(TouchControls& touch) {
    const int buttons = HeldTouchButtons(touch) | touch.latched;
    touch.latched = 0;
    return buttons;
}

// Only sets keys and never clears one, so keys already down in the array stay down. The pause bit
// has no entry here and is dropped.
void PressTouchKeys(int buttons, char keys[256]) {
    struct Press {
        int button;
        Action action;
    };
    constexpr Press kPresses[] = {
        {kTouchUp, Action::Up},       {kTouchDown, Action::Down}, {kTouchLeft, Action::Left},
        {kTouchRight, Action::Right}, {kTouchShot, Action::Shot}, {kTouchCancel, Action::Cancel},
    };
    for (const Press& press : kPresses) {
        if ((buttons & press.button) != 0) {
            keys[GameKeyOf(press.action)] = 1;
        }
    }
}

// Expects a single bit: a diagonal such as kTouchRight | kTouchDown matches no case and gives
// None.
MenuInput MenuInputOfTouch(int button) {
    switch (button) {
    case kTouchUp: return MenuInput::Up;
    case kTouchDown: return MenuInput::Down;
    case kTouchLeft: return MenuInput::Left;
    case kTouchRight: return MenuInput::Right;
    case kTouchShot: return MenuInput::Confirm;
    case kTouchCancel: return MenuInput::Back;
    case kTouchPause: return MenuInput::Pause;
    default: return MenuInput::None;
    }
}

MenuResult TapPauseMenu(PauseMenu& menu, GameSettings& settings, float x, float y, int largestScale) {
    if (!menu.open) {
        return MenuResult{};
    }
    // Comes before the row lookup, so a tap anywhere, even on another row, only sends Back and
    // leaves the cursor to StepPauseMenu.
    if (menu.capturing) {
        return StepPauseMenu(menu, settings, MenuInput::Back, largestScale);
    }
    const MenuPicture picture = DescribePauseMenu(menu, settings);
    const int rows = static_cast<int>(picture.lines.size());
    const MenuPanel panel = PauseMenuPanel(rows);
    const int row = MenuRowAt(panel, rows, x, y);
    if (row < 0) {
        return MenuResult{};
    }
    // The first page draws only the rows that apply there.
    menu.cursor = menu.page == MenuPage::Main ? MainRowOfLine(menu.place, row) : row;
    const float valueStart = panel.x + panel.width / 2.0f;
    // The cursor is already on the tapped row, so the step acts on that row and not on the one
    // chosen before.
    if (picture.lines[row].value.empty() || menu.page != MenuPage::Main) {
        return StepPauseMenu(menu, settings, MenuInput::Confirm, largestScale);
    }
    if (x < valueStart) {
        return MenuResult{};  // the row's name: it is chosen, nothing changes
    }
    // For a panel at x 100 and 400 wide, values start at 300 and split at 400: a tap at 350 sends
    // Left, one at 400 sends Right.
    const float valueMiddle = valueStart + (panel.x + panel.width - valueStart) / 2;
    return StepPauseMenu(menu, settings, x < valueMiddle ? MenuInput::Left : MenuInput::Right, largestScale);
}
