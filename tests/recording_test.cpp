// Recordings that nothing loses: the replay file on disk is at every moment the old
// file or a whole replay of the run up to a few seconds before, in the game and in
// porukaton-sim, whether the run ends well, is killed, is stopped by a signal or
// cannot start; and what the runner reads and writes is bounded and checked.

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/system/file_access.h"
#include "replay/replay_io.h"
#include "replay/replay_text.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// ---- The recording's file ----------------------------------------------------------------

TEST(ReplayRecording, StopsAtTheMostAReplayHoldsAndKeepsWhatItHas) {
    Replay replay;
    replay.spans.push_back(ReplaySpan{kReplayMaxPasses - 1, ReplayFrame{kReplayShot, 0}});
    replay.passes = kReplayMaxPasses - 1;
    EXPECT_TRUE(AppendReplayFrame(replay, ReplayFrame{0, 0}));
    EXPECT_FALSE(AppendReplayFrame(replay, ReplayFrame{0, 0}));
    EXPECT_FALSE(AppendReplayFrame(replay, ReplayFrame{kReplayShot, 0}));
    EXPECT_EQ(replay.passes, kReplayMaxPasses);
    ASSERT_EQ(replay.spans.size(), 2u);
    // What is written is what the reader takes.
    Replay back;
    std::string error;
    EXPECT_TRUE(ReadReplay(WriteReplay(replay), back, error)) << error;
    EXPECT_EQ(back.passes, kReplayMaxPasses);
}

class ReplayTargets : public ::testing::Test {
protected:
    AssetFolder folder{false};

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(In(name), std::ios::binary) << text;
    }
    size_t FileCount() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
    }
};

TEST_F(ReplayTargets, ANewFileHoldsAValidReplayFromTheStart) {
    Replay replay;
    replay.seed = 99;
    ReplayTarget target;
    std::string error;
    ASSERT_TRUE(ClaimReplayTarget(In("new.replay"), false, replay, target, error)) << error;
    Replay back;
    ASSERT_TRUE(LoadReplayFile(In("new.replay"), back, error)) << error;
    EXPECT_EQ(back.seed, 99u);
    EXPECT_EQ(back.passes, 0);
    for (int i = 0; i < 10; i++) {
        AppendReplayFrame(replay, ReplayFrame{kReplayUp, 0});
    }
    ASSERT_TRUE(SaveReplayWhenDue(target, replay)) << target.error;  // the first is due at once
    AppendReplayFrame(replay, ReplayFrame{0, 0});
    ASSERT_TRUE(SaveReplayWhenDue(target, replay));  // the next only a few seconds on
    ASSERT_TRUE(LoadReplayFile(In("new.replay"), back, error)) << error;
    EXPECT_EQ(back.passes, 10);
    ASSERT_TRUE(SaveReplaySnapshot(target, replay)) << target.error;
    ASSERT_TRUE(LoadReplayFile(In("new.replay"), back, error)) << error;
    EXPECT_EQ(back.passes, 11);
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left beside it
}

