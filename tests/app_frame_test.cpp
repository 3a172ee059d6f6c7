// The application frame and the screens, run on the headless kit: start-up, the loop's
// exits, scene requests, presses across scene changes, the shutdown's leave call, and the
// title, clear and game-over screens.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "game_harness.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Bit 4 of the pad word, value 16; the title takes it as it takes Z.
constexpr int kPadShot = 1 << 4;
// Bit 5, value 32; the title takes it as it takes X.
constexpr int kPadCancel = 1 << 5;

// Builds the text that SoundsOf gives for a started sound, so that expected lists can be compared
// as plain strings.
std::string Play(const std::string& path, int type) {
    return "play " + path + " " + std::to_string(type);
}

std::string Stop(const std::string& path) {
    return "stop " + path;
}

// Passes with nothing held until `scene` is current; false if it never comes.
bool PassUntilScene(GameHarness& h, SceneId scene, int limit = 8000) {
    // The scene is checked before each pass, so none is run if it is already current. The loop
    // also stops when the program has ended, since no later pass could bring the scene.
    for (int i = 0; i < limit && h.running; i++) {
        if (h.p.core.scenes.CurrentScene == scene) {
            return true;
        }
        h.Pass();
    }
    // Checked once more because the last pass of the loop may have brought the scene.
    return h.p.core.scenes.CurrentScene == scene;
}

// From start-up to the first pass of the clear screen: a game in which 48 credits are
// held before the year ends.
void ReachClearScreen(GameHarness& h) {
    h.StartGame();
    // The credits are put in directly between two passes, so no play is needed to collect them and
    // the next tick finds all 48.
    for (int i = 0; i < 48; i++) {
        AddCredit(h.p.play);
    }
    h.Pass();  // the tick clears the year
    h.Pass();  // the clear screen is entered
}

// Gives each test its own asset folder and a game with seed 1 that is not started yet. The folder
// must stay declared before the harness: members are initialised in that order, and the harness
// takes the folder's path.
class AppFrame : public ::testing::Test {
protected:
    AssetFolder assets;
    GameHarness h{1, assets.Path()};
};

TEST_F(AppFrame, StartUpSetsUpTheKitAndLoadsInItsOrder) {
    EXPECT_EQ(h.Start(), 0);
    EXPECT_TRUE(h.kit.started);
    EXPECT_EQ(h.kit.windowTitle, "ポルカトン！！");
    // Handles are issued in call order, so the font's handle tells where it was made.
    const std::vector<HeadlessKit::LoadRecord> expected = {
        {kStageTrack, 1}, {kTitlePicture, 2}, {kTitleMusic, 3}, {kConfirmSound, 5}, {kCancelSound, 6},
    };
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(h.kit.loads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(h.kit.loads[i].path, expected[i].path) << "load " << i;
        EXPECT_EQ(h.kit.loads[i].handle, expected[i].handle) << "load " << i;
    }
    // Fills the gap between handles 3 and 5 above: the font is made after the title music and
    // before the confirm sound.
    EXPECT_EQ(GetMainFont(h.p.core), 4);
    EXPECT_EQ(h.kit.PathOf(4), "メイリオ");
    EXPECT_EQ(GetConfirmSound(h.p.core), 5);
    EXPECT_EQ(GetCancelSound(h.p.core), 6);
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone);
}

// A pass presents first and draws afterwards, so a picture drawn in one pass is shown by the flip
// of the next. That is why the first flip has nothing to show.
TEST_F(AppFrame, FirstPresentedPictureIsEmptyAndTheTitleComesFromTheSecond) {
    h.Start();
    EXPECT_EQ(h.kit.flips, 0);
    EXPECT_TRUE(h.kit.draws.empty());
    EXPECT_TRUE(h.kit.texts.empty());
    EXPECT_TRUE(h.kit.sounds.empty());

    h.Pass();  // presents what start-up drew (nothing), then draws the title
    EXPECT_EQ(h.kit.flips, 1);
    EXPECT_EQ(DrawsOf(h.kit), Strings{kTitlePicture + " 0,-2 0"});
    EXPECT_EQ(TextsOf(h.kit), Strings{"90,280 Zキーでスタート！！"});
    ASSERT_EQ(h.kit.texts.size(), 1u);
    EXPECT_EQ(h.kit.texts[0].color, h.kit.MakeColor(255, 255, 255));
}

