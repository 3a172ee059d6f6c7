// The touch controls as plain data: which control a point of the page holds, the
// stick's eight directions, several thumbs at once, presses between two reads,
// and the pause menu worked by taps on the picture.

#include "shell/touch_controls.h"
#include "platform/kit.h"
#include "shell/board_page.h"
#include "shell/pause_menu_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kBigScreen = 3;

// A phone in portrait: the stick on the left, shot and cancel on the right, pause on top.
TouchLayout PhoneLayout() {
    TouchLayout layout;
    layout.stick = TouchBox{20, 300, 160, 160};  // centre (100, 380), radius 80
    layout.shot = TouchBox{260, 330, 80, 80};
    layout.cancel = TouchBox{200, 420, 56, 56};
    layout.pause = TouchBox{300, 250, 48, 48};
    return layout;
}

TouchControls Controls() {
    TouchControls touch;
    touch.layout = PhoneLayout();
    return touch;
}

TEST(TouchControls, APointHoldsTheControlUnderIt) {
    const TouchLayout layout = PhoneLayout();
    struct Case {
        float x, y;
        TouchControl control;
    };
    const Case cases[] = {
        {100, 380, TouchControl::Stick},  {100, 301, TouchControl::Stick},
        {25, 305, TouchControl::None},  // the stick box's corner, outside its circle
        {300, 370, TouchControl::Shot},   {300, 331, TouchControl::Shot},
        {262, 332, TouchControl::None},  // the shot box's corner, outside its circle
        {228, 448, TouchControl::Cancel}, {320, 270, TouchControl::Pause},
        {257, 425, TouchControl::None},  // between cancel and shot
        {0, 0, TouchControl::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlAt(layout, c.x, c.y), c.control) << c.x << ", " << c.y;
    }
}

TEST(TouchControls, TheStickGivesEightDirectionsOutsideItsDeadZone) {
    struct Case {
        float dx, dy;
        int bits;
    };
    const Case cases[] = {
        {0, 0, 0},
        {10, 0, 0},  // inside a quarter of the radius
        {0, -19, 0},
        {60, 0, kTouchRight},
        {0, 60, kTouchDown},
        {-60, 0, kTouchLeft},
        {0, -60, kTouchUp},
        {50, 50, kTouchRight | kTouchDown},
        {-50, 50, kTouchDown | kTouchLeft},
        {-50, -50, kTouchLeft | kTouchUp},
        {50, -50, kTouchUp | kTouchRight},
        {60, 20, kTouchRight},               // 18 degrees below the right: still right
        {60, 30, kTouchRight | kTouchDown},  // 27 degrees: the diagonal's sector
        {-20, -60, kTouchUp},
        {200, 0, kTouchRight},  // pushed past its travel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StickDirection(c.dx, c.dy, 80), c.bits) << c.dx << ", " << c.dy;
    }
    EXPECT_EQ(StickDirection(60, 0, 0), 0) << "a stick of no size";
}

TEST(TouchControls, TwoThumbsMoveAndShootAtOnce) {
    TouchControls touch = Controls();
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Start, 7, 160, 380), kTouchRight);
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Start, 9, 300, 370), kTouchShot);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchRight | kTouchShot);
    // The left thumb slides round the stick without lifting; the shot stays down.
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 7, 150, 430), kTouchDown);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchRight | kTouchDown | kTouchShot);
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 7, 100, 440), 0);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchDown | kTouchShot);
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 7, 40, 380), kTouchLeft);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchLeft | kTouchShot);
    // Back to the middle: the stick rests, the shot is held.
    TouchPointChanged(touch, TouchPhase::Move, 7, 102, 381);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchShot);
    TouchPointChanged(touch, TouchPhase::End, 9, 300, 370);
    EXPECT_EQ(HeldTouchButtons(touch), 0);
}

