// Players' habits at the keyboard: Return, the keypad's Enter and Space start a game
// and confirm as the shot does, unless the player gave them to another button, and
// Alt+Enter stays the whole screen's.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/key_codes.h"
#include "shell/key_bindings.h"

namespace {

// One keyboard state and the reading expected from it. Any of Return, the keypad's Enter and Space
// missing from `readAsSelf` must read up, even when it is held and counts as the shot.
struct Case {
    const char* what;
    std::vector<int> down;
    bool shot;                    // the game's shot key reads down
    std::vector<int> readAsSelf;  // keys the game's keyboard still shows down as themselves
};

void Check(const KeyBindings& bindings, const Case& c) {
    SCOPED_TRACE(c.what);
    // Zeroed, so keys a case doesn't list are up. `game` starts uninitialised, so the mapping
    // itself must write each entry read below.
    char pressed[256] = {};
    for (const int key : c.down) {
        pressed[key] = 1;
    }
    char game[256];
    MapGameKeys(bindings, pressed, game);
    // The shot is read at Z's place whatever key was pressed: with Space alone down, `game[kKeyZ]`
    // is set.
    EXPECT_EQ(game[kKeyZ] != 0, c.shot);
    for (const int key : {kKeyReturn, kKeyNumpadEnter, kKeySpace}) {
        const bool self = std::find(c.readAsSelf.begin(), c.readAsSelf.end(), key) != c.readAsSelf.end();
        EXPECT_EQ(game[key] != 0, self) << KeyName(key);
    }
}

TEST(KeyHabits, ReturnEnterAndSpaceAreTheShotToo) {
    const Case cases[] = {
        {"nothing", {}, false, {}},
        {"Z", {kKeyZ}, true, {}},
        {"Return", {kKeyReturn}, true, {}},
        {"the keypad's Enter", {kKeyNumpadEnter}, true, {}},
        {"Space", {kKeySpace}, true, {}},
        {"Alt+Return is the whole screen's", {kKeyLeftAlt, kKeyReturn}, false, {}},
        {"right Alt+keypad Enter too", {kKeyRightAlt, kKeyNumpadEnter}, false, {}},
        {"Alt+Space is still the shot", {kKeyLeftAlt, kKeySpace}, true, {}},
    };
    for (const Case& c : cases) {
        Check(KeyBindings{}, c);
    }
}

TEST(KeyHabits, AKeyGivenToAButtonMeansThatButtonOnly) {
    KeyBindings spaceShoots;
    // ASSERT, since after a refused binding the checks below would test the default keys instead.
    ASSERT_TRUE(BindKey(spaceShoots, Action::Shot, kKeySpace));
    KeyBindings spaceCancels;
    ASSERT_TRUE(BindKey(spaceCancels, Action::Cancel, kKeySpace));
    // Once bound, Space shows both as the shot and as itself; unbound, in the test above, it shows
    // as the shot only.
    Check(spaceShoots, {"Space given to the shot", {kKeySpace}, true, {kKeySpace}});
    Check(spaceShoots, {"Return still shoots beside it", {kKeyReturn}, true, {}});
    Check(spaceShoots, {"Z no longer does", {kKeyZ}, false, {}});
    Check(spaceCancels, {"Space given to cancel does not shoot", {kKeySpace}, false, {kKeySpace}});
    // Check looks at no cancel key, so the mapping is run again here to read X's place.
    char pressed[256] = {};
    pressed[kKeySpace] = 1;
    char game[256];
    MapGameKeys(spaceCancels, pressed, game);
    EXPECT_NE(game[kKeyX], 0) << "it cancels";
}

TEST(KeyHabits, TheHintsNameTheKeysThatShoot) {
    KeyBindings spaceShoots;
    ASSERT_TRUE(BindKey(spaceShoots, Action::Shot, kKeySpace));
    KeyBindings aShootsReturnCancels;
    ASSERT_TRUE(BindKey(aShootsReturnCancels, Action::Shot, kKeyA));
    ASSERT_TRUE(BindKey(aShootsReturnCancels, Action::Cancel, kKeyReturn));
    EXPECT_EQ(ShotKeyNames(KeyBindings{}), "Z / Enter / " + std::string(KeyName(kKeySpace)));
    // The bound key comes first, in place of Z, and Space isn't named again at the end.
    EXPECT_EQ(ShotKeyNames(spaceShoots), std::string(KeyName(kKeySpace)) + " / Enter");
    // One "Enter" covers Return and the keypad's key, so it stays while either still shoots.
    EXPECT_EQ(ShotKeyNames(aShootsReturnCancels), "A / Enter / " + std::string(KeyName(kKeySpace)))
        << "the keypad's Enter still shoots";
}

}  // namespace
