// The play scene and its base modules: the term clock and both clears, the time-out and
// cleared frames, the player, its shots, the credit items, the credit digits and the
// board's labels, the stage music, and a second game after a game over.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "game_harness.h"
#include "play/play_scene.h"
#include "play/pool.h"
#include "sim/trace.h"
#include "test_support.h"

namespace {

using Strings = std::vector<std::string>;

// Builds the line that SoundsOf is expected to give for a started sound. The tests use type 1 for
// the shot sound and 3 for the stage track, so a wrong play mode fails as surely as a wrong file.
std::string Play(const std::string& path, int type) {
    return "play " + path + " " + std::to_string(type);
}

std::string Stop(const std::string& path) {
    return "stop " + path;
}

// Raises the count between two passes, so the next tick meets only the final value. Adding 48 at
// once therefore clears the year on the next tick, provided the year end is not in the way.
void AddCredits(Program& p, int count) {
    for (int i = 0; i < count; i++) {
        AddCredit(p.play);
    }
}

// Passes with these keys until the clock stands at `frame` after a pass.
void PassUntilFrame(GameHarness& h, int frame, std::initializer_list<int> keys = {}) {
    // The scene check keeps the loop finite: leaving the play scene rewinds the clock, so waiting
    // on the frame alone could go on through later scenes.
    while (h.p.play.clock.FrameCount < frame && h.p.core.scenes.CurrentScene == SceneId::ScenePlay) {
        h.Pass(keys);
    }
    // Fails if the scene ended early or the clock was already past the frame. A fatal assertion in
    // a helper returns only from the helper, so the calling test still runs its remaining lines.
    ASSERT_EQ(h.p.play.clock.FrameCount, frame);
}

// Matches on the beginning alone, so a test can ask whether the months-left label is there
// whatever month it names. A text shorter than the start simply doesn't match.
bool HasTextStarting(const HeadlessKit& kit, const std::string& start) {
    for (const TextRecord& t : kit.texts) {
        if (t.text.compare(0, start.size(), start) == 0) {
            return true;
        }
    }
    return false;
}

// A program whose modules are called one by one, with every file readable.
class PlayModules : public ::testing::Test {
protected:
    // The declaration order matters. Members are built from top to bottom: the kit needs the
    // folder's path, the program needs the kit, and the reference needs the program. Destruction
    // runs the other way, so the program goes before the kit it was given.
    AssetFolder assets;
    HeadlessKit kit{1, assets.Path()};
    std::unique_ptr<Program> program = std::make_unique<Program>(kit);
    Program& p = *program;

    void SetUp() override {
        SetButtonMap(p.core);
        LoadSharedResources(p.core);
    }
    // Marks the virtual buttons as held (a counter above 0) or up for the next update.
    void Hold(std::initializer_list<int> buttons) {
        // Each call replaces the buttons of the call before, so an empty list releases everything.
        for (int& counter : p.core.input.PadHoldCount) {
            counter = 0;
        }
        for (int b : buttons) {
            p.core.input.PadHoldCount[b] = 1;
        }
    }
    // No harness pass runs between the module calls here, so records pile up until dropped. Tests
    // call this just before the one call whose output they compare.
    void ClearRecords() {
        kit.draws.clear();
        kit.texts.clear();
        kit.sounds.clear();
    }
};

class PlayScene : public ::testing::Test {
protected:
    // The folder comes before the harness because its path is an argument of the harness's
    // constructor.
    AssetFolder assets;
    GameHarness h{1, assets.Path()};
};

// ---- Term clock ----------------------------------------------------------------------

// The month that each frame of the game sets, four times over.
const std::map<int, int>& MonthStarts() {
    // Built on the first call and shared by later ones, so the month test can look up each of its
    // frames without building the map again.
    static const std::map<int, int> starts = [] {
        // Each row holds a month, then its start frame in four successive years, 7200 frames
        // apart: month 5 starts at 600, 7800, 15000 and 22200. Month 99 marks the year end, and
        // month 4 follows one frame later.
        const int rows[][5] = {
            {5, 600, 7800, 15000, 22200},    {6, 1200, 8400, 15600, 22800},   {7, 1800, 9000, 16200, 23400},
            {8, 2400, 9600, 16800, 24000},   {9, 3000, 10200, 17400, 24600},  {10, 3600, 10800, 18000, 25200},
            {11, 4200, 11400, 18600, 25800}, {12, 4800, 12000, 19200, 26400}, {1, 5400, 12600, 19800, 27000},
            {2, 6000, 13200, 20400, 27600},  {3, 6600, 13800, 21000, 28200},  {99, 7200, 14400, 21600, 28800},
            {4, 7201, 14401, 21601, 0},
        };
        std::map<int, int> m;
        for (const auto& row : rows) {
            for (int i = 1; i < 5; i++) {
                // A zero means that there is no such start. Month 4 has no entry after 28800,
                // which is why the schedule stays at 99 from there on.
                if (row[i] != 0) {
                    m[row[i]] = row[0];
                }
            }
        }
        return m;
    }();
    return starts;
}

TEST_F(PlayModules, MonthScheduleRunsFourTimesThenStaysAtYearEnd) {
    StartTermClock(p.play);
    AddCredits(p, 49);  // above 48: the year neither clears nor times out
    // The clock enters at frame 1 in month 4, and the table has no start before 600, so this value
    // must hold from the first tick, which leads to frame 2.
    int month = 4;
    int wrong = 0;
    for (int frame = 2; frame <= 30000; frame++) {
        TickTermClock(p.play);
        const auto start = MonthStarts().find(frame);
        if (start != MonthStarts().end()) {
            month = start->second;
        }
        if (p.play.clock.FrameCount != frame || p.play.clock.MonthIndex != month) {
            ADD_FAILURE() << "after the tick to " << frame << ": FrameCount " << p.play.clock.FrameCount
                          << " MonthIndex " << p.play.clock.MonthIndex << ", expected " << month;
            // Stops after five mismatches, since one wrong month start could otherwise report
            // hundreds of frames.
            if (++wrong == 5) {
                break;
            }
        }
    }
    EXPECT_EQ(p.play.clock.MonthIndex, 99);
    EXPECT_EQ(p.play.clock.YearPhase, YearRunning);
    EXPECT_EQ(p.core.scenes.PendingScene, SceneId::SceneNone);
    EXPECT_EQ(GetCreditCount(p.play), 49);
}

TEST_F(PlayModules, TheYearClearsTimesOutOrRunsOnByTheCountAtEachTick) {
    struct Case {
        const char* name;
        int setAfter;  // the count is set once the clock stands at this frame
        int credits;
        int ticks;  // ticks from entry
        int phase;
        int frame;
        int month;
        int creditsAfter;
        SceneId pending;
        int clearedAt;  // the frame whose tick cleared the year; 0 if none
    };
    // The clock enters at 1, so 7199 ticks reach frame 7200. An early clear puts the clock at 7201
    // and a late one at 14401, and further ticks leave it there: the first case clears on its
    // first tick and still shows 7201 nine ticks later. The ticks to 7200, 7201 and 7202 don't
    // clear on 48, so a count first seen at 7200 has to wait for 7203.
    const Case cases[] = {
        {"48 at the first tick", 1, 48, 10, YearCleared, 7201, 4, 0, SceneId::SceneNone, 2},
        {"48 in the middle of the year", 3000, 48, 3100, YearCleared, 7201, 4, 0, SceneId::SceneNone, 3001},
        {"48 first seen at 7199", 7198, 48, 7300, YearCleared, 7201, 4, 0, SceneId::SceneNone, 7199},
        {"48 first seen at 7200 clears late at 7203", 7199, 48, 7300, YearClearedLate, 14401, 4, 0,
         SceneId::SceneNone, 7203},
        {"47 at the year end times out", 100, 47, 7199, YearRunning, 7200, 99, 47, SceneId::SceneGameOver, 0},
        {"0 at the year end times out", 1, 0, 7199, YearRunning, 7200, 99, 0, SceneId::SceneGameOver, 0},
        {"49 never ends the year", 100, 49, 28799, YearRunning, 28800, 99, 49, SceneId::SceneNone, 0},
        {"48 at 7200 is neither a clear nor a time-out", 7199, 48, 7199, YearRunning, 7200, 99, 48,
         SceneId::SceneNone, 0},
        {"48 through 7202 is not yet a late clear", 7199, 48, 7201, YearRunning, 7202, 4, 48,
         SceneId::SceneNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one program, so the count, the pending scene and the clock are put back
        // first. Otherwise a cleared year or a requested scene would carry over into the next
        // case.
        ResetCreditCount(p.play);
        p.core.scenes.PendingScene = SceneId::SceneNone;
        StartTermClock(p.play);
        int clearedAt = 0;
        for (int tick = 1; tick <= c.ticks; tick++) {
            // Set before the tick of the same turn, so the tick out of this frame is the first to
            // see the count: with setAfter 7198 that is the tick to 7199. The phase check keeps
            // the count from being set again once the year has cleared.
            if (p.play.clock.FrameCount == c.setAfter && p.play.clock.YearPhase == YearRunning) {
                p.play.credits.CreditCount = c.credits;
            }
            const int before = p.play.clock.FrameCount;
            TickTermClock(p.play);
            if (clearedAt == 0 && p.play.clock.YearPhase != YearRunning) {
                // A clear moves the clock to 7201 or 14401, so FrameCount no longer tells when it
                // happened. The frame is worked out from the value before the tick: 3000 gives
                // 3001.
                clearedAt = before + 1;
            }
        }
        EXPECT_EQ(p.play.clock.YearPhase, c.phase);
        EXPECT_EQ(p.play.clock.FrameCount, c.frame);
        EXPECT_EQ(p.play.clock.MonthIndex, c.month);
        EXPECT_EQ(GetCreditCount(p.play), c.creditsAfter);
        EXPECT_EQ(p.core.scenes.PendingScene, c.pending);
        EXPECT_EQ(clearedAt, c.clearedAt);
    }
}

TEST_F(PlayScene, FortyEightReachedAt7199ClearsAt7203ThroughTheScene) {
    h.StartGame();
    PassUntilFrame(h, 7199);
    // Added after the pass to 7199, so the tick to 7200 is the first to see 48. That frame neither
    // clears nor times out, because the time-out needs a count below 48.
    AddCredits(h.p, 48);
    h.Pass();
    EXPECT_EQ(h.p.play.clock.FrameCount, 7200);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 99);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone);
    EXPECT_FALSE(h.kit.draws.empty());
    // At 7200 the month is 99, for which the board has no months-left label. The label returns at
    // 7201 with month 4.
    EXPECT_FALSE(HasTextStarting(h.kit, "残り"));
    h.Pass();
    EXPECT_EQ(h.p.play.clock.MonthIndex, 4);
    EXPECT_TRUE(HasTextStarting(h.kit, "残り12ヶ月"));
    h.Pass();
    EXPECT_EQ(h.p.play.clock.YearPhase, YearRunning);
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    h.Pass();
    EXPECT_EQ(h.p.play.clock.YearPhase, YearClearedLate);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneEnding);
    // The late clear behaves like the early one: the clearing pass draws nothing, and the ending
    // becomes the current scene only on the next pass.
    EXPECT_TRUE(h.kit.draws.empty());
    EXPECT_TRUE(h.kit.texts.empty());
    h.Pass();
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneEnding);
}

