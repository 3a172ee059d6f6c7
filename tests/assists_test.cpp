// The assists around the game: its speed (the seconds between passes, the
// steps the menu offers) and toggled fire (the shot the game sees from the
// presses of the shot button).

#include "shell/game_speed.h"
#include "shell/toggled_fire.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameSpeed, OffersTheTenPerCentStepsFromFullToHalf) {
    std::string valid;
    for (int percent = 0; percent <= 120; ++percent) {
        if (GameSpeedValid(percent)) {
            valid += std::to_string(percent) + " ";
        }
    }
    EXPECT_EQ(valid, "50 60 70 80 90 100 ");
    struct Case {
        int from, by, to;
    };
    const Case cases[] = {{100, -1, 90}, {60, -1, 50},  {50, -1, 50},  {50, 1, 60},
                          {90, 1, 100},  {100, 1, 100}, {100, 0, 100}, {37, -1, 90}};
    for (const Case& c : cases) {
        EXPECT_EQ(StepGameSpeed(c.from, c.by), c.to) << c.from << " by " << c.by;
    }
    EXPECT_STREQ(GameSpeedName(50), "50 %");
    EXPECT_STREQ(GameSpeedName(100), "100 %");
    EXPECT_STREQ(GameSpeedName(55), "100 %");  // not a step: full speed
}

TEST(GameSpeed, PassesASecondAreTheSpeedsShareOfSixty) {
    for (int percent = kSlowestSpeed; percent <= kFullSpeed; percent += kSpeedStep) {
        EXPECT_NEAR(1.0 / SecondsPerPass(percent), 60.0 * percent / 100, 1e-9) << percent;
    }
    EXPECT_DOUBLE_EQ(SecondsPerPass(0), 1.0 / 60);  // nonsense reads as full speed
}

// The shot the game sees over a sequence of reads of the button, '#' down and
// '.' up, as '#' seen held and '.' not.
std::string Seen(const std::string& button, bool toggled) {
    ShotToggle toggle;
    std::string seen;
    for (const char c : button) {
        seen += ShotSeen(toggle, toggled, c == '#') ? '#' : '.';
    }
    return seen;
}

TEST(ToggledFire, APressStartsFiringAndTheNextStopsIt) {
    struct Case {
        const char* what;
        std::string button;
        std::string seen;
    };
    const Case cases[] = {
        {"one tap fires on", "..#.......", "..########"},
        {"a second tap stops", "..#....#..", "..#####..."},
        {"holding counts as one press", "..####....", "..########"},
        {"a press on the next read after a stop starts again", ".#.#.#....", ".##..#####"},
        {"held through a stop stays stopped", "#..###..", "###....."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Seen(c.button, true), c.seen) << c.what;
        EXPECT_EQ(Seen(c.button, false), c.button) << c.what << ": without the assist the button is as it is";
    }
}

// What the game records with toggled fire is what it records when the player
// holds the button over the same reads: the replay holds the game's buttons.
TEST(ToggledFire, TheGameSeesExactlyTheHeldButtonBetweenTwoTaps) {
    const std::string held = "....##########################....";
    const std::string taps = "....#.........................#...";
    EXPECT_EQ(Seen(taps, true), "....##########################....");
    EXPECT_EQ(Seen(taps, true), Seen(held, false));
}

TEST(ToggledFire, TurningTheAssistOnOrOffMidwayNeverFiresByItself) {
    ShotToggle toggle;
    EXPECT_TRUE(ShotSeen(toggle, false, true));  // held before the assist is on
    EXPECT_FALSE(ShotSeen(toggle, true, true));  // still the same hold: not a press
    EXPECT_FALSE(ShotSeen(toggle, true, false));
    EXPECT_TRUE(ShotSeen(toggle, true, true));  // a fresh press
    EXPECT_TRUE(ShotSeen(toggle, true, false));
    EXPECT_FALSE(ShotSeen(toggle, false, false));  // the assist off lets go
    EXPECT_FALSE(ShotSeen(toggle, true, false));   // and on again starts stopped
}

}  // namespace
