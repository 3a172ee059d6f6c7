// The quiet pass (the draw pass without its pictures) plays the same game as the full
// pass, and the verifier built on it: the same verdict in any number of threads, its
// budgets, its JSON lines and the runner's --verify of many files.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "platform/headless/headless_kit.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_text.h"
#include "shell/game_watch.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"
#include "test_support.h"

namespace {

// A recorded autoplayed run: its replay with a header claiming the games it played.
Replay RecordedRun(AutoplayMode mode, uint64_t seed, long long passes) {
    // The recording is played a second time under a watch, and the games seen there become the
    // header's claim. The claim is therefore true of these inputs, and a test that needs a false
    // one changes the header afterwards.
    Replay replay = RecordAutoplayRun(mode, seed, passes);
    GameWatch watch;
    SimRun run;
    run.seed = replay.seed;
    run.chooseInput = ReplayInput(replay);
    // The callback holds the watch by reference, so the watch has to outlive RunSimulation; it is
    // fed after each pass, in order.
    run.afterPass = [&watch](const Program& p, const HeadlessKit&, long long) {
        WatchPass(watch, PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play),
                                  GetFrameCount(p.play), GetCreditCount(p.play)});
    };
    RunSimulation(run);
    // The watch is ended before its games are copied into the header, so that the copy is of the
    // finished list.
    EndWatch(watch);
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.games = watch.games;
    return replay;
}

// The first difference between two programs' game state after a pass, or "".
std::string FirstDifference(const Program& a, const Program& b) {
    const PlayState& x = a.play;
    const PlayState& y = b.play;
    // The tops are compared first: once they are equal, the bound taken from one program serves
    // for both enemy pools.
    if (x.enemies.EnemyTop != y.enemies.EnemyTop || x.shots.ShotTop != y.shots.ShotTop) {
        return "pool tops";
    }
    for (int slot = 0; slot < x.enemies.EnemyTop; slot++) {
        const Enemy& e = x.enemies.EnemyPool[slot];
        const Enemy& f = y.enemies.EnemyPool[slot];
        // Positions, speeds and angles are compared exactly, since the smallest drift would grow
        // over the following passes into another game.
        if (e.state != f.state || e.age != f.age || e.motionPattern != f.motionPattern ||
            e.facing != f.facing || e.hitPoints != f.hitPoints || e.cell != f.cell || e.x != f.x ||
            e.y != f.y || e.vx != f.vx || e.vy != f.vy || e.speed != f.speed || e.angle != f.angle ||
            e.wait != f.wait) {
            return "enemy " + std::to_string(slot);
        }
    }
    // This goes through the whole pool and not just the groups in use, so a difference left in an
    // idle group is found before that group is used again.
    for (int g = 0; g < kShotGroupCapacity; g++) {
        const ShotGroup& h = x.groups.ShotGroupPool[g];
        const ShotGroup& k = y.groups.ShotGroupPool[g];
        // A differing bulletTop returns here, so the loop over the bullets can use one group's
        // count for both.
        if (h.state != k.state || h.frame != k.frame || h.owner != k.owner || h.savedAngle != k.savedAngle ||
            h.bulletTop != k.bulletTop) {
            return "group " + std::to_string(g);
        }
        for (int i = 0; i < h.bulletTop; i++) {
            const Bullet& u = h.bullets[i];
            const Bullet& v = k.bullets[i];
            if (u.state != v.state || u.age != v.age || u.x != v.x || u.y != v.y || u.angle != v.angle ||
                u.speed != v.speed || u.sheet != v.sheet || u.cell != v.cell) {
                return "bullet " + std::to_string(g) + "/" + std::to_string(i);
            }
        }
    }
    // Requests for sounds are part of the state as well: the quiet pass has to leave them just as
    // the full pass does.
    for (int k = 0; k < kSoundSlots; k++) {
        if (x.groups.EnemySoundRequests[k] != y.groups.EnemySoundRequests[k] ||
            x.collisions.CollisionSoundRequests[k] != y.collisions.CollisionSoundRequests[k]) {
            return "sound requests";
        }
    }
    if (x.music.StageTrackState != y.music.StageTrackState ||
        a.title.TitleMusicState != b.title.TitleMusicState ||
        a.ending.EndingMusicStarted != b.ending.EndingMusicStarted ||
        a.gameOver.GameOverSoundPlayed != b.gameOver.GameOverSoundPlayed ||
        x.shots.FireCounter != y.shots.FireCounter) {
        return "music and sound flags";
    }
    return "";
}