TEST_F(PlayScene, CountThatJumpsPastFortyEightNeverEndsTheGame) {
    h.StartGame();
    // Added in two steps because the tens digit changes only when an update sees a multiple of
    // ten. The pass at 40 sets the 4 and the pass at 47 sets the 7; going straight to 47 would
    // leave the tens at 0.
    AddCredits(h.p, 40);
    h.Pass();
    AddCredits(h.p, 7);
    h.Pass();
    ASSERT_EQ(GetCreditTens(h.p.play), 4);
    ASSERT_EQ(GetCreditUnits(h.p.play), 7);
    // Two items at the player's centre, both picked up by the next collision pass.
    SpawnCreditItem(h.p.play, GetPlayerX(h.p.play), GetPlayerY(h.p.play));
    // With both items taken in one pass, the count goes from 47 to 49 between two ticks. No tick
    // sees 48, so the year can't clear, and with more than 48 it can't time out either.
    SpawnCreditItem(h.p.play, GetPlayerX(h.p.play), GetPlayerY(h.p.play));
    h.Pass();
    EXPECT_EQ(GetCreditCount(h.p.play), 49);
    // The board still reads 47 because 49 has no entry in the digit lookup, so both digits keep
    // their last values.
    EXPECT_EQ(TextsOf(h.kit), (Strings{"380,60 残り12ヶ月", "420,200 1年目", "435,120 7単位", "410,120 4"}));
    // Frame 29000 lies beyond the fourth and last year end at 28800, so each point where the game
    // could have ended has been passed.
    PassUntilFrame(h, 29000);
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneNone);
    EXPECT_EQ(h.p.play.clock.YearPhase, YearRunning);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 99);
    EXPECT_EQ(GetCreditTens(h.p.play), 4);
    EXPECT_EQ(GetCreditUnits(h.p.play), 7);
}