TEST_F(AppFrame, TitleMusicLoopsFromTheFirstDrawPassAndStartsOnce) {
    h.Start();
    h.Pass();
    EXPECT_EQ(SoundsOf(h.kit), Strings{Play(kTitleMusic, 3)});
    for (int i = 0; i < 100; i++) {
        h.Pass();
        // The first pass ran before the loop, so i = 0 is pass 2.
        ASSERT_TRUE(h.kit.sounds.empty()) << "pass " << i + 2;
    }
    EXPECT_TRUE(h.kit.IsPlaying(h.p.title.TitleMusic));
}

// Runs each row on a new game, so no scene request or held button carries over from the row
// before.
TEST(TitleButtons, PressesOnTheTitle) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int pad;
        bool confirm;
        bool cancel;
        bool exits;
        SceneId nextScene;  // current scene after one more pass (when the loop goes on)
    };
    const Case cases[] = {
        {"nothing", {}, 0, false, false, false, SceneId::SceneTitle},
        {"Z", {kKeyZ}, 0, true, false, false, SceneId::ScenePlay},
        {"joypad button 1", {}, kPadShot, true, false, false, SceneId::ScenePlay},
        {"X", {kKeyX}, 0, false, true, true, SceneId::SceneTitle},
        {"joypad button 2", {}, kPadCancel, false, true, true, SceneId::SceneTitle},
        {"Z and X together", {kKeyZ, kKeyX}, 0, true, true, true, SceneId::SceneTitle},
        {"Escape", {kKeyEscape}, 0, false, false, false, SceneId::SceneTitle},
        {"arrows", {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}, 0, false, false, false, SceneId::SceneTitle},
    };
    AssetFolder assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(1, assets.Path());
        h.Start();
        // A pass with nothing held takes the start of the title music and makes the row's buttons
        // a fresh press in the next one.
        h.Pass();
        FrameInput in;
        for (int k : c.keys) {
            in.keys[k] = 1;
        }
        in.pad = c.pad;
        h.kit.input = in;
        const bool going = RunLoopPass(h.p);
        EXPECT_EQ(going, !c.exits);
        EXPECT_EQ(h.Played(kConfirmSound), c.confirm);
        EXPECT_EQ(h.Played(kCancelSound), c.cancel);
        EXPECT_EQ(h.p.core.scenes.ExitRequested, c.exits ? 1 : 0);
        // Leaving the loop does not drop the request: with Z and X together the play scene is
        // still pending although the program ends.
        EXPECT_EQ(h.p.core.scenes.PendingScene, c.confirm ? SceneId::ScenePlay : SceneId::SceneNone);
        // A request takes effect one pass later. Rows that exit stop before this, so their
        // nextScene is not compared.
        if (going) {
            h.Pass();
            EXPECT_EQ(h.p.core.scenes.CurrentScene, c.nextScene);
        }
    }
}

// No empty pass comes first here: a button already down in the very first pass counts as a fresh
// press. The music and the confirm sound then start in the same pass, music first.
TEST_F(AppFrame, ShotHeldFromProgramStartStartsAGameAtOnce) {
    h.Start();
    h.Pass({kKeyZ});
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Play(kTitleMusic, 3), Play(kConfirmSound, 1)}));
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::ScenePlay);
    h.Pass({kKeyZ});
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
}

TEST_F(AppFrame, ZAndXInOneFrameEndTheProgramWithoutAGame) {
    h.Start();
    h.Pass();
    EXPECT_FALSE(h.Pass({kKeyZ, kKeyX}));
    // The draw pass of the exit frame still ran and started both sounds.
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Play(kConfirmSound, 1), Play(kCancelSound, 1)}));
    EXPECT_EQ(DrawsOf(h.kit), Strings{kTitlePicture + " 0,-2 0"});
    // Shutdown adds to the sound records of the last pass instead of clearing them, so the list
    // below is the earlier one with a stop at its end.
    ShutDown(h.p);
    // The scene left at shutdown is the title; the requested play scene never came.
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Play(kConfirmSound, 1), Play(kCancelSound, 1), Stop(kTitleMusic)}));
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    // The player sheet is loaded on entering play, so a count of 0 shows that play was not
    // entered.
    EXPECT_EQ(CountLoads(h.kit, kPlayerSheet), 0);
    EXPECT_TRUE(h.kit.ended);
}