// The trace line of a pass without what only a draw pass gives (its pictures and texts).
std::string StateLine(const Program& p, const HeadlessKit& kit, long long pass) {
    // The pictures and texts are cleared in a copy, because the kit is const here and the caller's
    // own lists must stay as the pass left them.
    HeadlessKit sounds = kit;
    sounds.draws.clear();
    sounds.texts.clear();
    std::string line;
    AppendTraceLine(p, sounds, pass, line);
    return line;
}

// Two programs with the same seed get the same input pass by pass, one drawing and one quiet. They
// are compared after each pass, so a failure names the first pass where they part and not a later
// effect of it.
TEST(QuietPass, PlaysTheSameGamePassByPassAsTheDrawPass) {
    const struct {
        const char* name;
        AutoplayMode mode;
        uint64_t seed;
        long long passes;
    } runs[] = {
        {"a clear", AutoplayMode::Clear, 2, 20000},
        {"a year out of time", AutoplayMode::Timeout, 2, 9000},
        {"an overshoot past the year", AutoplayMode::Overshoot, 2, 16000},
        {"random keys", AutoplayMode::Random, 7, 6000},
    };
    AssetFolder assets;  // the game's files, so that the full pass draws its pictures
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        const Replay replay = RecordedRun(r.mode, r.seed, r.passes);
        HeadlessKit drawnKit(replay.seed, assets.Path());
        HeadlessKit quietKit(replay.seed, assets.Path());
        auto drawn = std::make_unique<Program>(drawnKit);
        auto quiet = std::make_unique<Program>(quietKit);
        ASSERT_EQ(StartUp(*drawn), 0);
        ASSERT_EQ(StartUp(*quiet), 0);
        ReplayCursor cursor;
        ReplayFrame frame;
        long long pass = 0;
        long long drawnPasses = 0;
        bool going = true;
        // `going` is tested first, so no further frame is taken from the replay once the game has
        // ended. The loop also stops when the replay runs out.
        while (going && NextReplayFrame(replay, cursor, frame)) {
            pass += 1;
            // A fresh FrameInput clears the keys of the pass before, so a button released in the
            // replay does not stay down. The quiet kit gets its copy before either program runs.
            drawnKit.input = FrameInput{};
            drawnKit.input.pad = InputFromFrame(frame, drawnKit.input.keys);
            quietKit.input = drawnKit.input;
            going = RunLoopPass(*drawn);
            // Both passes must also agree on whether the game goes on; otherwise one program would
            // end while the other played further.
            ASSERT_EQ(RunQuietLoopPass(*quiet), going) << "pass " << pass;
            drawnPasses += drawnKit.draws.empty() ? 0 : 1;
            // The quiet kit can record draws just as the other one can, so its empty lists show
            // that the quiet pass asked for no picture or text.
            ASSERT_TRUE(quietKit.draws.empty() && quietKit.texts.empty()) << "pass " << pass;
            const std::string difference = FirstDifference(*drawn, *quiet);
            ASSERT_EQ(difference, "") << "pass " << pass;
            // The trace line is a second, separate check, for state that FirstDifference does not
            // list.
            ASSERT_EQ(StateLine(*drawn, drawnKit, pass), StateLine(*quiet, quietKit, pass))
                << "pass " << pass;
        }
        // These two guard the test itself: a run that ended early, or a full pass that drew
        // nothing, would make the comparisons above say little.
        EXPECT_GT(pass, 1000);
        EXPECT_GT(drawnPasses, pass / 2);  // the full passes did draw
    }
}

