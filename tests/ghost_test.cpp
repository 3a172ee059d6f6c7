// The ghost: a recorded year played beside the live one. The live game runs exactly as
// without it, the ghost's student stands where its replay played alone puts it at every
// pass, the split's figures are the two runs' credits, an ended ghost stays at its end,
// and the choice of the kept run to race.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "ghost/ghost.h"
#include "ghost/ghost_choice.h"
#include "ghost/ghost_race.h"
#include "play/collisions.h"
#include "play/credit_counter.h"
#include "play/player.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"

namespace {

// The autoplayer's recorded runs the tests race, each made once.
const Replay& Recorded(AutoplayMode mode, uint64_t seed, long long passes) {
    // Shared by the tests of one process. A std::map keeps its elements in place when others are
    // added, so the references returned here, and the pointers to them in the case tables, stay
    // good as more runs are recorded.
    static std::map<std::string, Replay> made;
    // The slash keeps seed and pass count apart: seed 1 with 12 passes and seed 11 with 2 would
    // both read "112" without it.
    const std::string key =
        std::string(AutoplayModeName(mode)) + std::to_string(seed) + "/" + std::to_string(passes);
    auto found = made.find(key);
    // Looked up first because the arguments of emplace are evaluated even when the key exists,
    // which would play the whole run again.
    if (found == made.end()) {
        found = made.emplace(key, RecordAutoplayRun(mode, seed, passes)).first;
    }
    return found->second;
}

// Tests below expect the 4247 passes as a literal, so a change to the game or the autoplayer that
// moves this run shows up there too.
const Replay& ClearTwo() {
    return Recorded(AutoplayMode::Clear, 2, 20000);  // cleared in 4247 passes
}

const Replay& TimeoutTwo() {
    return Recorded(AutoplayMode::Timeout, 2, 20000);  // a game over at the year's end
}

// Holds several years, which lets a race pick game 1, a year that doesn't begin near the start of
// the replay.
const Replay& RandomTwo() {
    return Recorded(AutoplayMode::Random, 2, 20000);  // two game overs, then a year closed
}

// What one pass of a run shows of its student and its credits.
struct StudentPass {
    int scene = 0;
    int yearPhase = 0;
    int x = 0;
    int y = 0;
    int hitState = 0;
    int credits = 0;
    bool operator==(const StudentPass&) const = default;
};

// Takes the values after a pass through a const Program, so that looking at a run can't alter it.
StudentPass StudentOf(const Program& p) {
    const Player& player = GetPlayer(p.play);
    return StudentPass{static_cast<int>(p.core.scenes.CurrentScene),
                       GetYearPhase(p.play),
                       player.PlayerX,
                       player.PlayerY,
                       GetHitState(p.play),
                       GetCreditCount(p.play)};
}

// A replay played alone, as porukaton-sim --input plays it: each pass's student, and
// the pass each game's year starts in (1-based).
struct AlonePlay {
    std::vector<StudentPass> passes;  // passes[i]: pass i + 1
    // Goes by the same index as `games`: yearStarts[1] is the pass the second year starts in and
    // games[1].endPass the one it ends in.
    std::vector<long long> yearStarts;
    std::vector<GameRecord> games;
};

// Gives the reference the ghost is measured against, from a simulation of its own that has no race
// in it. The callback captures locals by reference, which holds because RunSimulation is done with
// it before they go.
AlonePlay PlayAlone(const Replay& replay) {
    AlonePlay alone;
    GameWatch watch;
    SimRun run;
    run.seed = replay.seed;
    run.chooseInput = ReplayInput(replay);
    run.afterPass = [&](const Program& p, const HeadlessKit&, long long pass) {
        // Taken before WatchPass updates the watch: a year starts in the pass where `playing`
        // turns from false to true, and comparing afterwards would find no change.
        const bool wasPlaying = watch.playing;
        WatchPass(watch, ViewOfPass(p));
        if (watch.playing && !wasPlaying) {
            alone.yearStarts.push_back(pass);
        }
        // Added on each pass, title passes included, so that pass n is always at index n - 1.
        alone.passes.push_back(StudentOf(p));
    };
    RunSimulation(run);
    // Comes after the last pass and before the games are copied, so that the copy has what
    // EndWatch settles about a year still open when the run stops.
    EndWatch(watch);
    alone.games = watch.games;
    return alone;
}

// A live run of the autoplayer, traced pass by pass; with a race, the ghost follows it
// and `seen` is called after each pass with the live program.
struct LiveRun {
    AutoplayMode mode = AutoplayMode::Clear;
    // Seeds both the simulation and the autoplayer, so equal values give the same run with and
    // without a race.
    uint64_t seed = 5;
    long long passes = 20000;
};

// Returns the trace of the whole run as one string. A null `race` plays the year alone; otherwise
// the race is moved on from what the pass showed, not from inside the game.
std::string TraceLive(const LiveRun& live, GhostRace* race,
                      const std::function<void(const Program&, long long)>& seen = {}) {
    Autoplayer autoplayer(live.mode, live.seed);
    std::string trace;
    SimRun run;
    run.seed = live.seed;
    run.maxPasses = live.passes;
    run.chooseInput = AutoplayInput(autoplayer);
    run.afterPass = [&](const Program& p, const HeadlessKit& kit, long long pass) {
        if (race != nullptr) {
            // Before `seen`, so that the callback finds the ghost and the split already at the
            // live program's pass; the other way round they would lag by one.
            FollowLivePass(*race, ViewOfPass(p));
        }
        // The default is an empty function, and calling one throws.
        if (seen) {
            seen(p, pass);
        }
        // Written last, so a live game disturbed by the race or the callback would show in the
        // line of the same pass.
        AppendTraceLine(p, kit, pass, trace);
    };
    RunSimulation(run);
    return trace;
}

// Uses EXPECT because ASSERT returns without a value and can't stand in a function that returns
// one. A failed load is reported and the test goes on with the race as it is.
GhostRace RaceOf(const Replay& replay, int game) {
    GhostRace race;
    std::string error;
    EXPECT_TRUE(LoadGhost(race.ghost, replay, game, error)) << error;
    return race;
}

TEST(Ghost, TheLiveTraceIsTheSameWithAGhostBesideIt) {
    // The pairs mix ends and lengths: live years that are cleared or run out, and ghosts that end
    // before or after them.
    const struct {
        LiveRun live;
        const Replay* ghost;
        int game;
    } cases[] = {
        {{AutoplayMode::Clear, 5, 20000}, &ClearTwo(), 0},
        {{AutoplayMode::Timeout, 2, 20000}, &ClearTwo(), 0},
        {{AutoplayMode::Random, 7, 14000}, &RandomTwo(), 1},  // two years raced
        {{AutoplayMode::Clear, 11, 20000}, &TimeoutTwo(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AutoplayModeName(c.live.mode)) + " " + std::to_string(c.live.seed));
        const std::string alone = TraceLive(c.live, nullptr);
        GhostRace race = RaceOf(*c.ghost, c.game);
        long long racedPasses = 0;
        bool raced = false;
        const std::string beside = TraceLive(c.live, &race, [&](const Program&, long long) {
            racedPasses += GhostShown(race) ? 1 : 0;
            // Latched, so that a year raced to its end still counts if a later live year is under
            // way when the run stops.
            raced = raced || race.resultKnown;
        });
        // Compared as a plain truth value: on a difference EXPECT_EQ would print both traces,
        // thousands of lines each.
        EXPECT_TRUE(alone == beside) << "the live trace changed with a ghost beside it";
        // This and the count below keep the test from passing with a ghost that never showed up,
        // when the traces would agree for no good reason.
        EXPECT_TRUE(raced) << "the ghost never raced a whole year";
        EXPECT_GT(racedPasses, 4000);
    }
}

TEST(Ghost, TheGhostStandsWhereItsReplayPutsItAndTheSplitIsBothCounts) {
    const struct {
        const char* name;
        const Replay* ghost;
        int game;
        LiveRun live;
    } cases[] = {
        {"a clear against a slower clear", &ClearTwo(), 0, {AutoplayMode::Clear, 5, 20000}},
        {"a game over against a clear", &TimeoutTwo(), 0, {AutoplayMode::Clear, 11, 20000}},
        {"the second year of three against a year run out",
         &RandomTwo(),
         1,
         {AutoplayMode::Timeout, 2, 20000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlonePlay alone = PlayAlone(*c.ghost);
        // ASSERT, since the next lines index by c.game and would read past the end if the replay
        // held fewer years.
        ASSERT_GT(alone.yearStarts.size(), static_cast<size_t>(c.game));
        const long long start = alone.yearStarts[static_cast<size_t>(c.game)];
        const long long yearEnd = alone.games[static_cast<size_t>(c.game)].endPass;
        GhostRace race = RaceOf(*c.ghost, c.game);
        long long racedPasses = 0;
        long long mismatches = 0;
        TraceLive(c.live, &race, [&](const Program& live, long long) {
            if (!GhostShown(race)) {
                return;
            }
            racedPasses += 1;
            const GhostView& g = race.ghost.view;
            if (!race.ghost.ended) {
                // racedPasses isn't set back between years, so this needs live runs in which the
                // ghost is raced from one start only.
                EXPECT_EQ(g.yearPass, racedPasses);
            }
            // The ghost has played its replay up to this pass of it (it stays at its year's end).
            const long long replayPass = std::min(start + g.yearPass - 1, yearEnd);
            const StudentPass& want = alone.passes[static_cast<size_t>(replayPass - 1)];
            if (!race.ghost.ended) {
                // Adds 0 or 1 for the pass, however many of the values differ. Counting and
                // checking the sum at the end gives one failure instead of one for each pass after
                // the ghost goes astray.
                mismatches += g.playerX != want.x || g.playerY != want.y || g.hitState != want.hitState ||
                              g.credits != want.credits;
                EXPECT_EQ(race.split.ghostCredits, want.credits);
            }
            // The split is checked after the ghost's end as well: the live count goes on while the
            // ghost's stays.
            EXPECT_EQ(race.split.liveCredits, GetCreditCount(live.play));
            EXPECT_EQ(race.split.ghostCredits, g.credits);
            EXPECT_EQ(SplitDifference(race.split), GetCreditCount(live.play) - g.credits);
        });
        EXPECT_EQ(mismatches, 0) << "the ghost's student left its replay's track";
        EXPECT_GT(racedPasses, 4000);
        EXPECT_TRUE(race.resultKnown);
        // The whole record has to match, so the ghost's end, length and credits come out as when
        // the replay is played alone.
        EXPECT_EQ(race.result.ghost, alone.games[static_cast<size_t>(c.game)]);
    }
}

TEST(Ghost, AGhostWhoseYearEndedStaysAtItsEnd) {
    // A copy, because the recorded run is shared with the other tests and mustn't be shortened for
    // them.
    Replay cut = ClearTwo();
    TruncateReplay(cut, 2000);  // the run's window closed in the middle of its year
    // The cut replay's expected credits come from the uncut play: index 1999 is pass 2000, the
    // last one kept.
    const AlonePlay whole = PlayAlone(ClearTwo());
    const struct {
        const char* name;
        const Replay* ghost;
        GameEnd end;
        long long endPass;  // the replay's pass the ghost ends in
        int credits;
    } cases[] = {
        {"its clear", &ClearTwo(), GameEnd::Cleared, 4247, 48},
        {"its replay run out", &cut, GameEnd::Closed, 2000, whole.passes[1999].credits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AlonePlay alone = PlayAlone(*c.ghost);
        // The ghost must hold this position for the rest of the live year, so each later pass is
        // compared with the same entry.
        const StudentPass& last = alone.passes[static_cast<size_t>(c.endPass - 1)];
        GhostRace race = RaceOf(*c.ghost, 0);
        long long passesAfterEnd = 0;
        TraceLive({AutoplayMode::Timeout, 2, 20000}, &race, [&](const Program&, long long) {
            if (!GhostShown(race) || !race.ghost.ended) {
                return;
            }
            passesAfterEnd += 1;
            const GhostView& g = race.ghost.view;
            EXPECT_EQ(g.playerX, last.x);
            EXPECT_EQ(g.playerY, last.y);
            EXPECT_EQ(g.credits, c.credits);
            EXPECT_EQ(race.ghost.end.end, c.end);
        });
        // Without this the checks in the callback might not have run at all.
        EXPECT_GT(passesAfterEnd, 2000) << "the live year outlasts the ghost's by thousands of passes";
        EXPECT_EQ(race.result.ghost.end, c.end);
        EXPECT_EQ(race.result.live.end, GameEnd::GameOver);
    }
}

TEST(Ghost, TheResultIsTheDifferenceOfTheTwoYears) {
    // The same mode, seed and limit as the live run below, so the year is known by a second route,
    // independent of the race.
    const AlonePlay live = PlayAlone(Recorded(AutoplayMode::Clear, 5, 20000));
    GhostRace race = RaceOf(ClearTwo(), 0);
    TraceLive({AutoplayMode::Clear, 5, 20000}, &race);
    ASSERT_TRUE(race.resultKnown);
    // The live year's record counts the run's passes from the year's first.
    EXPECT_EQ(race.result.live.end, GameEnd::Cleared);
    EXPECT_EQ(race.result.live.yearPasses, live.games.front().yearPasses);
    EXPECT_EQ(race.result.live.credits, 48);
    EXPECT_EQ(race.result.ghost.yearPasses, 4247);
    EXPECT_TRUE(BothCleared(race.result));
    // Live minus ghost: a positive difference means that the live year took longer, which the text
    // calls behind.
    const long long difference = live.games.front().yearPasses - 4247;
    EXPECT_EQ(PassDifference(race.result), difference);
    char want[96];
    // Sixty passes make a second, so 90 passes would read 1.50 s.
    std::snprintf(want, sizeof want, "%lld passes (%.2f s) behind the ghost", difference, difference / 60.0);
    EXPECT_EQ(ResultText(race.result), want);

    // The other way round, and a year that was not cleared.
    const struct {
        // Live year first, then the ghost's; each record is end, year passes, end pass, credits.
        // The end passes differ on purpose: 4000 against 4060 must give 60 although the end passes
        // lie 70 apart, and equal years are level with end passes of 4000 and 4100. Where either
        // year isn't a clear, both ends are told and no difference is given, even if one is
        // shorter.
        YearResult result;
        const char* text;
    } texts[] = {
        {{{GameEnd::Cleared, 4000, 4000, 48}, {GameEnd::Cleared, 4060, 4070, 48}},
         "60 passes (1.00 s) ahead of the ghost"},
        {{{GameEnd::Cleared, 4000, 4000, 48}, {GameEnd::Cleared, 4000, 4100, 48}}, "level with the ghost"},
        {{{GameEnd::GameOver, 7200, 7201, 40}, {GameEnd::Cleared, 4247, 4247, 48}},
         "you: game over (40 credits), ghost: cleared in 4247 passes"},
        {{{GameEnd::Cleared, 3000, 3001, 48}, {GameEnd::Past48, 2500, 2600, 49}},
         "you: cleared in 3000 passes, ghost: past 48"},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(ResultText(t.result), t.text);
    }
}

TEST(Ghost, TheGhostStartsAfreshForEachLiveYear) {
    // Three live years (two game overs and a third cut short): the ghost races each from its start.
    GhostRace race = RaceOf(ClearTwo(), 0);
    std::vector<long long> startsSeen;
    bool wasShown = false;
    TraceLive({AutoplayMode::Random, 2, 20000}, &race, [&](const Program&, long long pass) {
        // A start is the pass in which the ghost appears after being away, so three starts also
        // require that it goes out of sight between years.
        if (GhostShown(race) && !wasShown) {
            startsSeen.push_back(pass);
            // The first pass shown must be the ghost's first too, with no credits left over from
            // the race before.
            EXPECT_EQ(race.ghost.view.yearPass, 1);
            EXPECT_EQ(race.ghost.view.credits, 0);
        }
        wasShown = GhostShown(race);
    });
    EXPECT_EQ(startsSeen.size(), 3u);
    // Separate from the load error that RaceOf checks: this one is looked at after the ghost has
    // been started again.
    EXPECT_TRUE(race.error.empty()) << race.error;
}

TEST(Ghost, TheSplitIsCalm) {
    // (live, ghost) credits pass by pass, and the standing shown after the last.
    struct Step {
        // The passes for which these credits hold. The cases sit on both sides of the limit,
        // kSplitCalmPasses - 1 being too short and kSplitCalmPasses enough. The plain numbers lean
        // on it as well: 40 must be long enough to settle a lead and 10 too short to undo it, so
        // check them when the constant changes.
        int passes;
        int live;
        int ghost;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        Standing shown;
    } cases[] = {
        {"level from the start", {{1, 0, 0}}, Standing::Level},
        {"a lead of a moment is not shown",
         {{40, 3, 3}, {kSplitCalmPasses - 1, 4, 3}, {1, 4, 4}},
         Standing::Level},
        {"a lead that holds is shown", {{40, 3, 3}, {kSplitCalmPasses, 4, 3}}, Standing::Ahead},
        {"behind once it holds", {{40, 3, 3}, {kSplitCalmPasses, 3, 5}}, Standing::Behind},
        {"a lead lost for a moment stays", {{40, 5, 3}, {10, 5, 5}, {5, 6, 5}}, Standing::Ahead},
        {"taken back and forth, the last that held",
         {{40, 5, 3}, {kSplitCalmPasses, 5, 6}, {3, 6, 6}},
         Standing::Behind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Split split;
        for (const Step& s : c.steps) {
            for (int i = 0; i < s.passes; ++i) {
                UpdateSplit(split, s.live, s.ghost);
            }
        }
        // The standing waits for a change to hold, but the two counts below follow at once and
        // equal the last step's.
        EXPECT_EQ(split.shown, c.shown);
        EXPECT_EQ(split.liveCredits, c.steps.back().live);
        EXPECT_EQ(split.ghostCredits, c.steps.back().ghost);
    }
    Split split;
    for (int i = 0; i < kSplitCalmPasses; ++i) {
        UpdateSplit(split, 12, 10);
    }
    // Live credits come first in the brackets, and the signed figure is live minus ghost: 12 - 10
    // = +2.
    EXPECT_EQ(SplitText(split), "ahead +2 (12 : 10)");
}

TEST(Ghost, TheGhostIsHiddenWhileItStandsCloseToTheLiveStudent) {
    const struct {
        // Offsets of the ghost from the live student. The limit itself is already outside: one
        // less hides, the exact distance shows. The diagonal pair lies about 19.8 and 20.5 away in
        // a straight line, so its numbers have to move with kGhostHideDistance.
        int dx, dy;
        bool hidden;
    } cases[] = {
        {0, 0, true},
        {3, -6, true},
        {kGhostHideDistance - 1, 0, true},
        {0, -(kGhostHideDistance - 1), true},
        {14, 14, true},
        {15, 14, false},
        {kGhostHideDistance, 0, false},
        {-40, 90, false},
    };
    for (const auto& c : cases) {
        GhostView ghost;
        ghost.playerX = 192 + c.dx;
        ghost.playerY = 336 + c.dy;
        EXPECT_EQ(GhostHiddenByLive(ghost, 192, 336), c.hidden) << c.dx << ", " << c.dy;
    }
}

// The plain ghost is the student's picture see-through; with high contrast it is a
// see-through silhouette of one colour with a solid rim, neither the bullets' white rims
// nor the sprites' ink, nor any grey the darkened field could hold.
TEST(Ghost, TheHighContrastGhostIsASilhouetteWithARim) {
    const GhostLook plain = GhostLookFor(false);
    EXPECT_FALSE(plain.outlined);
    EXPECT_GT(plain.alpha, 0);
    EXPECT_LT(plain.alpha, 256) << "see-through";
    const GhostLook contrast = GhostLookFor(true);
    EXPECT_TRUE(contrast.outlined);
    EXPECT_GT(contrast.alpha, 0);
    EXPECT_LT(contrast.alpha, 256) << "see-through: the bullets under it still show";
    for (const unsigned colour : {contrast.fill, contrast.edge}) {
        EXPECT_LE(colour, 0xFFFFFFu);
        const int r = static_cast<int>(colour >> 16 & 0xFF);
        const int g = static_cast<int>(colour >> 8 & 0xFF);
        const int b = static_cast<int>(colour & 0xFF);
        // Strongest channel minus weakest. A grey gives 0 and 0xFF8080 only 127, so both fail. The
        // two colours ruled out below give 0 and 17, and are named so that a looser bound here
        // wouldn't let them in.
        EXPECT_GE(std::max({r, g, b}) - std::min({r, g, b}), 160) << std::hex << colour << ": a strong hue";
        EXPECT_NE(colour, 0xFFFFFFu);
        EXPECT_NE(colour, 0x2B1D2Eu);
    }
}

TEST(Ghost, AReplayWithoutTheYearIsRefused) {
    Replay titleOnly;
    titleOnly.seed = 3;
    // Two hundred default frames, in which no game gets started, so there are passes to play but
    // no year to find.
    for (int i = 0; i < 200; ++i) {
        AppendReplayFrame(titleOnly, ReplayFrame{});
    }
    const struct {
        const char* name;
        const Replay* replay;
        // Counted from 0, while the message counts from 1: game 1 is reported as "year 2". For
        // game 0 the message gives no number.
        int game;
        const char* error;
    } cases[] = {
        {"no game started", &titleOnly, 0, "the replay holds no year to race"},
        {"no second year", &ClearTwo(), 1, "the replay holds no year 2 to race"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ghost ghost;
        std::string error;
        EXPECT_FALSE(LoadGhost(ghost, *c.replay, c.game, error));
        EXPECT_EQ(error, c.error);
    }
}

// Builds a list entry in memory, with a header but no recording behind it, so the picks have to be
// made from name, header and error alone. By default it is an entry fit to race: current rules and
// no error.
KeptReplay Kept(const std::string& name, std::vector<GameRecord> games, int rules = kRulesVersion,
                const std::string& error = "") {
    KeptReplay kept;
    kept.name = name;
    kept.path = "/kept/" + name;
    kept.header.present = true;
    kept.header.rules = rules;
    kept.header.games = std::move(games);
    kept.error = error;
    return kept;
}

TEST(Ghost, WhichKeptRunIsRaced) {
    const GameRecord over{GameEnd::GameOver, 7200, 7300, 20};
    const GameRecord closed{GameEnd::Closed, 900, 1000, 4};
    // The end pass is set 10 later than the year's length, so that taking the wrong one shows in
    // yearPasses.
    const auto clear = [](long long passes) { return GameRecord{GameEnd::Cleared, passes, passes + 10, 48}; };
    // Newest first, as ListKeptReplays gives them.
    const std::vector<KeptReplay> kept = {
        Kept("now.replay", {clear(3000)}),  // the run being played
        Kept("damaged.replay", {clear(3100)}, kRulesVersion, "damaged"),
        Kept("other-rules.replay", {clear(3200)}, kRulesVersion + 1),
        Kept("last.replay", {over, closed}),
        Kept("newer-tie.replay", {clear(4100)}),
        Kept("best.replay", {over, clear(4100), clear(4100)}),
        Kept("slow.replay", {clear(5000)}),
        Kept("empty.replay", {}),
    };
    const GhostPick best = PickBestGhost(kept, "now.replay");
    EXPECT_TRUE(best.found);
    // The faster runs drop out first: 3000 is the run being played, 3100 is damaged and 3200 has
    // other rules. Of the clears in 4100 passes the older file wins over newer-tie, and within it
    // the earlier year, index 1 rather than 2.
    EXPECT_EQ(best.path, "/kept/best.replay");
    EXPECT_EQ(best.game, 1);
    EXPECT_EQ(best.yearPasses, 4100);
    const GhostPick last = PickLastRunGhost(kept, "now.replay");
    EXPECT_TRUE(last.found);
    // The newest entry left after passing over the current, damaged and other-rules ones. It needs
    // no clear: with a game over and a closed year, index 1 is expected.
    EXPECT_EQ(last.path, "/kept/last.replay");
    EXPECT_EQ(last.game, 1);

    const std::vector<KeptReplay> none = {Kept("now.replay", {clear(3000)}), Kept("last.replay", {over})};
    // The clear belongs to the run being played and the other run has none, so there is no best
    // ghost, although last.replay could still be picked as the last run.
    EXPECT_FALSE(PickBestGhost(none, "now.replay").found);
    EXPECT_FALSE(PickLastRunGhost({}, "").found);

    ReplayHeader header;
    // A header without games still gives index 0.
    EXPECT_EQ(GhostGameOf(header), 0);
    header.games = {over, clear(5000), clear(4000), clear(4000)};
    // The game over is passed over, 4000 beats 5000, and of the two equal clears the first is
    // taken, at index 2.
    EXPECT_EQ(GhostGameOf(header), 2);
}

}  // namespace