// Takes RunProgram through start-up, one pass and shutdown in a single call. The input is put on
// the kit beforehand, as there is no chance to set it between passes.
TEST(WholeRun, EndsWithExitCodeZero) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool close;
        Strings sounds;  // of the one pass, shutdown included
        size_t draws;
    };
    const Case cases[] = {
        {"X held from the start",
         {kKeyX},
         false,
         {Play(kTitleMusic, 3), Play(kCancelSound, 1), Stop(kTitleMusic)},
         1},
        {"window closed in the first frame", {}, true, {Stop(kTitleMusic)}, 0},
        {"window closed while Z is pressed", {kKeyZ}, true, {Stop(kTitleMusic)}, 0},
    };
    AssetFolder assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(1, assets.Path());
        for (int k : c.keys) {
            h.kit.input.keys[k] = 1;
        }
        h.kit.input.close = c.close;
        EXPECT_EQ(RunProgram(h.p), 0);
        // One flip in every row, closed windows included: the picture is presented before the
        // close ends the loop, while the update and draw passes are skipped, hence no draws and no
        // confirm sound for Z.
        EXPECT_EQ(h.kit.flips, 1);
        EXPECT_TRUE(h.kit.ended);
        EXPECT_EQ(SoundsOf(h.kit), c.sounds);
        EXPECT_EQ(h.kit.draws.size(), c.draws);
        EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    }
}

// There is one pending slot, not a queue: the second request overwrites the first, and the
// game-over screen is not even loaded.
TEST_F(AppFrame, LastRequestOfAFrameWins) {
    h.Start();
    h.Pass();
    RequestScene(h.p.core, SceneId::SceneGameOver);
    RequestScene(h.p.core, SceneId::ScenePlay);
    h.Pass();
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone);
    EXPECT_EQ(CountLoads(h.kit, kGameOverPicture), 0);
    EXPECT_EQ(CountLoads(h.kit, kPlayerSheet), 1);
}

TEST_F(AppFrame, RequestForTheCurrentSceneLeavesAndEntersItAgain) {
    h.Start();
    h.Pass();
    RequestScene(h.p.core, SceneId::SceneTitle);
    h.Pass();
    // Left (music stopped), entered again (nothing reloaded), and the music stays off.
    EXPECT_EQ(SoundsOf(h.kit), Strings{Stop(kTitleMusic)});
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone);
    // Still the one load from start-up: entering the title again reuses its picture.
    EXPECT_EQ(CountLoads(h.kit, kTitlePicture), 1);
    EXPECT_EQ(DrawsOf(h.kit), Strings{kTitlePicture + " 0,-2 0"});
}

TEST_F(AppFrame, HeldShotButtonNeverCarriesAPressIntoTheNextScene) {
    h.StartGame();
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    // Nothing is held up to shortly before the time-out, so the press that follows begins in play
    // and lasts across the scene change.
    while (h.p.play.clock.FrameCount < 7190) {
        h.Pass();
    }
    // Held through the time-out into the game-over screen: the screen stays.
    while (h.p.core.scenes.CurrentScene == SceneId::ScenePlay) {
        ASSERT_TRUE(h.Pass({kKeyZ, kKeyX}));
    }
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneGameOver);
    for (int i = 0; i < 30; i++) {
        h.Pass({kKeyZ, kKeyX});
        ASSERT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone) << "pass " << i;
    }
    // A fresh press goes to the title; held on, neither Z nor the X held all along acts there.
    h.Pass({kKeyX});
    h.Pass({kKeyZ, kKeyX});
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneTitle);
    // The first of these passes enters the title with both buttons still down. If a scene change
    // made held buttons look new, Z would start a game or X would end the program here.
    for (int i = 0; i < 30; i++) {
        ASSERT_TRUE(h.Pass({kKeyZ, kKeyX}));
        ASSERT_FALSE(h.Played(kCancelSound)) << "pass " << i;
        ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle) << "pass " << i;
        ASSERT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone) << "pass " << i;
        ASSERT_FALSE(h.Played(kConfirmSound)) << "pass " << i;
    }
    // Only a fresh press starts the next game.
    h.Pass();
    h.Pass({kKeyZ});
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::ScenePlay);
    EXPECT_TRUE(h.Played(kConfirmSound));
}