TEST(TouchControls, APointThatLeavesItsControlLetsGo) {
    TouchControls touch = Controls();
    TouchPointChanged(touch, TouchPhase::Start, 1, 300, 370);
    // Onto the cancel button: shot up, cancel down; then off both.
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 1, 230, 440), kTouchCancel);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchCancel);
    TouchPointChanged(touch, TouchPhase::Move, 1, 150, 200);
    EXPECT_EQ(HeldTouchButtons(touch), 0);
    // It slides back onto the shot button, but never onto the pause button or the stick.
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 1, 300, 370), kTouchShot);
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 1, 320, 270), 0);
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 1, 160, 380), 0);
    EXPECT_EQ(HeldTouchButtons(touch), 0);

    // The stick's point steers within reach and lets go beyond it.
    TouchPointChanged(touch, TouchPhase::Start, 2, 100, 320);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchUp);
    TouchPointChanged(touch, TouchPhase::Move, 2, 100, 260);  // 1.5 radii up: still steering
    EXPECT_EQ(HeldTouchButtons(touch), kTouchUp);
    TouchPointChanged(touch, TouchPhase::Move, 2, 100, 200);
    EXPECT_EQ(HeldTouchButtons(touch), 0);
    TouchPointChanged(touch, TouchPhase::Move, 2, 100, 320);
    EXPECT_EQ(HeldTouchButtons(touch), 0) << "a point that left the stick does not take it again";
}

TEST(TouchControls, EndedCancelledOrLostTouchesLeaveNothingDown) {
    TouchControls touch = Controls();
    TouchPointChanged(touch, TouchPhase::Start, 3, 160, 380);
    TouchPointChanged(touch, TouchPhase::Start, 4, 300, 370);
    TouchPointChanged(touch, TouchPhase::Start, 5, 228, 448);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchRight | kTouchShot | kTouchCancel);
    TouchPointChanged(touch, TouchPhase::End, 4, 0, 0);  // the browser took it
    EXPECT_EQ(HeldTouchButtons(touch), kTouchRight | kTouchCancel);
    ReleaseAllTouches(touch);
    EXPECT_EQ(HeldTouchButtons(touch), 0);
    // Moves and ends of points never seen starting change nothing.
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Move, 4, 300, 370), 0);
    TouchPointChanged(touch, TouchPhase::End, 11, 0, 0);
    EXPECT_EQ(HeldTouchButtons(touch), 0);
    // Every slot is free again: as many thumbs as there are slots can hold buttons,
    // one more holds nothing.
    for (int id = 0; id < kMaxTouchPoints; ++id) {
        TouchPointChanged(touch, TouchPhase::Start, 100 + id, 228, 448);
    }
    EXPECT_EQ(TouchPointChanged(touch, TouchPhase::Start, 200, 300, 370), 0);
    EXPECT_EQ(HeldTouchButtons(touch), kTouchCancel);
}

TEST(TouchControls, ATapBetweenTwoReadsReadsAsDownOnce) {
    TouchControls touch = Controls();
    TouchPointChanged(touch, TouchPhase::Start, 1, 300, 370);
    TouchPointChanged(touch, TouchPhase::End, 1, 300, 370);
    EXPECT_EQ(TakeTouchButtons(touch), kTouchShot);
    EXPECT_EQ(TakeTouchButtons(touch), 0);
    // A held button reads as down at every read.
    TouchPointChanged(touch, TouchPhase::Start, 2, 160, 380);
    EXPECT_EQ(TakeTouchButtons(touch), kTouchRight);
    EXPECT_EQ(TakeTouchButtons(touch), kTouchRight);
}

