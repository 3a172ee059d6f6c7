// The whole game, played: the autoplayer on porukaton-sim clears the year, loses it on
// time, or passes 48 two credits at once; a recorded run replays to the same trace,
// in the runner and through the kit the real game replays with; the same seed and
// input give the same trace.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "core/scenes.h"
#include "platform/headless/headless_kit.h"
#include "replay/replay_io.h"
#include "replay/replay_kit.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/sim_runner.h"
#include "sim/trace.h"
#include "test_support.h"

namespace {

// What a trace line says about one pass.
struct TracePass {
    long long pass;
    SceneId scene;
    int yearPhase;
    int credits;
    int frameCount;
    int monthIndex;
};

long long Field(const std::string& line, const char* key) {
    const std::string tag = std::string("\"") + key + "\":";
    const size_t at = line.find(tag);
    return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + tag.size());
}

std::vector<TracePass> ReadTrace(const std::string& text) {
    std::vector<TracePass> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(TracePass{
            Field(line, "pass"), static_cast<SceneId>(Field(line, "scene")),
            static_cast<int>(Field(line, "yearPhase")), static_cast<int>(Field(line, "credits")),
            static_cast<int>(Field(line, "frameCount")), static_cast<int>(Field(line, "monthIndex"))});
    }
    return out;
}

// The scenes a run went through, each once per visit.
std::vector<SceneId> Scenes(const std::vector<TracePass>& trace) {
    std::vector<SceneId> out;
    for (const TracePass& p : trace) {
        if (out.empty() || out.back() != p.scene) {
            out.push_back(p.scene);
        }
    }
    return out;
}

class Autoplay : public ::testing::Test {
protected:
    AssetFolder folder{false};  // a scratch folder; the game's files come from the generated pack

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }

    CommandOutcome Sim(const std::string& args) const {
        return RunCaptured("'" PORUKATON_SIM_PATH "' --assets '" PORUKATON_ASSET_DIR "' " + args,
                           folder.Path());
    }
};

TEST_F(Autoplay, ClearsTheYearWithExactlyFortyEightCredits) {
    // The seed also shifts when the autoplayer starts to play, and with it the whole game.
    for (const int seed : {1, 29}) {
        SCOPED_TRACE(seed);
        const CommandOutcome r =
            Sim("--autoplay --seed " + std::to_string(seed) + " --trace '" + In("clear.jsonl") + "'");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("final scene 9 (clear)"), std::string::npos) << r.out;
        const std::vector<TracePass> trace = ReadTrace(ReadFile(In("clear.jsonl")));
        EXPECT_EQ(Scenes(trace),
                  (std::vector<SceneId>{SceneId::SceneTitle, SceneId::ScenePlay, SceneId::SceneEnding}));
        int clears = 0;
        for (size_t i = 1; i < trace.size(); i++) {
            EXPECT_LE(trace[i].credits, 48) << "pass " << trace[i].pass;
            if (trace[i].yearPhase == YearCleared && trace[i - 1].yearPhase == YearRunning) {
                clears += 1;
                // The tick that cleared the year found exactly 48, before the year's end.
                EXPECT_EQ(trace[i - 1].credits, 48);
                EXPECT_LT(trace[i - 1].frameCount, 7200);
                EXPECT_EQ(trace[i].credits, 0);
            }
        }
        EXPECT_EQ(clears, 1);
    }
}

TEST_F(Autoplay, TimeoutLosesTheYearAndQuitsOnTheTitle) {
    const CommandOutcome r = Sim("--autoplay=timeout --trace '" + In("timeout.jsonl") + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("final scene 0 (title)"), std::string::npos) << r.out;
    const std::vector<TracePass> trace = ReadTrace(ReadFile(In("timeout.jsonl")));
    EXPECT_EQ(Scenes(trace), (std::vector<SceneId>{SceneId::SceneTitle, SceneId::ScenePlay,
                                                   SceneId::SceneGameOver, SceneId::SceneTitle}));
    for (size_t i = 1; i < trace.size(); i++) {
        if (trace[i].scene == SceneId::SceneGameOver && trace[i - 1].scene == SceneId::ScenePlay) {
            EXPECT_EQ(trace[i - 1].frameCount, 7200);  // the year ran out
            EXPECT_LT(trace[i - 1].credits, 48);
        }
    }
}