// Closes the window in different scenes and checks that shutdown stops the sound of the scene that
// is current, and no other.
TEST(Shutdown, LeavesTheSceneThatIsCurrent) {
    struct Case {
        const char* name;
        // Brings a game that is not started yet to the scene under test; the closing pass comes
        // after it.
        std::function<void(GameHarness&)> reach;
        SceneId scene;
        Strings sounds;  // of the closing pass, shutdown included
    };
    const Case cases[] = {
        {"title",
         [](GameHarness& h) {
             h.Start();
             h.Pass();
         },
         SceneId::SceneTitle,
         {Stop(kTitleMusic)}},
        {"title with a request pending",
         [](GameHarness& h) {
             // Z leaves the play scene pending. The closing pass does not carry out the request,
             // so the title is still the scene to leave.
             h.Start();
             h.Pass({kKeyZ});
         },
         SceneId::SceneTitle,
         {Stop(kTitleMusic)}},
        {"play",
         [](GameHarness& h) {
             h.StartGame();
             h.Passes(10);
         },
         SceneId::ScenePlay,
         {Stop(kStageTrack)}},
        {"game over",
         [](GameHarness& h) {
             h.StartGame();
             PassUntilScene(h, SceneId::SceneGameOver);
         },
         SceneId::SceneGameOver,
         {Stop(kGameOverSound)}},
        {"clear screen",
         [](GameHarness& h) { ReachClearScreen(h); },
         SceneId::SceneEnding,
         {Stop(kEndingMusic)}},
    };
    AssetFolder assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(1, assets.Path());
        c.reach(h);
        ASSERT_EQ(h.p.core.scenes.CurrentScene, c.scene);
        // The third argument closes the window; the pass returns false before any update or
        // drawing, so the sound list holds only what shutdown adds.
        EXPECT_FALSE(h.Pass({}, 0, true));
        ShutDown(h.p);
        EXPECT_EQ(SoundsOf(h.kit), c.sounds);
        EXPECT_TRUE(h.kit.draws.empty());
        EXPECT_EQ(h.p.core.scenes.CurrentScene, c.scene);
        EXPECT_TRUE(h.kit.ended);
    }
}

TEST_F(AppFrame, ClearScreenShowsItsPictureAndPlaysTheEndingMusicOnce) {
    ReachClearScreen(h);
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneEnding);
    // These records belong to the pass that entered the screen, the last one run by
    // ReachClearScreen: leaving play stops its track, then the draw pass starts the ending music.
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Stop(kStageTrack), Play(kEndingMusic, 1)}));
    EXPECT_EQ(DrawsOf(h.kit), Strings{kClearPicture + " 0,0 0"});
    EXPECT_TRUE(h.kit.texts.empty());
    EXPECT_EQ(CountLoads(h.kit, kClearPicture), 1);
    EXPECT_EQ(CountLoads(h.kit, kEndingMusic), 1);
    for (int i = 0; i < 200; i++) {
        ASSERT_TRUE(h.Pass());
        ASSERT_TRUE(h.kit.sounds.empty()) << "pass " << i;
        ASSERT_EQ(DrawsOf(h.kit), Strings{kClearPicture + " 0,0 0"});
    }
}

TEST_F(AppFrame, ClearScreenEndsOnAFreshPressAndIsLeftTwice) {
    ReachClearScreen(h);
    // Moves past the pass that entered the screen, so the press below falls on a later one; a
    // press in the entering pass itself gives a different order of sounds.
    h.Pass();
    EXPECT_FALSE(h.Pass({kKeyZ}));
    // The update pass leaves the screen before asking for the end; the draw pass still
    // draws; the shutdown leaves it once more.
    EXPECT_EQ(SoundsOf(h.kit), Strings{Stop(kEndingMusic)});
    EXPECT_EQ(DrawsOf(h.kit), Strings{kClearPicture + " 0,0 0"});
    ShutDown(h.p);
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Stop(kEndingMusic), Stop(kEndingMusic)}));
}

// Here Z is new in the very pass that enters the clear screen. The update pass leaves the screen
// and stops its music before the draw pass has started it, so the music is playing when the loop
// ends and only the stop at shutdown silences it.
TEST_F(AppFrame, ShotPressedAsTheClearScreenIsEnteredStillStartsAndStopsTheMusic) {
    h.StartGame();
    for (int i = 0; i < 48; i++) {
        AddCredit(h.p.play);
    }
    h.Pass();
    EXPECT_FALSE(h.Pass({kKeyZ}));
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneEnding);
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Stop(kStageTrack), Stop(kEndingMusic), Play(kEndingMusic, 1)}));
    ShutDown(h.p);
    EXPECT_EQ(SoundsOf(h.kit).back(), Stop(kEndingMusic));
    EXPECT_FALSE(h.kit.IsPlaying(h.p.ending.EndingMusic));
}

