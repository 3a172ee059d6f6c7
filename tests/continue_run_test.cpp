// Continuing a year closed midway: which kept run the title offers, where the player
// takes over, and that the continued run's replay holds the old passes unchanged and
// plays back exactly what the player saw.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "host/theatre_run.h"
#include "platform/headless/headless_kit.h"
#include "platform/key_codes.h"
#include "replay/replay_kit.h"
#include "replay/replay_text.h"
#include "shell/continue_run.h"
#include "shell/game_watch.h"
#include "sim/replay_input.h"
#include "sim/trace.h"

namespace {

// Tests choosing, continuing and replaying a closed run, at two levels. Hand-made KeptReplay
// values go through FindContinueOffer, so that a reason to offer or refuse a run takes one line to
// set up. The long test then runs the real chain: ClosedRun makes an old run with a watched
// header, ContinuedReplay prepares its successor, a ReplayKit plays the old passes and takes over
// for 900 more, and StraightTrace plays the result again. The runs are compared by their trace
// lines, so both sides must number their passes alike, from 1.
GameRecord Game(GameEnd end, long long year, long long pass, int credits) {
    return GameRecord{end, year, pass, credits};
}

// The header counts as present even for a damaged run, so a filled `error` is what marks the
// damage.
KeptReplay Kept(const std::string& name, long long passes, std::vector<GameRecord> games,
                const std::string& error = "") {
    KeptReplay kept;
    kept.name = name;
    kept.path = "/data/replays/" + name;
    kept.passes = passes;
    kept.header.present = true;
    kept.header.games = std::move(games);
    kept.error = error;
    return kept;
}

TEST(ContinueRun, TheNewestRunClosedMidwayIsOffered) {
    const KeptReplay closed = Kept("20261219-100000.replay", 2000, {Game(GameEnd::Closed, 1300, 2000, 12)});
    // Two games in one run: the last record decides, so the earlier game over does not stop the
    // offer.
    const KeptReplay afterGameOver =
        Kept("20261219-090000.replay", 9400,
             {Game(GameEnd::GameOver, 7200, 7300, 30), Game(GameEnd::Closed, 2000, 9400, 20)});
    const KeptReplay cleared = Kept("20261219-110000.replay", 5000, {Game(GameEnd::Cleared, 4800, 4900, 48)});
    const KeptReplay past48 = Kept("20261219-120000.replay", 9000, {Game(GameEnd::Past48, 8800, 9000, 50)});
    const KeptReplay damaged = Kept("20261219-130000.replay", 0, {}, "its end line is missing");
    // A copy of the run that is offered, so the rules version is the one thing that can cause the
    // refusal. Adding 1 to the constant keeps the case valid when the version is raised.
    KeptReplay otherRules = closed;
    otherRules.header.rules = kRulesVersion + 1;
    struct Case {
        const char* what;
        std::vector<KeptReplay> newestFirst;
        std::string offered;  // "" for none
    };
    // The search settles on the newest run that can be read: a cleared or past-48 run hides an
    // older closed one, while a damaged file is stepped over.
    const Case cases[] = {
        {"the newest closed midway", {closed, cleared}, closed.name},
        {"a game over, then a year closed midway", {afterGameOver}, afterGameOver.name},
        {"the newest cleared: nothing, though an older one was closed", {cleared, closed}, ""},
        {"past 48 can never end: nothing", {past48, closed}, ""},
        {"a damaged newest file is passed over", {damaged, closed}, closed.name},
        {"recorded under other rules: nothing", {otherRules}, ""},
        {"no runs", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContinueOffer offer = FindContinueOffer(c.newestFirst);
        EXPECT_EQ(offer.offered, !c.offered.empty());
        EXPECT_EQ(offer.name, c.offered);
    }
    const ContinueOffer offer = FindContinueOffer({closed});
    EXPECT_EQ(offer.path, closed.path);
    EXPECT_EQ(offer.handOverPass, 2000);
    // Pass 1300 of the year has to come out as June; the run closed at pass 2000 of its year gives
    // July below.
    EXPECT_EQ(offer.month, 6);
    EXPECT_EQ(offer.credits, 12);
    EXPECT_EQ(ContinueOfferText(offer),
              "前回の1年を続ける（6月・12単位） / Continue the last year (June, 12 credits)");
    EXPECT_EQ(FindContinueOffer({afterGameOver}).month, 7);
    EXPECT_EQ(ContinueOfferText(ContinueOffer{}), "");
    // A killed run keeps no line for its last game; what a watch saw stands in for it.
    const KeptReplay killed = Kept("20261219-140000.replay", 2500, {});
    EXPECT_FALSE(FindContinueOffer({killed}).offered);
    // The games are passed in separately here, so the same run that was refused for its empty
    // header is offered once a Closed record is supplied.
    EXPECT_TRUE(ContinueOfferOf(killed, {Game(GameEnd::Closed, 2400, 2500, 9)}).offered);
}

// A replay played straight on the headless kit: the trace line of each pass.
std::vector<std::string> StraightTrace(const Replay& replay) {
    // The kit needs the recorded seed as well as the recorded input, or the random numbers would
    // differ from the first pass that draws one.
    HeadlessKit headless(replay.seed, "");
    // ReplayKit takes a replay it may change, so it gets a copy and the caller's stays as it was.
    Replay copy = replay;
    ReplayKit kit(headless, copy, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(kit);
    // ASSERT_EQ returns without a value on failure, so it cannot stand in a function that returns
    // one.
    EXPECT_EQ(StartUp(*program), 0);
    std::vector<std::string> lines;
    // The loop ends when the replay runs out, and that last call adds no line: a replay of 2600
    // passes gives 2600 lines.
    for (long long pass = 1; RunLoopPass(*program); ++pass) {
        std::string line;
        AppendTraceLine(*program, headless, pass, line);
        lines.push_back(line);
    }
    return lines;
}

// How a kept run reads after its window closed at `passes`: its passes, and the
// header the watch gave it.
Replay ClosedRun(uint64_t seed, long long passes) {
    // The recorded run carries the input; it is played a second time below so that a GameWatch can
    // see each pass and collect the game records.
    Replay replay = RecordAutoplayRun(AutoplayMode::Clear, seed, passes);
    HeadlessKit headless(replay.seed, "");
    Replay copy = replay;
    ReplayKit kit(headless, copy, ReplayKit::Mode::Play);
    Program program(kit);
    EXPECT_EQ(StartUp(program), 0);
    GameWatch watch;
    while (RunLoopPass(program)) {
        WatchPass(watch, ViewOfProgram(program));
    }
    // EndWatch must come before the games are copied: the test below expects the unfinished game
    // there as a single Closed record.
    EndWatch(watch);
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.date = "2026-12-19T10:00:00Z";
    replay.header.games = watch.games;
    return replay;
}

TEST(ContinueRun, TheContinuedReplayHoldsTheOldPassesAndPlaysBackExactly) {
    const long long closedAt = 2600;
    const Replay old = ClosedRun(5, closedAt);
    // These three checks hold the test's premise: if autoplay ever finished its game before pass
    // 2600, there would be no closed year to continue.
    ASSERT_EQ(old.passes, closedAt);
    ASSERT_EQ(old.header.games.size(), 1u);
    ASSERT_EQ(old.header.games[0].end, GameEnd::Closed) << "closed in the middle of the year";

    KeptReplay kept;
    kept.name = "20261219-100000.replay";
    kept.passes = old.passes;
    kept.header = old.header;
    const ContinueOffer offer = FindContinueOffer({kept});
    ASSERT_TRUE(offer.offered);
    EXPECT_EQ(offer.handOverPass, closedAt);

    // As the host does it: the kept passes played again quietly, then the player's.
    Replay continued = ContinuedReplay(old, offer, "2026-12-19T11:00:00Z");
    EXPECT_TRUE(continued.header.games.empty()) << "the closed year goes on";
    EXPECT_EQ(continued.header.date, "2026-12-19T11:00:00Z");
    HeadlessKit headless(continued.seed, "");
    // The kit works on `continued` itself, not on a copy, because the player's passes are added to
    // it after the takeover.
    ReplayKit kit(headless, continued, ReplayKit::Mode::Play);
    auto program = std::make_unique<Program>(kit);
    ASSERT_EQ(StartUp(*program), 0);
    // Stops with exactly 2600 passes played. One more would run past the end of the recorded
    // input.
    while (kit.Passes() < offer.handOverPass) {
        ASSERT_TRUE(RunLoopPass(*program));
    }
    // From here input comes from the headless keys and is recorded, so the takeover has to fall
    // between pass 2600 and pass 2601.
    kit.TakeOver();
    headless.input.keys[kKeyRight] = 1;
    headless.input.keys[kKeyZ] = 1;
    std::vector<std::string> live;
    for (long long pass = offer.handOverPass + 1; pass <= offer.handOverPass + 900; ++pass) {
        ASSERT_TRUE(RunLoopPass(*program));
        // The keys change after pass 3050 has run, so 3051 is the first pass with Left held. Z
        // stays down throughout.
        if (pass == offer.handOverPass + 450) {
            headless.input.keys[kKeyRight] = 0;
            headless.input.keys[kKeyLeft] = 1;
        }
        std::string line;
        AppendTraceLine(*program, headless, pass, line);
        live.push_back(line);
    }

    // The same seed, and the old passes unchanged before the new ones.
    EXPECT_EQ(continued.seed, old.seed);
    EXPECT_EQ(continued.passes, closedAt + 900);
    // TruncateReplay cuts in place, and `continued` is still needed whole for the playback below.
    Replay head = continued;
    TruncateReplay(head, closedAt);
    // The loop indexes both lists by the old length, so a difference in size has to stop the test
    // here.
    ASSERT_EQ(head.spans.size(), old.spans.size());
    for (size_t i = 0; i < old.spans.size(); ++i) {
        EXPECT_EQ(head.spans[i].count, old.spans[i].count) << i;
        EXPECT_EQ(head.spans[i].frame.keys, old.spans[i].frame.keys) << i;
        EXPECT_EQ(head.spans[i].frame.pad, old.spans[i].frame.pad) << i;
    }
    // Played straight, from its file's text, it shows the old run's passes and then the player's.
    Replay read;
    std::string error;
    // Going through the text also proves that writing and reading lose nothing the game depends
    // on.
    ASSERT_TRUE(ReadReplay(WriteReplay(continued), read, error)) << error;
    const std::vector<std::string> again = StraightTrace(read);
    const std::vector<std::string> before = StraightTrace(old);
    ASSERT_EQ(again.size(), static_cast<size_t>(closedAt + 900));
    ASSERT_EQ(before.size(), static_cast<size_t>(closedAt));
    // Index i holds pass i + 1. The first difference ends the test, since later passes would
    // mostly differ because of it.
    for (long long i = 0; i < closedAt; ++i) {
        ASSERT_EQ(again[i], before[i]) << "pass " << i + 1;
    }
    for (size_t i = 0; i < live.size(); ++i) {
        // live[0] is pass 2601, which stands at index 2600 of the full trace.
        ASSERT_EQ(again[static_cast<size_t>(closedAt) + i], live[i]) << "pass " << closedAt + 1 + i;
    }
}

}  // namespace