TEST(QuietPass, VerifiesInTwoThreadsAtOnceAsInOne) {
    const Replay clear = RecordedRun(AutoplayMode::Clear, 5, 20000);
    Replay lying = clear;
    // One pass less than was played makes the claim false while the replay stays readable, so the
    // verdict must be kVerifyFalse and not kVerifyUnreadable.
    lying.header.games[0].yearPasses -= 1;
    const std::string texts[] = {WriteReplay(clear), WriteReplay(lying),
                                 WriteReplay(RecordedRun(AutoplayMode::Timeout, 2, 9000))};
    std::vector<VerifyVerdict> alone;
    for (const std::string& text : texts) {
        // These verdicts, made one after another, are the measure for the threaded ones.
        alone.push_back(VerifyReplayText(text, "run", ""));
    }
    EXPECT_EQ(alone[0].code, kVerifyHolds) << alone[0].json;
    EXPECT_EQ(alone[1].code, kVerifyFalse) << alone[1].json;
    EXPECT_EQ(alone[2].code, kVerifyHolds) << alone[2].json;
    // Each thread verifies every replay twice, the two threads starting together.
    std::vector<VerifyVerdict> together[2];
    std::vector<std::thread> threads;
    for (std::vector<VerifyVerdict>& verdicts : together) {
        // Each thread appends to its own vector and only reads the shared texts, so the test needs
        // no lock. Any disturbance between the two would have to come from the verifier.
        threads.emplace_back([&texts, &verdicts] {
            for (int round = 0; round < 2; round++) {
                for (const std::string& text : texts) {
                    verdicts.push_back(VerifyReplayText(text, "run", ""));
                }
            }
        });
    }
    // Both threads are joined before the verdicts are read, as the vectors may still be growing
    // until then.
    for (std::thread& t : threads) {
        t.join();
    }
    for (const std::vector<VerifyVerdict>& verdicts : together) {
        ASSERT_EQ(verdicts.size(), 2 * std::size(texts));
        for (size_t i = 0; i < verdicts.size(); i++) {
            // Each thread went through the three texts twice, giving 6 verdicts in text order, so
            // the remainder finds the text again: verdict 4 belongs to text 1, the lying one.
            const VerifyVerdict& one = alone[i % std::size(texts)];
            EXPECT_EQ(verdicts[i].code, one.code);
            EXPECT_EQ(verdicts[i].json, one.json);
            EXPECT_EQ(verdicts[i].passes, one.passes);
            EXPECT_TRUE(verdicts[i].games == one.games);
        }
    }
}