TEST(TouchControls, TouchButtonsAreTheGamesOwnKeys) {
    struct Case {
        int buttons;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {kTouchUp | kTouchShot, {kKeyUp, kKeyZ}},
        {kTouchDown | kTouchLeft, {kKeyDown, kKeyLeft}},
        {kTouchRight | kTouchCancel, {kKeyRight, kKeyX}},
        {kTouchPause, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        char keys[256] = {};
        PressTouchKeys(c.buttons, keys);
        int down = 0;
        for (int key = 0; key < 256; ++key) {
            down += keys[key];
        }
        EXPECT_EQ(down, static_cast<int>(c.keys.size())) << c.buttons;
        for (int key : c.keys) {
            EXPECT_EQ(keys[key], 1) << c.buttons << " " << KeyName(key);
        }
    }
    EXPECT_EQ(MenuInputOfTouch(kTouchShot), MenuInput::Confirm);
    EXPECT_EQ(MenuInputOfTouch(kTouchCancel), MenuInput::Back);
    EXPECT_EQ(MenuInputOfTouch(kTouchPause), MenuInput::Pause);
    EXPECT_EQ(MenuInputOfTouch(kTouchLeft), MenuInput::Left);
}

// The centre of a row of the open page, and points left and right on its value.
struct RowPoints {
    float y, name, lower, higher;
};

RowPoints PointsOfRow(const PauseMenu& menu, const GameSettings& settings, int row) {
    const int rows = static_cast<int>(DescribePauseMenu(menu, settings).lines.size());
    const MenuPanel panel = PauseMenuPanel(rows);
    return RowPoints{panel.firstRowY + (row + 0.5f) * panel.rowHeight, panel.x + 40.0f,
                     panel.x + panel.width * 0.6f, panel.x + panel.width * 0.95f};
}

TEST(TouchControls, EveryRowOfEachPageLiesInThePictureAndIsFoundByItsPoints) {
    for (int rows : {kMainRows, kControlRows, kBoardRows + kTableRows + 1}) {
        const MenuPanel panel = PauseMenuPanel(rows);
        EXPECT_GE(panel.x, 0);
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.y + panel.height, kScreenHeight);
        EXPECT_LE(panel.firstRowY + rows * panel.rowHeight, panel.y + panel.height);
        for (int row = 0; row < rows; ++row) {
            const float top = panel.firstRowY + row * panel.rowHeight;
            EXPECT_EQ(MenuRowAt(panel, rows, panel.x + 1, top), row);
            EXPECT_EQ(MenuRowAt(panel, rows, panel.x + panel.width - 1, top + panel.rowHeight - 1), row);
        }
        EXPECT_EQ(MenuRowAt(panel, rows, panel.x + 10, panel.firstRowY - 1), -1) << "the title";
        EXPECT_EQ(MenuRowAt(panel, rows, panel.x - 1, panel.firstRowY + 5), -1) << "left of the panel";
        EXPECT_EQ(MenuRowAt(panel, rows, panel.x + 10, panel.firstRowY + rows * panel.rowHeight), -1)
            << "the hints";
    }
}

TEST(TouchControls, TapsWorkThePauseMenu) {
    GameSettings settings;
    PauseMenu menu;
    OpenPauseMenu(menu);
    const int volume = settings.musicVolume;

    // The name of a row with a value: chosen, nothing changes.
    RowPoints music = PointsOfRow(menu, settings, kRowMusic);
    MenuResult result = TapPauseMenu(menu, settings, music.name, music.y, kBigScreen);
    EXPECT_EQ(menu.cursor, kRowMusic);
    EXPECT_FALSE(result.settingsChanged);
    EXPECT_EQ(settings.musicVolume, volume);
    // The left part of the value lowers it, the right part raises it.
    result = TapPauseMenu(menu, settings, music.lower, music.y, kBigScreen);
    EXPECT_TRUE(result.soundChanged && result.settingsChanged);
    EXPECT_EQ(settings.musicVolume, volume - 1);
    TapPauseMenu(menu, settings, music.higher, music.y, kBigScreen);
    EXPECT_EQ(settings.musicVolume, volume);

    // Outside every row nothing happens.
    result = TapPauseMenu(menu, settings, 5, 5, kBigScreen);
    EXPECT_EQ(menu.cursor, kRowMusic);
    EXPECT_TRUE(menu.open);

    // A row without a value is chosen at once: the controls page, then its way back.
    const RowPoints controls = PointsOfRow(menu, settings, kRowControls);
    TapPauseMenu(menu, settings, controls.name, controls.y, kBigScreen);
    EXPECT_EQ(menu.page, MenuPage::Controls);
    // A key's row waits for a key; a tap gives up waiting.
    const RowPoints shotKey = PointsOfRow(menu, settings, 0);
    TapPauseMenu(menu, settings, shotKey.higher, shotKey.y, kBigScreen);
    EXPECT_TRUE(menu.capturing);
    TapPauseMenu(menu, settings, shotKey.higher, shotKey.y, kBigScreen);
    EXPECT_FALSE(menu.capturing);
    EXPECT_EQ(settings.bindings, KeyBindings{});
    const RowPoints back = PointsOfRow(menu, settings, kRowBack);
    TapPauseMenu(menu, settings, back.name, back.y, kBigScreen);
    EXPECT_EQ(menu.page, MenuPage::Main);

    // Resume closes the menu; a closed menu takes no taps.
    const RowPoints resume = PointsOfRow(menu, settings, kRowResume);
    result = TapPauseMenu(menu, settings, resume.name, resume.y, kBigScreen);
    EXPECT_TRUE(result.closed);
    EXPECT_FALSE(menu.open);
    result = TapPauseMenu(menu, settings, resume.name, resume.y, kBigScreen);
    EXPECT_FALSE(result.closed || result.quit);
}

}  // namespace