// Each snapshot writes only what is new to its spans, and what it writes is what
// WriteReplay writes; a recording never grows past what the reader takes.
TEST_F(ReplayTargets, SnapshotsWriteTheWholeReplayAndStayWithinTheReadersLimit) {
    struct Step {
        const char* name;
        int frames;     // passes added before the snapshot
        unsigned keys;  // 0xff: a new frame each pass
        int games;      // games in the header
    };
    const Step steps[] = {
        {"the first pass", 1, kReplayShot, 0},
        {"the same button held", 500, kReplayShot, 0},
        {"buttons changing each pass", 300, 0xff, 0},
        {"a game ended", 1, 0, 1},
        {"nothing new", 0, 0, 1},
        {"many games", 200, 0xff, 400},
    };
    Replay replay;
    replay.seed = 5;
    replay.header.present = true;
    ReplayTarget target;
    std::string error;
    ASSERT_TRUE(ClaimReplayTarget(In("grows.replay"), false, replay, target, error)) << error;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.frames; ++i) {
            const unsigned keys =
                step.keys == 0xff ? static_cast<unsigned>(i) & kReplayButtonMask : step.keys;
            AppendReplayFrame(replay, ReplayFrame{keys, static_cast<unsigned>(i) & 1u});
        }
        replay.header.games.assign(static_cast<size_t>(step.games),
                                   GameRecord{GameEnd::GameOver, 7200, 7300, 3});
        ASSERT_TRUE(SaveReplaySnapshot(target, replay)) << target.error;
        std::ifstream in(In("grows.replay"), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, WriteReplay(replay));
    }
    // A replay that holds the most spans takes no new one, and still reads.
    Replay full;
    full.header.present = true;
    full.header.games.assign(static_cast<size_t>(kReplayMaxGames),
                             GameRecord{GameEnd::Closed, kReplayMaxPasses, kReplayMaxPasses, 1000000});
    full.spans.reserve(static_cast<size_t>(kReplayMaxSpans));
    for (long long n = 0; n < kReplayMaxSpans; ++n) {
        full.spans.push_back(ReplaySpan{n == 0 ? kReplayMaxPasses - kReplayMaxSpans : 1,
                                        ReplayFrame{static_cast<unsigned>(n) & 1u, kReplayCancel}});
    }
    full.passes = kReplayMaxPasses - 1;
    const unsigned last = full.spans.back().frame.keys;
    EXPECT_FALSE(AppendReplayFrame(full, ReplayFrame{last ^ 1u, kReplayCancel}));
    EXPECT_TRUE(AppendReplayFrame(full, ReplayFrame{last, kReplayCancel}));
    // Written, it is a file the reader opens (its longest lines would still fit).
    EXPECT_LE(static_cast<long long>(WriteReplay(full).size()), kReplayFileLimit);
}

TEST_F(ReplayTargets, WithoutForceNothingOfThatNameIsReplaced) {
    Write("readable.replay", "old");
    Write("unreadable.replay", "old");
    ASSERT_EQ(chmod(In("unreadable.replay").c_str(), 0200), 0);
    fs::create_symlink(In("nowhere"), In("dangling.replay"));
    fs::create_directory(In("folder.replay"));
    const std::pair<const char*, const char*> cases[] = {
        {"readable.replay", "the file exists already (add --force to replace it)"},
        {"unreadable.replay", "the file exists already (add --force to replace it)"},
        {"dangling.replay", "the file exists already (add --force to replace it)"},
        {"folder.replay", "it is a folder, not a regular file; it is left as it is"},  // --force or not
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        ReplayTarget target;
        std::string error;
        EXPECT_FALSE(ClaimReplayTarget(In(name), false, Replay{}, target, error));
        EXPECT_EQ(error, In(name) + ": " + reason);
    }
    EXPECT_FALSE(fs::exists(In("nowhere")));
    chmod(In("unreadable.replay").c_str(), 0600);
    EXPECT_EQ(ReadFile(In("unreadable.replay")), "old");
}

TEST_F(ReplayTargets, WithForceTheOldFileStaysUntilTheFirstSnapshot) {
    Write("old.replay", "old");
    ReplayTarget target;
    std::string error;
    ASSERT_TRUE(ClaimReplayTarget(In("old.replay"), true, Replay{}, target, error)) << error;
    EXPECT_EQ(ReadFile(In("old.replay")), "old");
    AbandonReplayTarget(target);  // a run that never started
    EXPECT_EQ(ReadFile(In("old.replay")), "old");
    EXPECT_EQ(FileCount(), 1u);
    // A run that started: the first snapshot replaces it.
    ASSERT_TRUE(ClaimReplayTarget(In("old.replay"), true, Replay{}, target, error)) << error;
    ASSERT_TRUE(SaveReplaySnapshot(target, Replay{})) << target.error;
    Replay back;
    EXPECT_TRUE(LoadReplayFile(In("old.replay"), back, error)) << error;
    // Without force, a file the claim made is taken back when the run never starts.
    ASSERT_TRUE(ClaimReplayTarget(In("new.replay"), false, Replay{}, target, error)) << error;
    AbandonReplayTarget(target);
    EXPECT_FALSE(fs::exists(In("new.replay")));
}

// ---- The programs -------------------------------------------------------------------------