// The press comes one pass earlier than in the test above, while play is still current, so the
// clear screen sees a held button and not a new one.
TEST_F(AppFrame, ShotHeldIntoTheClearScreenDoesNotEndTheProgram) {
    h.StartGame();
    for (int i = 0; i < 48; i++) {
        AddCredit(h.p.play);
    }
    h.Pass({kKeyZ});  // pressed in the cleared frame
    for (int i = 0; i < 30; i++) {
        ASSERT_TRUE(h.Pass({kKeyZ})) << "pass " << i;
    }
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneEnding);
    // After one pass without Z, the next press is new and ends the program.
    h.Pass();
    EXPECT_FALSE(h.Pass({kKeyZ}));
}

TEST_F(AppFrame, GameOverScreenPlaysItsSoundEachVisitAndReturnsToASilentTitle) {
    h.StartGame();
    ASSERT_TRUE(PassUntilScene(h, SceneId::SceneGameOver));
    // The pass that brings the screen both stops the stage track and starts the game-over sound,
    // as PassUntilScene returns right after it.
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Stop(kStageTrack), Play(kGameOverSound, 1)}));
    EXPECT_EQ(DrawsOf(h.kit), Strings{kGameOverPicture + " 0,0 0"});
    EXPECT_EQ(TextsOf(h.kit), Strings{"0,0 Zキーでタイトルへ"});
    ASSERT_EQ(h.kit.texts.size(), 1u);
    EXPECT_EQ(h.kit.texts[0].color, h.kit.MakeColor(255, 255, 255));
    for (int i = 0; i < 50; i++) {
        h.Pass();
        ASSERT_TRUE(h.kit.sounds.empty()) << "pass " << i;
    }

    // Z: the request now, the title next pass, the sound cut off, and no title music.
    h.Pass({kKeyZ});
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneTitle);
    EXPECT_TRUE(h.kit.sounds.empty());
    h.Pass();
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    EXPECT_EQ(SoundsOf(h.kit), Strings{Stop(kGameOverSound)});
    EXPECT_EQ(DrawsOf(h.kit), Strings{kTitlePicture + " 0,-2 0"});
    EXPECT_EQ(TextsOf(h.kit), Strings{"90,280 Zキーでスタート！！"});
    // The title music was started on the first visit and is not started again, so these passes
    // stay silent.
    for (int i = 0; i < 50; i++) {
        h.Pass();
        ASSERT_TRUE(h.kit.sounds.empty()) << "pass " << i;
    }

    // The title's buttons still sound; a second game over plays the sound again.
    h.Pass({kKeyZ});
    EXPECT_EQ(SoundsOf(h.kit), Strings{Play(kConfirmSound, 1)});
    h.Pass();
    ASSERT_TRUE(PassUntilScene(h, SceneId::SceneGameOver));
    EXPECT_EQ(SoundsOf(h.kit), (Strings{Stop(kStageTrack), Play(kGameOverSound, 1)}));
    // The second visit plays the sound again but loads nothing: one load each serves the whole
    // run.
    EXPECT_EQ(CountLoads(h.kit, kGameOverPicture), 1);
    EXPECT_EQ(CountLoads(h.kit, kGameOverSound), 1);
    EXPECT_EQ(CountLoads(h.kit, kTitleMusic), 1);
}

// With no asset files, start-up still succeeds and every load gives the failure handle. Pictures
// then drop out of the draw records, while texts are still written and the scenes still change.
TEST(MissingFiles, TheGameRunsWithFailureHandles) {
    AssetFolder empty(false);
    GameHarness h(1, empty.Path());
    ASSERT_EQ(h.Start(), 0);
    for (const HeadlessKit::LoadRecord& load : h.kit.loads) {
        EXPECT_EQ(load.handle, kFailureHandle) << load.path;
    }
    h.Pass();
    EXPECT_TRUE(h.kit.draws.empty());
    EXPECT_EQ(TextsOf(h.kit), Strings{"90,280 Zキーでスタート！！"});
    // The failure handle has no path, which leaves two spaces between "play" and the type.
    EXPECT_EQ(SoundsOf(h.kit), Strings{"play  3"});  // the failure handle plays nothing
    h.Pass({kKeyZ});
    // Z and Right stay held for 200 passes so that play goes on with firing and moving while its
    // pictures and sounds are missing.
    h.Passes(200, {kKeyZ, kKeyRight});
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    EXPECT_TRUE(h.kit.draws.empty());
    EXPECT_EQ(h.kit.texts.size(), 4u);
}

}  // namespace