TEST_F(PlayScene, TimeOutFrameIsDrawnInFullAndTheGameOverScreenFollows) {
    h.StartGame();
    PassUntilFrame(h, 7199);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 3);
    h.Pass();
    EXPECT_EQ(h.p.play.clock.FrameCount, 7200);
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    // The request is made during this pass but the scene changes on the next one, so this frame
    // still runs and draws as normal play.
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneGameOver);
    // Every layer is drawn, with the year-end board: no months-left label.
    EXPECT_EQ(TextsOf(h.kit), (Strings{"420,200 1年目", "435,120 0単位", "410,120 0"}));
    const Strings draws = DrawsOf(h.kit);
    // Seven is the least a full frame can hold: two copies of the field, the player and four board
    // pictures. Enemies, bullets, shots and items may add more in between.
    ASSERT_GE(draws.size(), 7u);
    // The field repeats every 700 frames. 7200 leaves a remainder of 200, so the copies stand at
    // 200 - 700 = -500 and at 200.
    EXPECT_EQ(draws[0], kFieldPicture + " 32,-500 0");
    EXPECT_EQ(draws[1], kFieldPicture + " 32,200 0");
    const Strings board(draws.end() - 4, draws.end());
    EXPECT_EQ(board, (Strings{kBoardTop + " 0,0 0", kBoardBottom + " 0,464 0", kBoardLeft + " 0,16 0",
                              kBoardRight + " 416,0 0"}));
    bool playerDrawn = false;
    for (const DrawRecord& d : h.kit.draws) {
        // The player is found by its picture rather than by position in the list, because the
        // number of enemy bullets drawn before it isn't fixed.
        playerDrawn = playerDrawn || d.image == h.p.play.player.PlayerCells[h.p.play.player.AnimationCell];
    }
    EXPECT_TRUE(playerDrawn);
    // The track is stopped by leaving the scene, not by the time-out itself, so no stop may be
    // recorded yet and the music must still be playing.
    for (const std::string& sound : SoundsOf(h.kit)) {
        EXPECT_NE(sound, Stop(kStageTrack));
    }
    EXPECT_TRUE(h.kit.IsPlaying(h.p.play.music.StageTrack));

    h.Pass();
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneGameOver);
    EXPECT_EQ(SoundsOf(h.kit).front(), Stop(kStageTrack));
    // Leaving rewinds the clock and keeps the month for the next entry to set.
    EXPECT_EQ(h.p.play.clock.FrameCount, 1);
    EXPECT_EQ(h.p.play.clock.YearPhase, YearRunning);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 99);
}

TEST_F(PlayScene, ClearedFrameIsDrawnEmptyAndRunsNoModule) {
    h.StartGame();
    h.Passes(10);
    // Remembered so that the held right key can prove that the player module didn't run: one move
    // would have added 3.
    const int x = h.p.play.player.PlayerX;
    AddCredits(h.p, 48);
    h.Pass({kKeyRight, kKeyZ});
    EXPECT_EQ(h.p.play.clock.YearPhase, YearCleared);
    EXPECT_EQ(h.p.play.clock.FrameCount, 7201);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 4);
    EXPECT_EQ(GetCreditCount(h.p.play), 0);
    EXPECT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneEnding);
    EXPECT_EQ(h.p.play.player.PlayerX, x);
    // Z is held in this pass, so the counter would have gone up if the shots had been updated. The
    // clear is decided before the modules get their turn.
    EXPECT_EQ(h.p.play.shots.FireCounter, 0);
    EXPECT_TRUE(h.kit.draws.empty());
    EXPECT_TRUE(h.kit.texts.empty());
    EXPECT_TRUE(h.kit.sounds.empty());
    h.Pass();
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneEnding);
    EXPECT_EQ(DrawsOf(h.kit), Strings{kClearPicture + " 0,0 0"});
}

// The layer a file belongs to, in the order the play scene draws them; -1 for none.
int LayerOf(const std::string& path) {
    if (path == kFieldPicture) {
        return 0;
    }
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The closing slash matters: without it, the enemy folder's prefix further down would
    // also match the enemy bullet folder.
    if (path.rfind("イラスト/エネミーバレット/", 0) == 0) {
        return 1;
    }
    if (path == kShotPicture) {
        return 2;
    }
    // The overlay shares the player's layer because both are drawn by the player's own draw call,
    // the sheet first.
    if (path == kPlayerSheet || path == kHitOverlay) {
        return 3;
    }
    if (path.rfind("イラスト/エネミー/", 0) == 0) {
        return 4;
    }
    if (path == kItemPicture) {
        return 5;
    }
    if (path.rfind("イラスト/ボード/", 0) == 0) {
        return 6;
    }
    // The layer test fails on -1, so a picture from a new folder has to be given a layer here
    // before the play scene may draw it.
    return -1;
}

TEST_F(PlayScene, EntryLoadsModuleByModuleInItsOrder) {
    h.Start();
    h.Pass({kKeyZ});
    // Counted after the title pass that takes the Z, so what follows in the list was loaded by the
    // entry pass alone.
    const size_t before = h.kit.loads.size();
    h.Pass();
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    // The first load of each module's files, in the order the entry runs the modules.
    const std::vector<std::vector<std::string>> modules = {
        {"サウンド/システム/雑魚撃破音.wav", "サウンド/システム/自機撃墜音.wav"},
        {kShotPicture, kShotSound},
        {kBoardTop, kBoardBottom, kBoardLeft, kBoardRight},
        {kPlayerSheet, kHitOverlay},
        {"イラスト/エネミー/"},
        {kFieldPicture},
        {"イラスト/エネミーバレット/", "サウンド/敵機用/ショット2.wav"},
        {kItemPicture},
    };
    size_t at = before;
    for (size_t m = 0; m < modules.size(); m++) {
        size_t loaded = 0;
        // Takes loads for as long as they belong to the current module. The first foreign path
        // ends the run and must belong to the next module, so a load out of turn leaves some
        // module short or some loads unclaimed.
        while (at < h.kit.loads.size()) {
            bool ours = false;
            for (const std::string& prefix : modules[m]) {
                ours = ours || h.kit.loads[at].path.rfind(prefix, 0) == 0;
            }
            if (!ours) {
                break;
            }
            loaded += 1;
            at += 1;
        }
        // At least one load per listed path is needed. A folder prefix counts as one entry but may
        // cover many files, so more is allowed.
        EXPECT_GE(loaded, modules[m].size())
            << "module " << m << ", next load " << (at < h.kit.loads.size() ? h.kit.loads[at].path : "none");
    }
    EXPECT_EQ(at, h.kit.loads.size());
    // The board pictures load top, bottom, left, right.
    const std::vector<std::string> board = {kBoardTop, kBoardBottom, kBoardLeft, kBoardRight};
    for (size_t i = 0; i < board.size(); i++) {
        // The four loads before the board are the two shared sound effects, the shot picture and
        // the shot sound. A load added ahead of the board shifts this offset.
        EXPECT_EQ(h.kit.loads[before + 4 + i].path, board[i]);
    }
}

TEST_F(PlayScene, LayersAreDrawnBackToFront) {
    h.StartGame();
    bool seenAll = false;
    for (int pass = 0; pass < 3000 && !seenAll && h.p.core.scenes.CurrentScene == SceneId::ScenePlay;
         pass++) {
        // An item stays in the field for some 281 passes, so a new one each 100 passes keeps the
        // item layer filled while the test waits for enemies and their bullets to appear as well.
        if (pass % 100 == 0) {
            SpawnCreditItem(h.p.play, 60.0, 0.0);
        }
        h.Pass({kKeyZ});
        std::vector<int> layers;
        for (const DrawRecord& d : h.kit.draws) {
            layers.push_back(LayerOf(h.kit.PathOf(d.image)));
        }
        std::vector<bool> present(7, false);
        for (size_t i = 0; i < layers.size(); i++) {
            ASSERT_GE(layers[i], 0) << h.kit.PathOf(h.kit.draws[i].image);
            // Neighbours may share a layer, since one layer can draw many pictures, but the number
            // may not fall. A single draw out of order fails at once.
            ASSERT_TRUE(i == 0 || layers[i - 1] <= layers[i]) << "pass " << pass << ", draw " << i;
            present[static_cast<size_t>(layers[i])] = true;
        }
        // The loop ends at the first pass in which all seven layers are present together; layers
        // seen in different passes don't add up.
        seenAll = std::find(present.begin(), present.end(), false) == present.end();
    }
    EXPECT_TRUE(seenAll) << "no pass drew every layer";
}

