// The quiet kit: it reads the input set before each pass, draws its random numbers from
// the seed it was given, shows and sounds nothing, and a replay played on it, pass by
// pass with the replay's next input, plays the same game as on the runner's kit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "ghost/ghost.h"
#include "platform/headless/headless_kit.h"
#include "platform/headless/quiet_kit.h"
#include "platform/key_codes.h"
#include "play/collisions.h"
#include "play/player.h"
#include "play/shot_groups.h"
#include "replay/replay.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"

namespace {

// The six buttons' keys a frame's bits stand for, in bit order (the replay file's).
constexpr int kKeys[6] = {kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyZ, kKeyX};

// The cursor carries the place in the replay from one call to the next, so the loop below checks
// the order of the frames as well as what each holds.
TEST(NextReplayInput, GivesEachSpansFramesInTurnThenClosesTheWindow) {
    Replay replay;
    // The spans last 2, 0, 1 and 3 passes, 6 in all. The span of no passes holds all six keys and
    // pad 7, so if it were not skipped it would show up as the third frame, where 0b110000 is
    // expected.
    replay.spans = {{2, {0b000001u, 0u}}, {0, {0b111111u, 7u}}, {1, {0b110000u, kPadButton1}}, {3, {0u, 2u}}};
    replay.passes = 6;
    struct Expected {
        unsigned keys;
        int pad;
    };
    const Expected expected[] = {{0b000001u, 0}, {0b000001u, 0}, {0b110000u, kPadButton1},
                                 {0u, 2},        {0u, 2},        {0u, 2}};
    ReplayCursor cursor;
    for (const Expected& e : expected) {
        const FrameInput in = NextReplayInput(replay, cursor);
        EXPECT_FALSE(in.close);
        EXPECT_EQ(in.pad, e.pad);
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(in.keys[kKeys[b]], ((e.keys >> b) & 1u) != 0 ? 1 : 0) << "button " << b;
        }
        // Counting the whole key array finds a key set outside the six, which the loop over kKeys
        // cannot see.
        int down = 0;
        for (const char key : in.keys) {
            down += key != 0 ? 1 : 0;
        }
        EXPECT_EQ(down, __builtin_popcount(e.keys)) << "only the six buttons' keys";
    }
    EXPECT_EQ(cursor.pass, 6);
    // Asked twice, since the end must hold: a further call closes again and does not start the
    // replay over.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(NextReplayInput(replay, cursor).close) << "past the last pass";
    }
    ReplayCursor none;
    EXPECT_TRUE(NextReplayInput(Replay{}, none).close) << "an empty replay";
}

TEST(QuietKit, ReadsTheInputSetBeforeThePassAndClosesWhenItSaysSo) {
    QuietKit kit(1);
    char keys[256];
    // Filling the buffer with 9 first makes the count of 256 zeros prove that ReadAllKeys writes
    // every entry, even when no key is down.
    std::memset(keys, 9, sizeof keys);
    kit.ReadAllKeys(keys);
    EXPECT_EQ(std::count(keys, keys + 256, 0), 256) << "nothing set: nothing down";
    EXPECT_EQ(kit.ProcessMessages(), 0);

    kit.input.keys[kKeyZ] = 1;
    kit.input.keys[kKeyLeft] = 1;
    kit.input.pad = kPadButton1 | 4;
    kit.ReadAllKeys(keys);
    EXPECT_EQ(keys[kKeyZ], 1);
    EXPECT_EQ(keys[kKeyLeft], 1);
    // Two keys are down, so 256 - 2 = 254 entries stay zero.
    EXPECT_EQ(std::count(keys, keys + 256, 0), 254);
    EXPECT_EQ(kit.ReadPadButtons(kInputPad1), kPadButton1 | 4);
    EXPECT_EQ(kit.ReadPadButtons(0), 0) << "no pad asked for";
    EXPECT_EQ(kit.ProcessMessages(), 0);

    kit.input.close = true;
    EXPECT_NE(kit.ProcessMessages(), 0);
}

TEST(QuietKit, DrawsItsRandomNumbersFromTheSeedAsTheHeadlessKitDoes) {
    for (const uint64_t seed : {0ull, 1ull, 77ull, 0xfeedfacecafebeefull}) {
        QuietKit quiet(seed);
        HeadlessKit headless(seed, "");
        // Both kits draw in step from one seed, so a call that used up more of one generator than
        // of the other would also upset the draws after it. For 0 and -3 the test asks only that
        // the kits agree.
        for (const int max : {0, 1, 2, 6, 100, 359, 1 << 20, -3}) {
            EXPECT_EQ(quiet.RandomInt(max), headless.RandomInt(max)) << "seed " << seed << " max " << max;
        }
    }
}