TEST(Verifier, KeepsToItsBudgets) {
    const Replay year = RecordedRun(AutoplayMode::Clear, 5, 20000);
    // A replay of 10^9 passes in a few bytes, which would take many minutes to play.
    Replay endless;
    endless.seed = 1;
    endless.header = year.header;
    // One span holds all the passes, which keeps the text tiny however long the run it describes.
    endless.spans = {ReplaySpan{kReplayMaxPasses, ReplayFrame{}}};
    endless.passes = kReplayMaxPasses;
    struct Case {
        const char* name;
        // The replays are held by reference, so `year` and `endless` must outlive the cases.
        const Replay& replay;
        // The limits are the most passes and then the most seconds. With 0.0 seconds the year
        // still plays to its end and holds, so 0.0 sets no time budget.
        VerifyLimits limits;
        int code;
        // This tells the two budgets apart: too many passes are refused from the replay's length
        // before anything is played, while the time budget stops a run already under way.
        bool played;
        const char* says;
    } cases[] = {
        {"10^9 passes, the default budget", endless, VerifyLimits{}, kVerifyOverBudget, false,
         "holds 1000000000 passes, more than the budget of 10000000; not played"},
        {"a year within a budget of its length", year, VerifyLimits{year.passes, 0.0}, kVerifyHolds, true,
         ""},
        {"a year, one pass over the budget", year, VerifyLimits{year.passes - 1, 0.0}, kVerifyOverBudget,
         false, "more than the budget of"},
        {"10^9 passes within the pass budget, stopped by the time budget", endless,
         VerifyLimits{kReplayMaxPasses, 0.05}, kVerifyOverBudget, true, "over the time budget of 0.05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VerifyVerdict verdict = VerifyReplayText(WriteReplay(c.replay), "run.replay", "", c.limits);
        EXPECT_EQ(verdict.code, c.code) << verdict.json;
        EXPECT_EQ(verdict.played, c.played);
        EXPECT_NE(verdict.message.find(c.says), std::string::npos) << verdict.message;
        EXPECT_NE(verdict.json.find("\"code\":" + std::to_string(c.code)), std::string::npos) << verdict.json;
        // A run stopped by the clock has played some passes but not all. The exact number depends
        // on the machine, so only the bounds are checked.
        if (c.code == kVerifyOverBudget && c.played) {
            EXPECT_GT(verdict.passes, 0);
            EXPECT_LT(verdict.passes, c.replay.passes);
        }
    }
}

TEST(Verifier, WritesValidJsonForAnyNameAndReportsTheClaimedSpeed) {
    Replay slowed = RecordedRun(AutoplayMode::Clear, 5, 20000);
    // The speed is only a claim that the JSON repeats; the verdict still holds with it.
    slowed.header.speed = 50;
    const std::string name = "run\xff\xfe \xe5\x8d.replay";
    const VerifyVerdict played = VerifyReplayText(WriteReplay(slowed), name, "");
    EXPECT_EQ(played.code, kVerifyHolds);
    EXPECT_NE(played.json.find(R"("file":"run\ufffd\ufffd \ufffd\ufffd.replay")"), std::string::npos)
        << played.json;
    EXPECT_NE(played.json.find(R"("claimedSpeed":50)"), std::string::npos) << played.json;
    const VerifyVerdict damaged = VerifyReplayText("porukaton replay\nnonsense", name, "");
    EXPECT_EQ(damaged.code, kVerifyUnreadable);
    // Searching backwards from position 0 can match only at the start, so this checks how the line
    // begins. An unreadable replay must still be reported under its name.
    EXPECT_EQ(damaged.json.rfind(
                  R"({"file":"run\ufffd\ufffd \ufffd\ufffd.replay","verdict":"unreadable","code":2,)", 0),
              0u)
        << damaged.json;
    EXPECT_EQ(damaged.json.find('\xff'), std::string::npos);
}

// Worst does not mean the highest number: in the cases below a false claim (1) outranks an
// unreadable file (2), which outranks one over budget (5), whatever the order of the files.
TEST(Verifier, TheRunnerVerifiesManyFilesAndExitsWithTheWorstVerdict) {
    AssetFolder folder(false);
    const Replay clear = RecordedRun(AutoplayMode::Clear, 5, 20000);
    Replay lying = clear;
    lying.header.games[0].yearPasses -= 1;
    const std::string& dir = folder.Path();
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the runner opens them.
    std::ofstream(dir + "/clear.replay", std::ios::binary) << WriteReplay(clear);
    std::ofstream(dir + "/lying.replay", std::ios::binary) << WriteReplay(lying);
    // The first 40 bytes alone are a replay cut short, which must be reported as unreadable.
    // missing.replay is never written, and gets the same verdict.
    std::ofstream(dir + "/damaged.replay", std::ios::binary) << WriteReplay(clear).substr(0, 40);
    struct Case {
        const char* files;
        const char* options;
        int code;
        const char* verdicts;
    } cases[] = {
        {"clear.replay", "", 0, "holds"},
        {"clear.replay clear.replay", "", 0, "holds holds"},
        {"clear.replay damaged.replay missing.replay", "", 2, "holds unreadable unreadable"},
        {"damaged.replay lying.replay clear.replay", "", 1, "unreadable false holds"},
        {"clear.replay damaged.replay", "--max-passes 100", 2, "over budget unreadable"},
        {"clear.replay", "--max-passes 100", 5, "over budget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        // The command runs inside the folder, so the cases can give bare file names.
        const CommandOutcome r = RunCaptured(
            "cd '" + dir + "' && '" PORUKATON_SIM_PATH "' --verify " + std::string(c.files) + " " + c.options,
            dir);
        EXPECT_EQ(r.code, c.code) << r.err;
        std::string verdicts;
        size_t lines = 0;
        // This collects the verdicts in the order printed, joined by spaces, and counts them in
        // `lines`.
        for (size_t at = 0; (at = r.out.find("\"verdict\":\"", at)) != std::string::npos; lines++) {
            // 11 is the length of the text searched for, quotes and colon included, so `at` now
            // stands on the verdict's first letter and the next quote ends it.
            at += 11;
            verdicts += (verdicts.empty() ? "" : " ") + r.out.substr(at, r.out.find('"', at) - at);
        }
        EXPECT_EQ(verdicts, c.verdicts) << r.out;
        // As many line ends as verdicts means one JSON line for each file and nothing else on
        // standard output.
        EXPECT_EQ(static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n')), lines) << r.out;
    }
}

}  // namespace