TEST_F(PlayScene, CreditPickedUpShowsOnTheBoardInTheSamePass) {
    h.StartGame();
    // The count is brought to 9 and shown first, so that the pick-up crosses a ten and both digits
    // have to change in the same pass.
    AddCredits(h.p, 9);
    h.Pass();
    SpawnCreditItem(h.p.play, GetPlayerX(h.p.play) + 20.0, GetPlayerY(h.p.play) - 20.0);
    h.Pass();
    EXPECT_EQ(GetCreditCount(h.p.play), 10);
    // The only item sat in slot 0, so getting 0 back shows that the pick-up freed it.
    EXPECT_EQ(FindFreeSlot(h.p.play.items.CreditItemPool), 0);
    EXPECT_EQ(TextsOf(h.kit), (Strings{"380,60 残り12ヶ月", "420,200 1年目", "435,120 0単位", "410,120 1"}));
}

TEST_F(PlayScene, EscapeDuringPlayChangesNothing) {
    // A second game with the same seed and the same keys except Escape. Both must give the same
    // trace line after each pass, so any effect of Escape shows up in the first pass where it
    // occurs.
    GameHarness plain(1, assets.Path());
    h.Start();
    plain.Start();
    std::string withEscape;
    std::string without;
    for (int pass = 1; pass <= 400; pass++) {
        // Pass 2 presses Z on the title to start the game, and passes 101 to 129 hold it to fire.
        // In the others the player is steered left, so Escape is tried together with both moving
        // and shooting.
        const bool press = pass == 2 || (pass > 100 && pass < 130);
        if (press) {
            h.Pass({kKeyZ, kKeyEscape});
            plain.Pass({kKeyZ});
        } else {
            h.Pass({kKeyEscape, kKeyLeft});
            plain.Pass({kKeyLeft});
        }
        // The trace line is appended to the string, so both are emptied first; otherwise the
        // comparison would drag the earlier passes along.
        withEscape.clear();
        without.clear();
        AppendTraceLine(h.p, h.kit, pass, withEscape);
        AppendTraceLine(plain.p, plain.kit, pass, without);
        ASSERT_EQ(withEscape, without) << "pass " << pass;
    }
    EXPECT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
}

// ---- Player ----------------------------------------------------------------------------

TEST_F(PlayModules, PlayerStepsThreePixelsAndStopsAtItsBounds) {
    struct Case {
        const char* name;
        int button;
        bool vertical;
        int step;
        int bound;
    };
    // Each distance to a bound is a multiple of 3, so the player lands on it exactly: right after
    // 60 moves (192 + 180 = 372), left after 56, up after 104, down after 21. The 150 moves
    // therefore leave plenty of pushing against each bound.
    const Case cases[] = {
        {"right", 2, false, 3, 372},
        {"left", 1, false, -3, 24},
        {"up", 3, true, -3, 24},
        {"down", 0, true, 3, 399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadPlayerImages(p.play);
        ResetPlayer(p.play);
        p.play.clock.FrameCount = 1;
        const int start = c.vertical ? 336 : 192;
        for (int k = 1; k <= 150; k++) {
            Hold({c.button});
            MovePlayer(p.play);
            const int moved = start + c.step * k;
            const int expected = c.step > 0 ? std::min(moved, c.bound) : std::max(moved, c.bound);
            const int at = c.vertical ? p.play.player.PlayerY : p.play.player.PlayerX;
            const int other = c.vertical ? p.play.player.PlayerX : p.play.player.PlayerY;
            ASSERT_EQ(at, expected) << "move " << k;
            // The other axis has to stay at its start value, so a button that also moves the
            // player sideways to its direction is caught.
            ASSERT_EQ(other, c.vertical ? 192 : 336) << "move " << k;
        }
    }
}

TEST_F(PlayModules, OppositeDirectionsCancel) {
    LoadPlayerImages(p.play);
    ResetPlayer(p.play);
    p.play.clock.FrameCount = 1;
    for (int k = 0; k < 10; k++) {
        Hold({p.core.input.ButtonLeft, p.core.input.ButtonRight, p.core.input.ButtonUp,
              p.core.input.ButtonDown});
        MovePlayer(p.play);
    }
    EXPECT_EQ(p.play.player.PlayerX, 192);
    EXPECT_EQ(p.play.player.PlayerY, 336);
    // At frame 1 the animation is in its first column, and the left row begins at cell 8. The
    // picture follows the held buttons even though the position doesn't change.
    EXPECT_EQ(p.play.player.AnimationCell, 8);  // the left row wins
}

TEST_F(PlayModules, AnimationCellFollowsTheFrameCountAndTheSidewaysMovement) {
    struct Case {
        int frame;
        std::vector<int> buttons;
        int cell;
    };
    // The column is the frame count divided by 6, modulo 4, and the row adds 4 for right or 8 for
    // left. Frame 47 gives 7, so column 3: cell 3 at rest, 7 to the right, 11 to the left. Up and
    // down don't change the row, and left beats right when both are held.
    const Case cases[] = {
        {1, {}, 0},    {5, {}, 0},   {6, {}, 1},   {23, {}, 3},   {24, {}, 0},      {25, {}, 0},
        {30, {}, 1},   {47, {}, 3},  {47, {2}, 7}, {47, {1}, 11}, {47, {1, 2}, 11}, {12, {2}, 6},
        {18, {1}, 11}, {47, {3}, 3}, {47, {0}, 3}, {7201, {}, 0}, {7206, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        LoadPlayerImages(p.play);
        ResetPlayer(p.play);
        p.play.clock.FrameCount = c.frame;
        // The buttons come in a vector, which can't be passed as an initializer list, so
        // everything is released first and the counters are set one by one.
        Hold({});
        for (int b : c.buttons) {
            p.core.input.PadHoldCount[b] = 1;
        }
        MovePlayer(p.play);
        EXPECT_EQ(p.play.player.AnimationCell, c.cell);
    }
}

TEST_F(PlayModules, StunnedPlayerStandsStillWithItsOverlay) {
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    LoadPlayerImages(p.play);
    ResetPlayer(p.play);
    // Frame 30 gives column 1, and moving right adds 4, hence cell 5. The same move takes the
    // player from 192 to 195.
    p.play.clock.FrameCount = 30;
    Hold({p.core.input.ButtonRight});
    UpdatePlayer(p.play);
    const int cell = p.play.player.AnimationCell;
    ASSERT_EQ(cell, 5);
    // One more held pass would fire from here, so a counter still at 5 and an empty slot 0 show
    // that the stun held back the shot.
    p.play.shots.FireCounter = 5;
    // Slot 3 is used on purpose: a newly fired shot would take slot 0, so the check for a free
    // slot 0 can tell the two apart.
    PlayerShot& inFlight = p.play.shots.PlayerShotPool[3];
    inFlight = PlayerShot{ShotFlying, 10, 4, 100.0, 200.0, kPlayerShotSpeed};
    // The shot is written straight into the pool instead of being spawned, so the slot has to be
    // marked as taken separately.
    MarkShotSlotTaken(p.play, 3);
    p.play.collisions.HitState = HitStunned;
    // At frame 40 a player free to move right would show cell 6, and X would be 198. The frame is
    // changed so that a frozen cell can be told from one that merely hasn't advanced yet.
    p.play.clock.FrameCount = 40;
    Hold({p.core.input.ButtonRight, p.core.input.ButtonShot});
    UpdatePlayer(p.play);
    UpdatePlayerShots(p.play);
    EXPECT_EQ(p.play.player.PlayerX, 195);
    EXPECT_EQ(p.play.player.AnimationCell, cell);
    EXPECT_EQ(p.play.shots.FireCounter, 5);
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), 0);
    EXPECT_EQ(inFlight.y, 200.0);  // the pencils in flight wait for the student
    EXPECT_EQ(inFlight.age, 4);
    ClearRecords();
    DrawPlayer(p.play);
    // Pictures are placed 23 pixels right of and below the stored position: 195 + 23 = 218 and 336
    // + 23 = 359. The overlay must come second to lie on top of the sheet.
    EXPECT_EQ(DrawsOf(kit), (Strings{kPlayerSheet + " 218,359 1", kHitOverlay + " 218,359 1"}));
    ASSERT_EQ(kit.draws.size(), 2u);
    EXPECT_EQ(kit.draws[0].image, p.play.player.PlayerCells[cell]);
}