TEST(QuietKit, EveryLoadGetsAHandleOfItsOwnAndNothingIsShownOrPlayed) {
    QuietKit kit(3);
    EXPECT_EQ(kit.InitKit(), 0);
    std::set<int> handles;
    // The same file is loaded twice on purpose: the second load must get a new handle, not the
    // first one again.
    handles.insert(kit.LoadImage("a.png", 0));
    handles.insert(kit.LoadImage("a.png", 0));
    handles.insert(kit.LoadSound("a.ogg", 1, 0));
    handles.insert(kit.CreateFontToHandle("face", 16, 3, kFontAntialiasedEdge, -1, 1, 0, -1));
    // The grid starts out as failure handles, so a cell that LoadImageGrid left unfilled would put
    // kFailureHandle into the set and be caught below.
    int grid[4] = {kFailureHandle, kFailureHandle, kFailureHandle, kFailureHandle};
    EXPECT_EQ(kit.LoadImageGrid("sheet.png", 4, 2, 2, 8, 8, grid, 0), 0);
    handles.insert(grid, grid + 4);
    // Two images, a sound, a font and four grid cells make 8; a handle given out twice would make
    // the set smaller.
    EXPECT_EQ(handles.size(), 8u);
    EXPECT_EQ(handles.count(kFailureHandle), 0u);
    EXPECT_EQ(kit.DrawImage(0, 0, grid[0], 1), 0);
    EXPECT_EQ(kit.PlaySound(*handles.begin(), kPlayLoop, 1), 0);
    EXPECT_EQ(kit.FlipScreen(), 0);
    EXPECT_EQ(kit.ClearScreen(), 0);
    EXPECT_EQ(kit.EndKit(), 0);
}

// What a pass leaves that the game's rules read: what a watch sees, where the student
// stands, whether it is stunned, and where the bullets fly.
struct PassState {
    PassView view;
    int x = 0;
    int y = 0;
    int hit = 0;
    double bullets = 0;  // the sum of every flying bullet's coordinates
};

double BulletSum(const PlayState& play) {
    // The groups and their bullets are added in index order, so two equal games round alike and
    // their sums can be compared exactly.
    double sum = 0;
    for (int g = 0; g < GetShotGroupTop(play); ++g) {
        const ShotGroup& group = GetShotGroup(play, g);
        for (int b = 0; b < group.bulletTop; ++b) {
            if (group.bullets[b].state == BulletFlying) {
                sum += group.bullets[b].x + group.bullets[b].y;
            }
        }
    }
    return sum;
}

bool operator==(const PassState& a, const PassState& b) {
    // The bullet sum is compared without a tolerance: the two kits must give the same game to the
    // last bit, not a close one.
    return a.view.scene == b.view.scene && a.view.yearPhase == b.view.yearPhase &&
           a.view.frameCount == b.view.frameCount && a.view.credits == b.view.credits && a.x == b.x &&
           a.y == b.y && a.hit == b.hit && a.bullets == b.bullets;
}

PassState StateOf(const Program& p) {
    return PassState{ViewOfPass(p), p.play.player.PlayerX, p.play.player.PlayerY, GetHitState(p.play),
                     BulletSum(p.play)};
}

// A replay played in quiet passes, each given the replay's next input; every pass's state
// until the run ends.
template <typename KitType>
std::vector<PassState> PlayQuietly(KitType& kit, const Replay& replay) {
    auto program = std::make_unique<Program>(kit);
    EXPECT_EQ(StartUp(*program), 0);
    ReplayCursor cursor;
    std::vector<PassState> states;
    bool going = true;
    while (going) {
        // The input has to be in the kit before the pass runs, as the pass reads it from there.
        // After the replay's last frame it says close, which is what ends a run that has not ended
        // by itself.
        kit.input = NextReplayInput(replay, cursor);
        going = RunQuietLoopPass(*program);
        // The state is stored before `going` is tested, so the pass that ends the run is in the
        // list too.
        states.push_back(StateOf(*program));
    }
    return states;
}

TEST(QuietKit, PlaysAReplayAsTheRunnersKitDoesPassByPass) {
    struct Case {
        AutoplayMode mode;
        uint64_t seed;
        long long passes;
    };
    const Case cases[] = {{AutoplayMode::Clear, 4, 5000}, {AutoplayMode::Random, 2, 20000}};
    for (const Case& c : cases) {
        const Replay replay = RecordAutoplayRun(c.mode, c.seed, c.passes);
        // A recording that ended almost at once would make the comparison pass while proving
        // little.
        ASSERT_GT(replay.passes, 100);
        HeadlessKit headless(replay.seed, PORUKATON_ASSET_DIR);
        headless.recordDraws = false;
        QuietKit quiet(replay.seed);
        // Both kits go through the same quiet pass with a program and cursor of their own, so a
        // difference can come only from the kit.
        const std::vector<PassState> expected = PlayQuietly(headless, replay);
        const std::vector<PassState> played = PlayQuietly(quiet, replay);
        // Equal lengths come first: they show that both runs ended on the same pass, and they keep
        // the index below within both lists.
        ASSERT_EQ(played.size(), expected.size()) << AutoplayModeName(c.mode);
        for (size_t i = 0; i < played.size(); ++i) {
            ASSERT_EQ(played[i], expected[i]) << AutoplayModeName(c.mode) << " pass " << i + 1;
        }
    }
}

}  // namespace