TEST_F(Autoplay, OvershootTakesTwoCreditsAtOnceAndTheYearNeverEnds) {
    // Seed 2 takes its two credits in its first year (other seeds may need more tries).
    const CommandOutcome r =
        Sim("--autoplay=overshoot --seed 2 --frames 7500 --trace '" + In("over.jsonl") + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<TracePass> trace = ReadTrace(ReadFile(In("over.jsonl")));
    EXPECT_EQ(Scenes(trace), (std::vector<SceneId>{SceneId::SceneTitle, SceneId::ScenePlay}));
    bool jumped = false;
    bool yearEnd = false;
    bool newYear = false;
    for (size_t i = 1; i < trace.size(); i++) {
        EXPECT_NE(trace[i].credits, 48) << "pass " << trace[i].pass;
        EXPECT_EQ(trace[i].yearPhase, YearRunning) << "pass " << trace[i].pass;
        jumped = jumped || (trace[i - 1].credits == 47 && trace[i].credits == 49);
        yearEnd = yearEnd || (trace[i].frameCount == 7200 && trace[i].monthIndex == 99);
        newYear = newYear || (trace[i].frameCount == 7201 && trace[i].monthIndex == 4);
    }
    EXPECT_TRUE(jumped);
    EXPECT_TRUE(yearEnd);
    EXPECT_TRUE(newYear);
    EXPECT_GT(trace.back().frameCount, 7201);
}

TEST_F(Autoplay, ARecordedRunReplaysToTheSameTrace) {
    const std::string replay = In("run.replay");
    const CommandOutcome recorded =
        Sim("--autoplay --seed 3 --record '" + replay + "' --trace '" + In("a.jsonl") + "'");
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const CommandOutcome played = Sim("--input '" + replay + "' --trace '" + In("b.jsonl") + "'");
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.out, recorded.out);
    const std::string a = ReadFile(In("a.jsonl"));
    EXPECT_GT(a.size(), 1000000u);
    EXPECT_TRUE(a == ReadFile(In("b.jsonl")));
    // The recording keeps an existing file unless told otherwise.
    const CommandOutcome again = Sim("--autoplay --seed 4 --record '" + replay + "' --frames 10");
    EXPECT_EQ(again.code, 2);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    const CommandOutcome forced = Sim("--autoplay --seed 4 --record '" + replay + "' --force --frames 10");
    EXPECT_EQ(forced.code, 0) << forced.err;
    Replay replaced;
    std::string error;
    ASSERT_TRUE(LoadReplayFile(replay, replaced, error)) << error;
    EXPECT_EQ(replaced.seed, 4u);
    EXPECT_EQ(replaced.passes, 10);
}

TEST_F(Autoplay, ReplayFilesTheRunnerCannotUseEndItWithTwo) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"version", "porukaton-replay 4\n", "version 4 is not supported"},
        {"truncated", "porukaton-replay 1\nseed 1\npasses 20\n20 10 00\n", "cut short"},
        {"foreign", "\x89PNG\r\n", ":1: "},  // not a replay, so a script, and a bad one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(In(c.name), std::ios::binary) << c.text;
        const CommandOutcome r = Sim(std::string("--input '") + In(c.name) + "'");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(In(c.name)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

// ---- In one process: the runner and the real game's replay kit --------------------------

// Runs the overshoot autoplayer into the second span (where the random numbers start to
// matter) and records its buttons.
Replay RecordOvershoot(uint64_t seed, std::string& trace) {
    Replay recording;
    recording.seed = seed;
    Autoplayer autoplayer(AutoplayMode::Overshoot, seed);
    SimRun run;
    run.seed = seed;
    run.maxPasses = 7600;
    run.chooseInput = RecordingInput(AutoplayInput(autoplayer), recording);
    run.afterPass = [&trace](const Program& p, const HeadlessKit& kit, long long pass) {
        AppendTraceLine(p, kit, pass, trace);
    };
    RunSimulation(run);
    return recording;
}

std::string ReplayInRunner(const Replay& replay, uint64_t seed) {
    std::string trace;
    SimRun run;
    run.seed = seed;
    run.maxPasses = replay.passes;
    run.chooseInput = ReplayInput(replay);
    run.afterPass = [&trace](const Program& p, const HeadlessKit& kit, long long pass) {
        AppendTraceLine(p, kit, pass, trace);
    };
    RunSimulation(run);
    return trace;
}

TEST(Determinism, TheSameSeedAndInputGiveTheSameTraceAndTheSeedMatters) {
    std::string recorded;
    const Replay replay = RecordOvershoot(2, recorded);
    ASSERT_EQ(replay.passes, 7600);
    EXPECT_TRUE(ReplayInRunner(replay, 2) == recorded);
    EXPECT_TRUE(ReplayInRunner(replay, 2) == recorded);
    // Another seed changes the dashing enemies of the second span, and nothing before.
    const std::string other = ReplayInRunner(replay, 3);
    EXPECT_FALSE(other == recorded);
    const size_t firstDifference =
        std::mismatch(other.begin(), other.end(), recorded.begin()).first - other.begin();
    const std::string before = recorded.substr(0, firstDifference);
    const long long passesAlike = std::count(before.begin(), before.end(), '\n');
    EXPECT_GT(passesAlike, 7200);
}

TEST(Determinism, TheRealGamesReplayKitPlaysTheRunnersRunTheSame) {
    std::string recorded;
    const Replay replay = RecordOvershoot(2, recorded);
    // The real game puts the replay kit around its own kit: here a headless one, seeded
    // otherwise, for its records. The replay's seed and buttons decide everything.
    HeadlessKit inner(99, "");
    Replay played = replay;
    ReplayKit kit(inner, played, ReplayKit::Mode::Play);
    const auto program = std::make_unique<Program>(kit);
    ASSERT_EQ(StartUp(*program), 0);
    std::string trace;
    long long pass = 0;
    bool going = true;
    while (going && pass < replay.passes) {
        pass += 1;
        going = RunLoopPass(*program);
        AppendTraceLine(*program, inner, pass, trace);
    }
    ShutDown(*program);
    EXPECT_EQ(kit.Passes(), replay.passes);
    EXPECT_TRUE(trace == recorded);
}

}  // namespace