TEST_F(PlayScene, PlayerStartsAtItsPlaceAndIsDrawnThere) {
    h.StartGame();
    EXPECT_EQ(h.p.play.player.PlayerX, 192);
    EXPECT_EQ(h.p.play.player.PlayerY, 336);
    int found = 0;
    for (const DrawRecord& d : h.kit.draws) {
        if (d.image == h.p.play.player.PlayerCells[0]) {
            found += 1;
            EXPECT_EQ(d.x, 215.0f);
            EXPECT_EQ(d.y, 359.0f);
            EXPECT_EQ(d.transparent, 1);
        }
    }
    EXPECT_EQ(found, 1);
    // Every cell of the sheet is a picture of its own.
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(h.kit.PathOf(h.p.play.player.PlayerCells[i]), kPlayerSheet);
        // Compares each pair of handles once. Two cells with the same handle would mean that one
        // part of the sheet was cut out twice.
        for (int j = 0; j < i; j++) {
            EXPECT_NE(h.p.play.player.PlayerCells[i], h.p.play.player.PlayerCells[j]);
        }
    }
}

// ---- Player shots ----------------------------------------------------------------------

TEST_F(PlayModules, ShotsComeEverySixthHeldPass) {
    struct Case {
        const char* held;   // 'H' held, '.' up, one mark per update pass
        const char* fired;  // 'F' where a shot and its sound come
    };
    // A shot comes on the sixth held pass in a row, and one released pass starts the count again.
    // In the second row four held passes are lost, so the shot comes six passes after the gap, on
    // pass 11. In the last row the count never gets beyond one.
    const Case cases[] = {
        {"HHHHHHHHHHHHHHHHHH", ".....F.....F.....F"},
        {"HHHH.HHHHHH", "..........F"},
        {"HHHHH.HHHHHHHHHHH", "...........F....."},
        {"H.H.H.H.H.H.H.H.", "................"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        LoadPlayerShotAssets(p.play);
        ResetPlayerShots(p.play);
        LoadPlayerImages(p.play);
        ResetPlayer(p.play);
        // Resetting the shots leaves this counter alone, so without this line a case would begin
        // with the count that the one before it left behind.
        p.play.shots.FireCounter = 0;
        int live = 0;
        for (size_t i = 0; c.held[i] != '\0'; i++) {
            Hold({});
            if (c.held[i] == 'H') {
                Hold({p.core.input.ButtonShot});
            }
            ClearRecords();
            UpdatePlayerShots(p.play);
            const bool fired = c.fired[i] == 'F';
            EXPECT_EQ(SoundsOf(kit), fired ? Strings{Play(kShotSound, 1)} : Strings{}) << "pass " << i + 1;
            live += fired ? 1 : 0;
            int active = 0;
            for (int s = 0; s < kShotCapacity; s++) {
                // A live shot has state 1 and a free slot 0, so the sum is the number of shots in
                // flight. It can only grow here: from y 336 a shot stays in the field for 17
                // moves, more than any of these cases gives it.
                active += p.play.shots.PlayerShotPool[s].state;
            }
            EXPECT_EQ(active, live) << "pass " << i + 1;
        }
    }
}

TEST_F(PlayModules, ShotIsBornAtThePlayerAndClimbsTwentyPixelsAMove) {
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    LoadPlayerImages(p.play);
    ResetPlayer(p.play);
    p.play.player.PlayerX = 100;
    p.play.player.PlayerY = 200;
    // One short of six, so the single held update that follows fires.
    p.play.shots.FireCounter = 5;
    Hold({p.core.input.ButtonShot});
    UpdatePlayerShots(p.play);
    ASSERT_EQ(p.play.shots.PlayerShotPool[0].state, 1);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].x, 100);
    // The shot still stands at the player's height with age 0 after the update that fired it, so
    // its first move comes with the next one.
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].y, 200);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].age, 0);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].power, 10);
    ClearRecords();
    DrawPlayerShots(p.play);
    EXPECT_EQ(DrawsOf(kit), Strings{kShotPicture + " 123,223 1"});
    // Releasing the button clears the counter but doesn't hold up the shot: it moves from 200 to
    // 180 in the same update.
    Hold({});
    UpdatePlayerShots(p.play);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].y, 180);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].x, 100);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].age, 1);
    EXPECT_EQ(p.play.shots.FireCounter, 0);
}