class RecordingPrograms : public ::testing::Test {
protected:
    AssetFolder assets;
    AssetFolder folder{false};

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(In(name), std::ios::binary) << text;
    }
    std::string Sim(const std::string& args) const {
        return "'" PORUKATON_SIM_PATH "' --assets '" + assets.Path() + "' " + args;
    }
    // The game in `folder` with SDL's dummy drivers.
    std::string Game(const std::string& args, const char* video = "dummy") const {
        return std::string("SDL_VIDEODRIVER=") + video +
               " SDL_AUDIODRIVER=dummy '" PORUKATON_GAME_PATH "' --no-save " + args;
    }
    // Starts the command in `folder`, sends it `signal` after `seconds`, waits for it. On a
    // busy machine the signal can come before the program has taken its signals over (a
    // background job starts with SIGINT ignored), so it is sent again each second, up to a
    // minute, until the program ends.
    CommandOutcome RunSignalled(const std::string& command, const char* signal, double seconds) const {
        return RunCaptured("cd '" + folder.Path() + "' && { " + command + " & pid=$!; sleep " +
                               std::to_string(seconds) + "; for i in $(seq 60); do kill -" + signal +
                               " $pid 2>/dev/null || break; sleep 1; done; wait $pid; }",
                           folder.Path());
    }
    CommandOutcome Run(const std::string& command) const {
        return RunCaptured("cd '" + folder.Path() + "' && " + command, folder.Path());
    }
    Replay Load(const std::string& name) const {
        Replay replay;
        std::string error;
        EXPECT_TRUE(LoadReplayFile(In(name), replay, error)) << error;
        return replay;
    }
};

TEST_F(RecordingPrograms, AKilledRunnerLeavesAValidReplayOfItsRunSoFar) {
    Write("held.txt", "1-999999999 Z\n");  // a run that never ends by itself
    const CommandOutcome r = RunSignalled(Sim("--input held.txt --record run.replay"), "KILL", 4.5);
    EXPECT_EQ(r.code, 128 + 9);
    const Replay replay = Load("run.replay");
    EXPECT_GT(replay.passes, 0);
    // It plays back to its last pass, and the window closes after it.
    const CommandOutcome back = Run(Sim("--input run.replay"));
    EXPECT_EQ(back.code, 0) << back.err;
    EXPECT_NE(back.out.find("porukaton-sim: " + std::to_string(replay.passes + 1) + " passes run"),
              std::string::npos)
        << back.out;
}

TEST_F(RecordingPrograms, StopSignalsEndTheRunnerWithItsReplaySaved) {
    Write("held.txt", "1-999999999 Z\n");
    struct Case {
        const char* signal;
        int number;
    };
    for (const Case c : {Case{"INT", 2}, Case{"TERM", 15}, Case{"HUP", 1}}) {
        SCOPED_TRACE(c.signal);
        const CommandOutcome r =
            RunSignalled(Sim("--input held.txt --record run.replay --force"), c.signal, 1.0);
        EXPECT_EQ(r.code, 128 + c.number) << r.err;
        const Replay replay = Load("run.replay");
        EXPECT_NE(r.out.find(std::to_string(replay.passes) + " passes run"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("stopped by signal " + std::to_string(c.number)), std::string::npos) << r.out;
    }
}

TEST_F(RecordingPrograms, TheRunnersReplayIsSavedWhenItsTraceCannotBeWritten) {
    const CommandOutcome r = Run("{ " + Sim("--autoplay --trace - --record run.replay") + " > /dev/full; }");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("porukaton-sim: standard output: error while writing the trace: "),
              std::string::npos)
        << r.err;
    const Replay replay = Load("run.replay");
    EXPECT_NE(r.err.find(std::to_string(replay.passes) + " passes run"), std::string::npos) << r.err;
    // The summary line itself on a full standard output.
    const CommandOutcome summary = Run("{ " + Sim("--autoplay --frames 10") + " > /dev/full; }");
    EXPECT_EQ(summary.code, 2);
    EXPECT_NE(summary.err.find("standard output: error while writing"), std::string::npos) << summary.err;
}