TEST_F(PlayModules, ShotLeavesTheFieldOnTheMoveThatTakesItAboveMinusSeven) {
    struct Case {
        double y;
        int lastMoveInField;
    };
    // A shot is kept at -7 and removed beyond it. From 399 the 20th move reaches -1 and the 21st
    // -21; from 13 the first move reaches exactly -7 and stays; from 12 it reaches -8 and is gone
    // at once.
    const Case cases[] = {{399, 20}, {24, 1}, {336, 17}, {13, 1}, {12, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        LoadPlayerShotAssets(p.play);
        ResetPlayerShots(p.play);
        p.play.player.PlayerX = 24;
        p.play.player.PlayerY = static_cast<int>(c.y);
        SpawnPlayerShot(p.play);
        for (int move = 1; move <= c.lastMoveInField + 1; move++) {
            MovePlayerShots(p.play);
            ASSERT_EQ(p.play.shots.PlayerShotPool[0].state, move <= c.lastMoveInField ? 1 : 0)
                << "move " << move;
            // The age also counts the move that removes the shot, so freeing the slot doesn't
            // clear the age.
            ASSERT_EQ(p.play.shots.PlayerShotPool[0].age, move);
        }
    }
    // The one fired at 399 is drawn at -1 after its 20th move.
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    p.play.player.PlayerX = 372;
    p.play.player.PlayerY = 399;
    SpawnPlayerShot(p.play);
    for (int move = 0; move < 20; move++) {
        MovePlayerShots(p.play);
    }
    ClearRecords();
    DrawPlayerShots(p.play);
    EXPECT_EQ(DrawsOf(kit), Strings{kShotPicture + " 395,22 1"});
}

TEST_F(PlayModules, FullShotPoolStillSoundsAndTakesTheLowestFreeSlot) {
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    LoadPlayerImages(p.play);
    ResetPlayer(p.play);
    for (int i = 0; i < 200; i++) {
        SpawnPlayerShot(p.play);
    }
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), -1);
    p.play.shots.FireCounter = 5;
    Hold({p.core.input.ButtonShot});
    ClearRecords();
    FirePlayerShots(p.play);
    // The sound goes with the firing, not with the slot: it plays although there is no room for
    // the shot.
    EXPECT_EQ(SoundsOf(kit), Strings{Play(kShotSound, 1)});
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), -1);
    FreeSlot(p.play.shots.PlayerShotPool[150]);
    // Freed after 150, so that the lowest slot is also not the one freed first. Slot 7 must be
    // taken next, and 150 after it.
    FreeSlot(p.play.shots.PlayerShotPool[7]);
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), 7);
    p.play.player.PlayerX = 300;
    SpawnPlayerShot(p.play);
    EXPECT_EQ(p.play.shots.PlayerShotPool[7].x, 300);
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), 150);
}

TEST_F(PlayModules, FireCounterSurvivesTheSceneEntry) {
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    LoadPlayerImages(p.play);
    ResetPlayer(p.play);
    // With 4 kept across the reload, the first held update brings the count to 5 and fires
    // nothing; the second reaches 6 and fires. A cleared counter would need six.
    p.play.shots.FireCounter = 4;
    SpawnPlayerShot(p.play);
    LoadPlayerShotAssets(p.play);
    ResetPlayerShots(p.play);
    EXPECT_EQ(p.play.shots.FireCounter, 4);
    EXPECT_EQ(FindFreeSlot(p.play.shots.PlayerShotPool), 0);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].state, 0);
    Hold({p.core.input.ButtonShot});
    UpdatePlayerShots(p.play);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].state, 0);
    UpdatePlayerShots(p.play);
    EXPECT_EQ(p.play.shots.PlayerShotPool[0].state, 1);
}

// ---- Credit items ----------------------------------------------------------------------

TEST_F(PlayScene, ItemFalls281TimesInPlayAndIsGoneAfterThe282nd) {
    h.StartGame();
    SpawnCreditItem(h.p.play, 50.0, 0.0);  // far to the left of the standing player
    h.Passes(281);
    ASSERT_EQ(h.p.play.items.CreditItemPool[0].state, 1);
    // An item falls 1.6 pixels a pass, so 281 falls make 449.6. The sum builds up rounding errors
    // in floating point, hence the tolerance. The next fall gives 451.2, below the limit of 450.
    EXPECT_NEAR(h.p.play.items.CreditItemPool[0].y, 449.6, 1e-9);
    EXPECT_EQ(h.p.play.items.CreditItemPool[0].x, 50.0);
    bool drawn = false;
    for (const DrawRecord& d : h.kit.draws) {
        if (h.kit.PathOf(d.image) == kItemPicture) {
            drawn = true;
            EXPECT_EQ(d.x, 73.0f);
            EXPECT_EQ(d.y, 472.0f);
            EXPECT_EQ(d.transparent, 1);
        }
    }
    EXPECT_TRUE(drawn);
    h.Pass();
    EXPECT_EQ(h.p.play.items.CreditItemPool[0].state, 0);
    for (const DrawRecord& d : h.kit.draws) {
        EXPECT_NE(h.kit.PathOf(d.image), kItemPicture);
    }
    EXPECT_EQ(GetCreditCount(h.p.play), 0);
}

TEST_F(PlayModules, ItemIsRemovedByTheFallThatTakesItBelow450) {
    struct Case {
        double y;
        int fallsInPlay;
    };
    // From 448.5 the first fall reaches 450.1 and removes the item. From 448.3 it reaches 449.9
    // and the item lives one fall longer. From -50, 312 falls make 499.2 and end at 449.2.
    const Case cases[] = {{448.5, 0}, {448.3, 1}, {440.0, 6}, {-50.0, 312}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ResetCreditItems(p.play);
        LoadCreditItemImage(p.play);
        SpawnCreditItem(p.play, 100.0, c.y);
        for (int fall = 1; fall <= c.fallsInPlay + 1; fall++) {
            UpdateCreditItems(p.play);
            ASSERT_EQ(p.play.items.CreditItemPool[0].state, fall <= c.fallsInPlay ? 1 : 0) << "fall " << fall;
            ASSERT_EQ(p.play.items.CreditItemPool[0].x, 100.0);
        }
    }
}

TEST_F(PlayModules, ItemPoolHoldsThirtyAndReusesTheLowestFreeSlot) {
    ResetCreditItems(p.play);
    LoadCreditItemImage(p.play);
    for (int i = 0; i < 30; i++) {
        SpawnCreditItem(p.play, i, 10.0);
    }
    EXPECT_EQ(FindFreeSlot(p.play.items.CreditItemPool), -1);
    SpawnCreditItem(p.play, 99.0, 99.0);  // lost
    // The spawn into the full pool must leave the thirty items as they were, rather than overwrite
    // one of them.
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(p.play.items.CreditItemPool[i].x, i);
        EXPECT_EQ(p.play.items.CreditItemPool[i].y, 10);
    }
    FreeSlot(p.play.items.CreditItemPool[12]);
    // Freed after 12, so that taking slot 5 shows that the lowest free slot wins, not the one that
    // has been free longest.
    FreeSlot(p.play.items.CreditItemPool[5]);
    SpawnCreditItem(p.play, 77.5, 3.0);
    EXPECT_EQ(p.play.items.CreditItemPool[5].state, 1);
    EXPECT_EQ(p.play.items.CreditItemPool[5].x, 77.5);
    EXPECT_EQ(FindFreeSlot(p.play.items.CreditItemPool), 12);
    ResetCreditItems(p.play);
    LoadCreditItemImage(p.play);
    EXPECT_EQ(FindFreeSlot(p.play.items.CreditItemPool), 0);
    for (int i = 0; i < 30; i++) {
        EXPECT_EQ(p.play.items.CreditItemPool[i].state, 0);
    }
}