// A closed pipe on --trace - is a write error like a full disk: one line, exit code 2,
// and the replay saved whole.
TEST_F(RecordingPrograms, AClosedTracePipeEndsTheRunnerWithTwoAndItsReplaySaved) {
    const CommandOutcome r = Run("{ { " + Sim("--autoplay --trace - --record run.replay") +
                                 "; echo $? > code.txt; } | head -c 100 > /dev/null; }");
    EXPECT_EQ(ReadFile(In("code.txt")), "2\n") << r.err;
    EXPECT_NE(r.err.find("porukaton-sim: standard output: error while writing the trace: Broken pipe\n"),
              std::string::npos)
        << r.err;
    const Replay replay = Load("run.replay");
    EXPECT_NE(r.err.find(std::to_string(replay.passes) + " passes run"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("stopped as the trace could not be written"), std::string::npos) << r.err;
}

// Neither program writes into or over what is not a regular file, with or without
// --force: it is left as it was and the message says what it is.
TEST_F(RecordingPrograms, NeitherProgramHarmsWhatIsNotARegularFile) {
    struct Case {
        const char* name;
        fs::file_type type;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"pipe", fs::file_type::fifo, "it is a FIFO (a named pipe), not a regular file"},
        {"folder", fs::file_type::directory, "it is a folder, not a regular file"},
        {"full", fs::file_type::character, "it is a device, not a regular file"},
    };
    ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
    fs::create_directory(In("folder"));
    fs::create_symlink("/dev/full", In("full"));
    if (mknod(In("device").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0) {  // /dev/full's numbers
        cases.push_back({"device", fs::file_type::character, "it is a device, not a regular file"});
    } else {
        std::printf("(no device node of its own: making one needs root; a link to /dev/full stands in)\n");
    }
    for (const Case& c : cases) {
        for (const char* force : {"", " --force"}) {
            SCOPED_TRACE(std::string(c.name) + force);
            const std::string message = std::string(c.name) + ": " + c.reason + "; it is left as it is\n";
            const CommandOutcome sim = Run(Sim("--autoplay --frames 5 --record ") + c.name + force);
            EXPECT_EQ(sim.code, 2);
            EXPECT_EQ(sim.err, "porukaton-sim: " + message);
            const CommandOutcome game = Run(Game("--no-settings --record ") + c.name + force);
            EXPECT_EQ(game.code, 2);
            EXPECT_NE(game.err.find("porukaton: " + message), std::string::npos) << game.err;
            EXPECT_EQ(fs::symlink_status(In(c.name)).type(),
                      c.name == std::string("full") ? fs::file_type::symlink : c.type);
            EXPECT_EQ(fs::status(In(c.name)).type(), c.type);
        }
    }
    EXPECT_TRUE(fs::is_empty(In("folder")));
}

TEST_F(RecordingPrograms, NeitherProgramWritesOverAFileItCannotRead) {
    Write("secret.replay", "not to be lost");
    ASSERT_EQ(chmod(In("secret.replay").c_str(), 0200), 0);
    fs::create_symlink(In("nowhere"), In("dangling.replay"));
    for (const char* name : {"secret.replay", "dangling.replay"}) {
        SCOPED_TRACE(name);
        const CommandOutcome sim = Run(Sim("--autoplay --frames 5 --record ") + name);
        EXPECT_EQ(sim.code, 2);
        EXPECT_NE(sim.err.find("the file exists already"), std::string::npos) << sim.err;
        const CommandOutcome game = Run(Game("--record ") + name);
        EXPECT_EQ(game.code, 2);
        EXPECT_NE(game.err.find("the file exists already"), std::string::npos) << game.err;
    }
    EXPECT_FALSE(fs::exists(In("nowhere")));
    chmod(In("secret.replay").c_str(), 0600);
    EXPECT_EQ(ReadFile(In("secret.replay")), "not to be lost");
}

TEST_F(RecordingPrograms, AGameThatCannotStartLeavesTheOldReplayByteForByte) {
    Write("old.replay", "an old recording");
    const CommandOutcome forced = Run(Game("--record old.replay --force", "no-such-driver"));
    EXPECT_EQ(forced.code, 1);
    EXPECT_EQ(ReadFile(In("old.replay")), "an old recording");
    // A new name is not left behind holding an empty run.
    const CommandOutcome fresh = Run(Game("--record new.replay", "no-such-driver"));
    EXPECT_EQ(fresh.code, 1);
    EXPECT_FALSE(fs::exists(In("new.replay")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3);  // + output
}

TEST_F(RecordingPrograms, AKilledGameLeavesAValidReplayOfItsRunSoFar) {
    const CommandOutcome killed = RunSignalled(Game("--record killed.replay"), "KILL", 4.5);
    EXPECT_EQ(killed.code, 128 + 9);
    const Replay replay = Load("killed.replay");
    EXPECT_GT(replay.passes, 0);
    // SIGHUP (the terminal closed) and SIGTERM end it as closing the window does. (SIGINT
    // too, from a terminal; a job started in the background by a shell ignores it.)
    for (const char* signal : {"HUP", "TERM"}) {
        SCOPED_TRACE(signal);
        const std::string name = std::string(signal) + ".replay";
        const CommandOutcome stopped = RunSignalled(Game("--record " + name), signal, 2.0);
        EXPECT_EQ(stopped.code, 0) << stopped.err;
        EXPECT_GT(Load(name).passes, 0);
    }
}

// ---- What the runner reads ------------------------------------------------------------

TEST_F(RecordingPrograms, TheRunnersInputIsBoundedAndItsMessagesShort) {
    Write("empty.txt", "");
    Write("long.txt", "1 Z\n2 " + std::string(1 << 20, 'Q') + "\n");
    Write("bytes.txt", std::string("1 Z\n2 X\0\xff\x1b[2J\n", 14));
    fs::create_symlink("/dev/zero", In("zero.txt"));
    ASSERT_EQ(mkfifo(In("pipe.txt").c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"zero.txt", "zero.txt: it is a device, not a regular file"},
        {"pipe.txt", "pipe.txt: it is a FIFO (a named pipe), not a regular file"},
        {"empty.txt", "empty.txt: the file is empty"},
        {"long.txt", "long.txt:2: unknown key 'QQQQQQQQQQQQQQQQQQQQQQQQ'... (keys:"},
        {"bytes.txt", "bytes.txt:2: unknown key 'X\\x00\\xff\\x1b[2J' (keys:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CommandOutcome r = Run("timeout 30 " + Sim("--input ") + c.file);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 300u);
    }
}

// The script reader holds the spans, not the lines: a script as large as the runner
// reads, of short lines or of one long line, takes memory within twice its size (the
// text itself and little more), where each line once took some 23 times its text.
TEST_F(RecordingPrograms, TheRunnersLargestScriptsTakeMemoryWithinTwiceTheirSize) {
    if (kUnderSanitizer) {
        GTEST_SKIP() << "peak memory is not measured under AddressSanitizer";
    }
    // Written a megabyte at a time: this process stays small, as the child measured
    // starts from a copy of it.
    const long long size = 63ll << 20;
    const auto writeScript = [&](const std::string& name, const std::string& first,
                                 const std::string& piece) {
        std::ofstream out(In(name), std::ios::binary);
        out << first;
        std::string block;
        while (block.size() + piece.size() <= (1u << 20)) {
            block += piece;
        }
        long long written = static_cast<long long>(first.size());
        for (; written + static_cast<long long>(block.size()) < size; written += block.size()) {
            out << block;
        }
        out << "\n";
    };
    writeScript("short.txt", "", "1-2 Z\n");
    writeScript("long.txt", "1-2", " Z");
    for (const char* name : {"short.txt", "long.txt"}) {
        SCOPED_TRACE(name);
        const MeasuredOutcome r = RunMeasured("cd '" + folder.Path() + "' && exec " +
                                              Sim("--frames 3 --input ") + name + " >/dev/null 2>&1");
        EXPECT_EQ(r.code, 0);
        EXPECT_LT(r.peakBytes, 2 * size) << "peak " << (r.peakBytes >> 20) << " MB";
        std::printf("%s: peak %lld MB for a script of %lld MB\n", name, r.peakBytes >> 20, size >> 20);
    }
}

}  // namespace