TEST_F(PlayModules, ItemsAreDrawnFromTheirCornerWithTheSumTruncatedTowardZero) {
    struct Case {
        double x;
        double y;
        const char* at;
    };
    // The offset of 23 is added and the fraction then dropped toward zero. -30.5 gives -7.5 and is
    // drawn at -7, where rounding down would give -8; -23.5 gives -0.5 and is drawn at 0.
    const Case cases[] = {
        {0.0, 0.0, "23,23"},      {10.7, 5.9, "33,28"},         {-30.5, -23.5, "-7,0"},
        {-24.9, -40.2, "-1,-17"}, {351.99, 399.999, "374,422"},
    };
    ResetCreditItems(p.play);
    LoadCreditItemImage(p.play);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Clears the item of the case before, so that exactly one picture is drawn.
        ResetCreditItems(p.play);
        LoadCreditItemImage(p.play);
        SpawnCreditItem(p.play, c.x, c.y);
        ClearRecords();
        DrawCreditItems(p.play);
        EXPECT_EQ(DrawsOf(kit), Strings{kItemPicture + " " + c.at + " 1"});
    }
}

// ---- Credit digits and the board --------------------------------------------------------

TEST_F(PlayModules, CreditDigitsSpellTheCountWhenItGrowsOneByOne) {
    ResetCreditDigits(p.play);
    // Growing by one passes through each multiple of ten, which is the only way the tens digit
    // stays right. 48 is the last count the lookup knows.
    for (int n = 0; n <= 48; n++) {
        p.play.credits.CreditCount = n;
        UpdateCreditDigits(p.play);
        EXPECT_EQ(GetCreditTens(p.play), n / 10) << n;
        EXPECT_EQ(GetCreditUnits(p.play), n % 10) << n;
    }
}

TEST_F(PlayModules, CreditDigitsFollowTheirLookupWhenTheCountJumps) {
    struct Case {
        std::vector<int> counts;  // one per update pass
        int tens;
        int units;
    };
    // The units follow any count from 0 to 48, but the tens change only on 0, 10, 20, 30 or 40. So
    // 9 then 11 shows 01, and 39 then 41 shows 01 as well. Counts above 48 or below 0 change
    // neither digit: after 20, 7, -1 and -10 the board still reads 27.
    const Case cases[] = {
        {{9, 11}, 0, 1},
        {{9, 11, 12, 19}, 0, 9},
        {{9, 11, 20}, 2, 0},
        {{25}, 0, 5},
        {{5, 30}, 3, 0},
        {{39, 41}, 0, 1},
        {{30, 39, 41, 45}, 3, 5},
        {{40, 47, 49}, 4, 7},
        {{40, 47, 49, 50, 60, 100, 2000}, 4, 7},
        {{40, 48}, 4, 8},
        {{40, 47, 0}, 0, 0},
        {{20, 7, -1, -10}, 2, 7},
    };
    for (const Case& c : cases) {
        std::string name;
        for (int n : c.counts) {
            name += std::to_string(n) + " ";
        }
        SCOPED_TRACE(name);
        ResetCreditDigits(p.play);
        for (int n : c.counts) {
            p.play.credits.CreditCount = n;
            UpdateCreditDigits(p.play);
        }
        EXPECT_EQ(GetCreditTens(p.play), c.tens);
        EXPECT_EQ(GetCreditUnits(p.play), c.units);
    }
}

TEST_F(PlayModules, MonthsLeftLabelFollowsTheMonthIndex) {
    struct Case {
        int month;
        const char* text;  // nullptr: no label
        bool red;
    };
    // The year starts in month 4 with 12 months left and ends in month 3 with one. The last three
    // months are red. Single digits have a space in front to keep the width, and any value outside
    // 1 to 12 draws no label.
    const Case cases[] = {
        {4, "残り12ヶ月", false},  {5, "残り11ヶ月", false},  {6, "残り10ヶ月", false},
        {7, "残り 9ヶ月", false},  {8, "残り 8ヶ月", false},  {9, "残り 7ヶ月", false},
        {10, "残り 6ヶ月", false}, {11, "残り 5ヶ月", false}, {12, "残り 4ヶ月", false},
        {1, "残り 3ヶ月", true},   {2, "残り 2ヶ月", true},   {3, "残り 1ヶ月", true},
        {99, nullptr, false},      {0, nullptr, false},       {13, nullptr, false},
        {-1, nullptr, false},
    };
    LoadBoardImages(p.play);
    const unsigned white = kit.MakeColor(255, 255, 255);
    const unsigned red = kit.MakeColor(255, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        p.play.clock.MonthIndex = c.month;
        ClearRecords();
        DrawStatusBoard(p.play);
        ASSERT_EQ(kit.texts.size(), c.text != nullptr ? 4u : 3u);
        if (c.text != nullptr) {
            EXPECT_EQ(TextsOf(kit)[0], std::string("380,60 ") + c.text);
            EXPECT_EQ(kit.texts[0].color, c.red ? red : white);
        }
        // Counted from the end, because the year label is third from last whether or not the
        // months-left label comes before it.
        EXPECT_EQ(TextsOf(kit)[kit.texts.size() - 3], "420,200 1年目");
    }
}

TEST_F(PlayModules, StatusBoardDrawsItsFramesThenItsLabelsInWhite) {
    LoadBoardImages(p.play);
    p.play.clock.MonthIndex = 4;
    // The digits are set on the board directly, without the count, so this test depends only on
    // drawing. The units label is drawn before the tens.
    p.play.board.CreditTens = 2;
    p.play.board.CreditUnits = 5;
    ClearRecords();
    DrawStatusBoard(p.play);
    EXPECT_EQ(DrawsOf(kit), (Strings{kBoardTop + " 0,0 0", kBoardBottom + " 0,464 0", kBoardLeft + " 0,16 0",
                                     kBoardRight + " 416,0 0"}));
    EXPECT_EQ(TextsOf(kit), (Strings{"380,60 残り12ヶ月", "420,200 1年目", "435,120 5単位", "410,120 2"}));
    for (const TextRecord& t : kit.texts) {
        EXPECT_EQ(t.color, kit.MakeColor(255, 255, 255)) << t.text;
    }
    const char* const units[] = {"0単位", "1単位", "2単位", "3単位", "4単位",
                                 "5単位", "6単位", "7単位", "8単位", "9単位"};
    for (int u = 0; u < 10; u++) {
        // Covers the tens from 0 to 4, the range the digit lookup can produce, with each unit.
        // That would reveal a label chosen by the wrong digit.
        for (int t = 0; t < 5; t++) {
            p.play.board.CreditTens = t;
            p.play.board.CreditUnits = u;
            ClearRecords();
            DrawStatusBoard(p.play);
            EXPECT_EQ(TextsOf(kit)[2], std::string("435,120 ") + units[u]);
            EXPECT_EQ(TextsOf(kit)[3], "410,120 " + std::to_string(t));
        }
    }
}

TEST_F(PlayModules, FieldBackgroundScrollsInTwoCopies) {
    struct Case {
        int frame;
        const char* first;
        const char* second;
    };
    // The second copy stands at the frame count modulo 700 and the first 700 pixels above it. At
    // 699 they are at -1 and 699; at 700 both jump back to -700 and 0, which continues the picture
    // without a gap. 14401 leaves 401, so -299 and 401.
    const Case cases[] = {
        {1, "32,-699", "32,1"},       {2, "32,-698", "32,2"},    {699, "32,-1", "32,699"},
        {700, "32,-700", "32,0"},     {1399, "32,-1", "32,699"}, {7200, "32,-500", "32,200"},
        {14401, "32,-299", "32,401"},
    };
    LoadFieldBackground(p.play);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        p.play.clock.FrameCount = c.frame;
        ClearRecords();
        DrawFieldBackground(p.play);
        EXPECT_EQ(DrawsOf(kit),
                  (Strings{kFieldPicture + " " + c.first + " 0", kFieldPicture + " " + c.second + " 0"}));
    }
}

TEST_F(PlayScene, FirstPictureOfAGameShowsTheBoardAtItsStart) {
    h.StartGame();
    const Strings draws = DrawsOf(h.kit);
    // The entry pass already ticks the clock to 2, hence the field at -698 and 2. No enemy,
    // bullet, shot or item is on the field yet.
    EXPECT_EQ(draws, (Strings{kFieldPicture + " 32,-698 0", kFieldPicture + " 32,2 0",
                              kPlayerSheet + " 215,359 1", kBoardTop + " 0,0 0", kBoardBottom + " 0,464 0",
                              kBoardLeft + " 0,16 0", kBoardRight + " 416,0 0"}));
    EXPECT_EQ(TextsOf(h.kit), (Strings{"380,60 残り12ヶ月", "420,200 1年目", "435,120 0単位", "410,120 0"}));
}

// ---- Stage music and the next game ------------------------------------------------------

TEST_F(PlayScene, StageMusicPlaysOnlyInTheFirstGameAndStopsWithEachGame) {
    int plays = 0;
    int stops = 0;
    // Must run after each pass, because it sees only the sounds of the pass just made. A pass left
    // out could hide an extra start or stop.
    auto count = [&]() {
        for (const std::string& s : SoundsOf(h.kit)) {
            plays += s == Play(kStageTrack, 3) ? 1 : 0;
            stops += s == Stop(kStageTrack) ? 1 : 0;
        }
    };
    h.Start();
    for (int game = 1; game <= 2; game++) {
        SCOPED_TRACE(game);
        h.Pass();
        count();
        h.Pass({kKeyZ});
        count();
        h.Pass();
        count();
        EXPECT_EQ(plays, 1);
        bool shotHeard = false;
        // With no credits added here, the year runs to its time-out. The pass that leaves the
        // scene is still counted inside the loop, and that is where the stop is recorded.
        while (h.p.core.scenes.CurrentScene == SceneId::ScenePlay) {
            // Z is held only near the start, long enough for a shot at every sixth pass, which
            // proves that sounds still work in the second game although the music doesn't start
            // again.
            if (h.p.play.clock.FrameCount < 20) {
                h.Pass({kKeyZ});
            } else {
                h.Pass();
            }
            shotHeard = shotHeard || h.Played(kShotSound);
            count();
        }
        EXPECT_TRUE(shotHeard);
        // Still 1 at the end of the second game: the track was started once, while it is stopped
        // once for each game.
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(stops, game);
        h.Pass({kKeyZ});
        count();
        h.Pass();
        count();
        ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    }
    EXPECT_EQ(CountLoads(h.kit, kStageTrack), 1);
}

TEST_F(PlayScene, SecondGameAfterAGameOverStartsFromScratch) {
    h.StartGame();
    // Leave traces everywhere: a moved player, shots in flight, an item, some credits.
    h.Passes(20, {kKeyRight, kKeyUp});
    h.Passes(12, {kKeyZ});
    SpawnCreditItem(h.p.play, 50.0, 0.0);
    AddCredits(h.p, 5);
    h.Pass();
    ASSERT_EQ(GetCreditUnits(h.p.play), 5);
    // The five credits are far from 48, so this year is bound to time out at 7200, four passes
    // further on.
    PassUntilFrame(h, 7196);
    // Z held for the last four passes of the year leaves the fire counter at 4 or less
    // (less only if a bullet stunned the player meanwhile).
    h.Passes(4, {kKeyZ});
    ASSERT_EQ(h.p.core.scenes.PendingScene, SceneId::SceneGameOver);
    const int carried = h.p.play.shots.FireCounter;
    ASSERT_GT(carried, 0);
    h.Pass({kKeyZ});
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneGameOver);
    h.Pass();
    h.Pass({kKeyZ});
    h.Pass();
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::SceneTitle);
    h.Pass({kKeyZ});
    // Neither the game over screen nor the title touches the counter, even with Z held there, so
    // the new game starts with the value from the last frame of the old one.
    EXPECT_EQ(h.p.play.shots.FireCounter, carried);

    // The first pass of the new game, Z still held.
    h.Pass({kKeyZ});
    ASSERT_EQ(h.p.core.scenes.CurrentScene, SceneId::ScenePlay);
    // 2 rather than 1, because the entry pass sets the clock to 1 and then ticks it once.
    EXPECT_EQ(h.p.play.clock.FrameCount, 2);
    EXPECT_EQ(h.p.play.clock.YearPhase, YearRunning);
    EXPECT_EQ(h.p.play.clock.MonthIndex, 4);
    EXPECT_EQ(GetCreditCount(h.p.play), 0);
    EXPECT_EQ(GetCreditTens(h.p.play), 0);
    EXPECT_EQ(GetCreditUnits(h.p.play), 0);
    EXPECT_EQ(h.p.play.player.PlayerX, 192);
    EXPECT_EQ(h.p.play.player.PlayerY, 336);
    EXPECT_EQ(FindFreeSlot(h.p.play.items.CreditItemPool), 0);
    EXPECT_EQ(h.p.play.collisions.HitState, HitNone);
    EXPECT_EQ(TextsOf(h.kit), (Strings{"380,60 残り12ヶ月", "420,200 1年目", "435,120 0単位", "410,120 0"}));

    // The fire counter ran on from the last game: the first shot comes early.
    const int firstShotPass = 6 - carried % 6;
    // Starts at 1 because the entry pass above already ran with Z held and counted toward the
    // shot.
    int pass = 1;
    // Slot 0 stays the lowest free slot until the first shot takes it. The limit of six passes
    // ends the loop if no shot comes.
    while (FindFreeSlot(h.p.play.shots.PlayerShotPool) == 0 && pass < 6) {
        h.Pass({kKeyZ});
        pass += 1;
    }
    EXPECT_EQ(pass, firstShotPass);
    // Only one slot is in use, so the first shot was a single one and nothing is left in flight
    // from the first game.
    EXPECT_EQ(h.p.play.shots.PlayerShotPool[1].state, 0);

    // Pictures are kept from the first game; only the shot picture and sound load again.
    EXPECT_EQ(CountLoads(h.kit, kPlayerSheet), 1);
    EXPECT_EQ(CountLoads(h.kit, kHitOverlay), 1);
    EXPECT_EQ(CountLoads(h.kit, kFieldPicture), 1);
    EXPECT_EQ(CountLoads(h.kit, kBoardTop), 1);
    EXPECT_EQ(CountLoads(h.kit, kBoardRight), 1);
    EXPECT_EQ(CountLoads(h.kit, kItemPicture), 1);
    EXPECT_EQ(CountLoads(h.kit, kShotPicture), 2);
    EXPECT_EQ(CountLoads(h.kit, kShotSound), 2);
}

}  // namespace
