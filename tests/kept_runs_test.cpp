// Runs kept, counted and proved: the replay header of format version 2, the watch that
// notes how each game ends, the replays folder's bound, the records file and its rebuild
// from the replays, and the verifier (porukaton-sim --verify).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "play/credit_counter.h"
#include "play/term_clock.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "shell/game_watch.h"
#include "shell/kept_run.h"
#include "shell/replay_store.h"
#include "shell/run_records.h"
#include "shell/runs_pages.h"
#include "sim/autoplayer.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"
#include "sim/sim_runner.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// An empty folder of its own, removed at the end.
class Folder {
public:
    Folder() : files(false) {}
    const std::string& Path() const { return files.Path(); }

private:
    AssetFolder files;
};

PassView ViewOf(const Program& p) {
    return PassView{static_cast<int>(p.core.scenes.CurrentScene), GetYearPhase(p.play), GetFrameCount(p.play),
                    GetCreditCount(p.play)};
}

// A run of the autoplayer recorded into a replay, with what the watch saw and, pass by
// pass, the term clock's phase.
struct RecordedRun {
    Replay replay;
    GameWatch watch;
    std::vector<int> phases;  // [pass - 1]
    std::vector<int> scenes;
};

RecordedRun RecordAutoplay(AutoplayMode mode, uint64_t seed, long long maxPasses) {
    RecordedRun out;
    out.replay.seed = seed;
    Autoplayer autoplayer(mode, seed);
    SimRun run;
    run.seed = seed;
    run.maxPasses = maxPasses;
    run.chooseInput = RecordingInput(AutoplayInput(autoplayer), out.replay);
    run.afterPass = [&out](const Program& p, const HeadlessKit&, long long) {
        WatchPass(out.watch, ViewOf(p));
        out.phases.push_back(GetYearPhase(p.play));
        out.scenes.push_back(static_cast<int>(p.core.scenes.CurrentScene));
    };
    RunSimulation(run);
    EndWatch(out.watch);
    return out;
}

GameRecord Game(GameEnd end, long long year, long long pass, int credits) {
    return GameRecord{end, year, pass, credits};
}

Replay HeadedReplay() {
    Replay r;
    r.seed = 42;
    r.header.present = true;
    r.header.gameVersion = "1.0.0";
    r.header.date = "2026-12-16T20:25:01Z";
    r.header.speed = 75;
    r.header.games = {Game(GameEnd::GameOver, 7200, 7400, 31), Game(GameEnd::Cleared, 5123, 13000, 48)};
    AppendReplayFrame(r, ReplayFrame{kReplayShot, 0});
    AppendReplayFrame(r, ReplayFrame{0, kReplayLeft});
    return r;
}

// The replay with one run more, so that it holds `passes` passes.
Replay WithPasses(Replay replay, long long passes) {
    replay.spans.push_back(ReplaySpan{passes - replay.passes, ReplayFrame{}});
    replay.passes = passes;
    return replay;
}

// ---- The header -------------------------------------------------------------------------

TEST(ReplayHeader, ReadsBackAndAReplayWithoutOneStaysVersionOne) {
    const Replay written = HeadedReplay();
    const std::string text = WriteReplay(written);
    EXPECT_EQ(
        text.rfind("porukaton-replay 2\ngame-version 1.0.0\nrules 1\ndate 2026-12-16T20:25:01Z\nspeed 75\n"
                   "game game-over 7200 7400 31\ngame cleared 5123 13000 48\nseed 42\n",
                   0),
        0u)
        << text;
    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplay(text, read, error)) << error;
    EXPECT_TRUE(read.header.present);
    EXPECT_EQ(read.header.gameVersion, "1.0.0");
    EXPECT_EQ(read.header.date, "2026-12-16T20:25:01Z");
    EXPECT_EQ(read.header.speed, 75);
    EXPECT_EQ(read.header.games, written.header.games);
    EXPECT_EQ(read.passes, 2);

    Replay plain = written;
    plain.header = ReplayHeader{};
    const std::string old = WriteReplay(plain);
    EXPECT_EQ(old.rfind("porukaton-replay 1\nseed 42\n", 0), 0u) << old;
    ASSERT_TRUE(ReadReplay(old, read, error)) << error;
    EXPECT_FALSE(read.header.present);
    EXPECT_TRUE(read.header.games.empty());
}

// Rewrites the text's end line to match its body.
std::string Resealed(const std::string& body) {
    uint32_t hash = 2166136261u;
    for (size_t at = 0; at < body.size();) {
        const size_t newline = body.find('\n', at);
        for (size_t i = at; i < newline; ++i) {
            hash ^= static_cast<unsigned char>(body[i]);
            hash *= 16777619u;
        }
        hash ^= '\n';
        hash *= 16777619u;
        at = newline + 1;
    }
    char end[32];
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(hash));
    return body + end;
}

TEST(ReplayHeader, BadHeaderLinesAreRefused) {
    const std::string tail = "seed 1\npasses 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"a foreign outcome", "game won 1 2 3\n", "bad header"},
        {"a game line short of a field", "game cleared 1 2\n", "bad header"},
        {"a date of another shape", "date 2026-12-16 20:25:01\n", "bad header"},
        {"speed 0", "speed 0\n", "bad header"},
        {"a version with a space", "game-version 1.0 beta\n", "bad header"},
        {"rules 0", "rules 0\n", "bad header"},
        {"two dates", "date 2026-12-16T20:25:01Z\ndate 2026-12-16T20:25:01Z\n", "bad header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay read;
        std::string error;
        EXPECT_FALSE(ReadReplay(Resealed("porukaton-replay 2\n" + c.text + tail), read, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Header lines belong to version 2 and come before the seed.
    Replay read;
    std::string error;
    EXPECT_FALSE(ReadReplay(Resealed("porukaton-replay 1\nspeed 100\n" + tail), read, error));
    EXPECT_FALSE(ReadReplay(Resealed("porukaton-replay 2\nseed 1\nspeed 100\npasses 0\n"), read, error));
    EXPECT_TRUE(ReadReplay(Resealed("porukaton-replay 2\n" + tail), read, error)) << error;
}

// ---- The watch --------------------------------------------------------------------------

TEST(GameWatch, AClearIsNotedInThePassTheClockClearedTheYear) {
    const RecordedRun run = RecordAutoplay(AutoplayMode::Clear, 3, 20000);
    ASSERT_EQ(run.watch.games.size(), 1u);
    const GameRecord& game = run.watch.games[0];
    EXPECT_EQ(game.end, GameEnd::Cleared);
    EXPECT_EQ(game.credits, 48);
    ASSERT_GT(game.endPass, 1);
    ASSERT_LE(game.endPass, static_cast<long long>(run.phases.size()));
    // The clock shows the clear in that pass and not in the one before.
    EXPECT_EQ(run.phases[game.endPass - 1], YearCleared);
    EXPECT_EQ(run.phases[game.endPass - 2], YearRunning);
    EXPECT_GT(game.yearPasses, 0);
    EXPECT_LT(game.yearPasses, kFramesPerYear);
}

TEST(GameWatch, GameOverPast48AndClosedGamesAreToldApart) {
    {
        const RecordedRun run = RecordAutoplay(AutoplayMode::Timeout, 2, 9000);
        ASSERT_GE(run.watch.games.size(), 1u);
        const GameRecord& game = run.watch.games[0];
        EXPECT_EQ(game.end, GameEnd::GameOver);
        EXPECT_EQ(game.yearPasses, kFramesPerYear);
        EXPECT_LT(game.credits, 48);
        EXPECT_EQ(run.scenes[game.endPass - 1], 10);
        EXPECT_EQ(run.scenes[game.endPass - 2], 2);
    }
    {
        const RecordedRun run = RecordAutoplay(AutoplayMode::Overshoot, 2, 9000);
        ASSERT_EQ(run.watch.games.size(), 1u);
        EXPECT_EQ(run.watch.games[0].end, GameEnd::Past48);
        EXPECT_GT(run.watch.games[0].credits, 48);
        EXPECT_EQ(run.watch.games[0].endPass, 9000);
    }
    {
        const RecordedRun run = RecordAutoplay(AutoplayMode::Clear, 3, 1500);
        ASSERT_EQ(run.watch.games.size(), 1u);
        EXPECT_EQ(run.watch.games[0].end, GameEnd::Closed);
        EXPECT_EQ(run.watch.games[0].endPass, 1500);
    }
    {
        // Closed on the title: no game.
        const RecordedRun run = RecordAutoplay(AutoplayMode::Clear, 3, 1);
        EXPECT_FALSE(GamePlayed(run.watch));
        EXPECT_TRUE(run.watch.games.empty());
    }
}

// ---- The bound --------------------------------------------------------------------------

std::string Name(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "20260101-%06d.replay", n);
    return text;
}

TEST(ReplayBound, TheNewestHundredAndEveryClearStayAndTheCapHolds) {
    std::vector<KeptFile> files;
    files.reserve(150);
    for (int n = 0; n < 150; ++n) {
        files.push_back(KeptFile{Name(n), 1000, n % 10 == 0});
    }
    // 0..49 are the oldest; of them 0, 10, 20, 30, 40 hold clears.
    std::vector<std::string> removed = FilesBeyondBound(files, "", kKeepNewest, kReplayFolderCap);
    EXPECT_EQ(removed.size(), 45u);
    for (const std::string& name : removed) {
        const int n = std::stoi(name.substr(9, 6));
        EXPECT_LT(n, 50);
        EXPECT_NE(n % 10, 0);
    }
    // A cap of 20 files' bytes: the oldest without a clear go, then the oldest clears;
    // the run being played stays whatever its age.
    removed = FilesBeyondBound(files, Name(1), kKeepNewest, 20 * 1000);
    std::vector<KeptFile> left;
    long long bytes = 0;
    for (const KeptFile& f : files) {
        if (std::find(removed.begin(), removed.end(), f.name) == removed.end()) {
            left.push_back(f);
            bytes += f.bytes;
        }
    }
    EXPECT_LE(bytes, 20 * 1000);
    EXPECT_EQ(left.size(), 20u);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const KeptFile& f) { return f.name == Name(1); }));
    // Fifteen clears (0..140) fit with four of the newest others and the current one.
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const KeptFile& f) { return f.cleared; }), 15);
    EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const KeptFile& f) { return f.name == Name(149); }));
}

TEST(ReplayStore, FileNamesSortByAgeAndNeverClash) {
    EXPECT_EQ(ReplayFileName("2026-12-16T20:25:01Z", {}), "20261216-202501.replay");
    EXPECT_EQ(ReplayFileName("2026-12-16T20:25:01Z", {"20261216-202501.replay"}), "20261216-202501-2.replay");
    EXPECT_EQ(DataFolderPath("/x/data", "/home/a", nullptr), "/x/data/porukaton");
    EXPECT_EQ(DataFolderPath("relative", "/home/a", nullptr), "/home/a/.local/share/porukaton");
    EXPECT_EQ(DataFolderPath(nullptr, "", nullptr), "");
}

// ---- Records ----------------------------------------------------------------------------

TEST(RunRecords, GamesAreCountedInOrder) {
    RunRecords r;
    AddGames(r, {Game(GameEnd::GameOver, 7200, 1, 30), Game(GameEnd::Cleared, 6000, 2, 48),
                 Game(GameEnd::Cleared, 5000, 3, 48), Game(GameEnd::Past48, 9000, 4, 49),
                 Game(GameEnd::Closed, 300, 5, 40), Game(GameEnd::Cleared, 5500, 6, 48)});
    // The year closed after 300 passes holding 40 counts for nothing.
    EXPECT_EQ(r.games, 5);
    EXPECT_EQ(r.clears, 3);
    EXPECT_EQ(r.fastestClear, 5000);
    EXPECT_EQ(r.closest, 30);
    EXPECT_EQ(r.streak, 1);
    EXPECT_EQ(r.bestStreak, 2);
    RunRecords read;
    std::string error;
    ASSERT_TRUE(ReadRecords(WriteRecords(r), read, error)) << error;
    EXPECT_EQ(read, r);
    EXPECT_EQ(YearDateText(0), "4月1日 / April 1");
    EXPECT_EQ(YearDateText(5000), "12月11日 / December 11");
    EXPECT_EQ(YearDateText(7199), "3月30日 / March 30");
}

TEST(RunRecords, OnlyFinishedYearsCount) {
    struct Case {
        const char* what;
        std::vector<GameRecord> games;
        long long counted;
        int closest;
        long long streak;
    };
    const Case cases[] = {
        {"a year closed after ten seconds", {Game(GameEnd::Closed, 600, 1, 10)}, 0, -1, 0},
        {"a closed year between two clears",
         {Game(GameEnd::Cleared, 6000, 1, 48), Game(GameEnd::Closed, 900, 2, 47),
          Game(GameEnd::Cleared, 5000, 3, 48)},
         2,
         -1,
         2},
        {"a game over, then a closed year nearer 48",
         {Game(GameEnd::GameOver, 7200, 1, 20), Game(GameEnd::Closed, 7000, 2, 46)},
         1,
         20,
         0},
        {"past 48 is a game", {Game(GameEnd::Past48, 9000, 1, 50)}, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRecords r;
        AddGames(r, c.games);
        EXPECT_EQ(r.games, c.counted);
        EXPECT_EQ(r.closest, c.closest);
        EXPECT_EQ(r.streak, c.streak);
    }
}

TEST(RunRecords, ClearsBelowFullSpeedCountApartAndOlderFilesStillRead) {
    RunRecords r;
    AddGames(r, {Game(GameEnd::Cleared, 6000, 1, 48)});
    AddGames(r, {Game(GameEnd::Cleared, 4800, 2, 48), Game(GameEnd::GameOver, 7200, 3, 40)}, 50);
    AddGames(r, {Game(GameEnd::Cleared, 4500, 4, 48)}, 90);
    EXPECT_EQ(r.games, 4);
    EXPECT_EQ(r.clears, 1);
    EXPECT_EQ(r.fastestClear, 6000);
    EXPECT_EQ(r.assistedClears, 2);
    EXPECT_EQ(r.fastestAssistedClear, 4500);
    EXPECT_EQ(r.streak, 1);
    EXPECT_EQ(r.bestStreak, 2);  // an assisted clear still counts in a row
    RunRecords read;
    std::string error;
    ASSERT_TRUE(ReadRecords(WriteRecords(r), read, error)) << error;
    EXPECT_EQ(read, r);
    // A file from before the assisted lines: the full-speed records as they were.
    const RunRecords before{5, 2, 4000, 44, 1, 2};
    std::string old = WriteRecords(before);
    old.erase(old.find("assisted-clears"), old.find("closest") - old.find("assisted-clears"));
    ASSERT_EQ(old.find("assisted"), std::string::npos);
    ASSERT_TRUE(ReadRecords(old, read, error)) << error;
    EXPECT_EQ(read, before);
}

TEST(RunRecords, ADamagedFileIsRefused) {
    const std::string good = WriteRecords(RunRecords{5, 2, 4000, 44, 1, 2});
    const std::vector<std::string> bad = {
        "",
        good.substr(0, good.size() - 4),
        "porukaton-records 2\n" + good.substr(good.find('\n', good.find("porukaton-records")) + 1),
        good + "games 3\n",
        std::string(good).replace(good.find("games 5"), 7, "games x"),
        std::string(good).replace(good.find("clears 2"), 8, "clears 9"),
        std::string(good).replace(good.find("closest 44"), 10, "closest 48"),
        std::string(good).replace(good.find("streak 1"), 8, "volume 1"),
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        RunRecords read;
        std::string error;
        EXPECT_FALSE(ReadRecords(text, read, error));
        EXPECT_FALSE(error.empty());
    }
}

void WriteReplayFile(const std::string& path, const Replay& replay) {
    std::ofstream(path, std::ios::binary) << WriteReplay(replay);
}

TEST(RunRecords, ALostOrDamagedFileIsRebuiltFromTheKeptReplays) {
    Folder data;
    const std::string replays = ReplaysFolderOf(data.Path());
    fs::create_directories(replays);
    Replay older = WithPasses(HeadedReplay(), 9000);
    older.header.games = {Game(GameEnd::Cleared, 6100, 9000, 48)};
    Replay newer = WithPasses(HeadedReplay(), 21000);
    newer.header.games = {Game(GameEnd::GameOver, 7200, 7400, 47), Game(GameEnd::GameOver, 7200, 15000, 30),
                          Game(GameEnd::Cleared, 5000, 21000, 48)};
    older.header.speed = 100;
    newer.header.speed = 60;  // its clears count apart
    WriteReplayFile(replays + "/20260101-000000.replay", older);
    WriteReplayFile(replays + "/20260102-000000.replay", newer);
    std::ofstream(replays + "/notes.txt") << "not a replay";

    RunRecords expected;
    AddGames(expected, older.header.games);
    AddGames(expected, newer.header.games, 60);
    for (const char* records : {"", "porukaton-records 1\ngames 3\n"}) {
        SCOPED_TRACE(records);
        if (records[0] != '\0') {
            std::ofstream(RecordsFilePath(data.Path())) << records;
        }
        bool rebuilt = false;
        std::string note;
        const RunRecords got = LoadRecords(data.Path(), rebuilt, note);
        EXPECT_TRUE(rebuilt);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(note.empty(), records[0] == '\0') << note;
    }
    std::string error;
    ASSERT_TRUE(SaveRecords(data.Path(), expected, error)) << error;
    bool rebuilt = true;
    std::string note;
    EXPECT_EQ(LoadRecords(data.Path(), rebuilt, note), expected);
    EXPECT_FALSE(rebuilt);
}

// ---- A kept run -------------------------------------------------------------------------

TEST(KeptRun, ARunIsKeptWithItsGamesAndCountedInTheRecords) {
    Folder data;
    const RecordedRun played = RecordAutoplay(AutoplayMode::Clear, 3, 20000);
    Replay replay;
    replay.seed = 3;
    KeptRun kept;
    std::string error;
    ASSERT_TRUE(BeginKeptRun(kept, data.Path(), "9.9.9", replay, error)) << error;
    // The run replays the recorded one pass by pass, as the game's window would.
    SimRun run;
    run.seed = 3;
    run.chooseInput = RecordingInput(ReplayInput(played.replay), replay);
    run.afterPass = [&](const Program& p, const HeadlessKit&, long long) {
        EXPECT_TRUE(KeepPass(kept, replay, ViewOf(p), error)) << error;
    };
    RunSimulation(run);
    RunRecords records;
    ASSERT_TRUE(FinishKeptRun(kept, replay, records, error)) << error;

    const std::vector<KeptReplay> list = ListKeptReplays(ReplaysFolderOf(data.Path()));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].error, "");
    EXPECT_EQ(list[0].header.gameVersion, "9.9.9");
    EXPECT_EQ(list[0].header.games, played.watch.games);
    EXPECT_EQ(list[0].passes, played.replay.passes);
    EXPECT_EQ(records.games, 1);
    EXPECT_EQ(records.clears, 1);
    EXPECT_EQ(records.fastestClear, played.watch.games[0].yearPasses);
    // The kept replay proves its clear.
    std::string line;
    EXPECT_EQ(VerifyReplay(list[0].path, "", line), kVerifyHolds) << line;
    EXPECT_NE(line.find("\"outcome\":\"cleared\""), std::string::npos) << line;
}

TEST(KeptRun, NothingIsWrittenWhenNoGameStarts) {
    Folder data;
    Replay replay;
    KeptRun kept;
    std::string error;
    ASSERT_TRUE(BeginKeptRun(kept, data.Path(), "1.0.0", replay, error)) << error;
    for (int pass = 0; pass < 50; ++pass) {
        EXPECT_TRUE(KeepPass(kept, replay, PassView{0, 0, 0, 0}, error));
    }
    RunRecords records;
    EXPECT_TRUE(FinishKeptRun(kept, replay, records, error));
    EXPECT_TRUE(ListKeptReplays(ReplaysFolderOf(data.Path())).empty());
    EXPECT_FALSE(fs::exists(RecordsFilePath(data.Path())));
}

// ---- The pause menu's pages ----------------------------------------------------------------

TEST(RunsPages, RecordsAndReplaysPagesOpenListChooseAndGoBack) {
    Folder data;
    const std::string replays = ReplaysFolderOf(data.Path());
    fs::create_directories(replays);
    for (const char* name : {"20260101-000000.replay", "20260102-000000.replay", "20260103-000000.replay"}) {
        WriteReplayFile(replays + "/" + name, HeadedReplay());
    }
    std::ofstream(replays + "/20260104-000000.replay") << "porukaton-replay 2\ncut";
    RunsPages pages;
    pages.dataFolder = data.Path();
    AddGames(pages.records, HeadedReplay().header.games);
    GameSettings settings;
    PauseMenu menu;
    OpenPauseMenu(menu);
    menu.cursor = kRowRecords;
    EXPECT_FALSE(StepPauseMenu(menu, settings, MenuInput::Confirm, 1).closed);
    MenuPicture picture = DescribeMenu(menu, settings, pages);
    EXPECT_EQ(picture.titleEnglish, "Records");
    ASSERT_GE(picture.lines.size(), 3u);
    EXPECT_EQ(picture.lines[1].value, "1");  // years cleared
    StepPauseMenu(menu, settings, MenuInput::Back, 1);
    EXPECT_EQ(menu.page, MenuPage::Main);
    EXPECT_EQ(menu.cursor, kRowRecords);

    StepPauseMenu(menu, settings, MenuInput::Down, 1);
    const MenuResult opened = StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
    ASSERT_TRUE(opened.listWanted);
    ListRunsPage(pages, menu);
    EXPECT_EQ(menu.listRows, 4);
    picture = DescribeMenu(menu, settings, pages);
    ASSERT_EQ(picture.lines.size(), 5u);  // the way back and four replays, newest first
    EXPECT_EQ(picture.lines[1].value, "damaged");
    EXPECT_EQ(picture.lines[2].japanese, "12/16 20:25");
    EXPECT_EQ(picture.lines[2].english, "cleared December 17, game 2");
    StepPauseMenu(menu, settings, MenuInput::Down, 1);
    StepPauseMenu(menu, settings, MenuInput::Down, 1);
    const MenuResult chosen = StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
    EXPECT_TRUE(chosen.closed);
    EXPECT_EQ(chosen.chosenReplay, 1);
    EXPECT_EQ(pages.replays[1].name, "20260103-000000.replay");
}

// Left or Right on a kept run switches its action between watching and racing it; the
// page shows the action on the chosen row and in the hint, the choice says which, and
// the file is the run's (none for a damaged one or the way back).
TEST(RunsPages, AKeptRunIsWatchedOrRaced) {
    Folder data;
    const std::string replays = ReplaysFolderOf(data.Path());
    fs::create_directories(replays);
    for (const char* name : {"20260101-000000.replay", "20260102-000000.replay"}) {
        WriteReplayFile(replays + "/" + name, HeadedReplay());
    }
    std::ofstream(replays + "/20260103-000000.replay") << "porukaton-replay 2\ncut";
    RunsPages pages;
    pages.dataFolder = data.Path();
    GameSettings settings;
    const struct {
        int row;  // the cursor on the page (0 the way back)
        std::vector<MenuInput> sideways;
        bool race;
        const char* action;  // on the row and in the hint, "" none on the row
        std::string file;    // the chosen file's name, "" none
    } cases[] = {
        {2, {}, false, "watch", "20260102-000000.replay"},
        {2, {MenuInput::Right}, true, "race", "20260102-000000.replay"},
        {3, {MenuInput::Left}, true, "race", "20260101-000000.replay"},
        {3, {MenuInput::Left, MenuInput::Right}, false, "watch", "20260101-000000.replay"},
        {1, {MenuInput::Right}, true, "", ""},   // damaged: no file
        {0, {MenuInput::Right}, false, "", ""},  // the way back has no action
    };
    for (const auto& c : cases) {
        PauseMenu menu;
        OpenPauseMenu(menu);
        menu.cursor = kRowReplays;
        ASSERT_TRUE(StepPauseMenu(menu, settings, MenuInput::Confirm, 1).listWanted);
        ListRunsPage(pages, menu);
        ASSERT_EQ(menu.listRows, 3);
        for (int i = 0; i < c.row; ++i) {
            StepPauseMenu(menu, settings, MenuInput::Down, 1);
        }
        for (const MenuInput input : c.sideways) {
            EXPECT_FALSE(StepPauseMenu(menu, settings, input, 1).closed);
        }
        const MenuPicture picture = DescribeMenu(menu, settings, pages);
        ASSERT_GT(picture.lines.size(), static_cast<size_t>(c.row)) << c.row;
        const std::string value = picture.lines[static_cast<size_t>(c.row)].value;
        if (*c.action != '\0') {
            EXPECT_NE(value.find(std::string("< ") + c.action + " >"), std::string::npos) << value;
            EXPECT_EQ(picture.hint.rfind(std::string("Z/Enter/pad A: ") + c.action, 0), 0u) << picture.hint;
        } else {
            EXPECT_EQ(value.find(" >"), std::string::npos) << value;
        }
        const MenuResult chosen = StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
        const std::string path = ChosenRunPath(pages, chosen.chosenReplay);
        EXPECT_EQ(path.empty() ? "" : fs::path(path).filename().string(), c.file) << c.row;
        if (c.row > 0) {
            EXPECT_TRUE(chosen.closed);
            EXPECT_EQ(chosen.race, c.race) << c.row;
        } else {
            EXPECT_FALSE(chosen.closed) << "back to the first page";
            EXPECT_EQ(menu.page, MenuPage::Main);
        }
    }
    EXPECT_EQ(ChosenRunPath(pages, -1), "");
    EXPECT_EQ(ChosenRunPath(pages, 3), "");
    PauseMenu menu;
    OpenPauseMenu(menu);
    menu.cursor = kRowReplays;
    StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
    menu.race = true;  // left from an earlier visit
    StepPauseMenu(menu, settings, MenuInput::Back, 1);
    StepPauseMenu(menu, settings, MenuInput::Confirm, 1);
    EXPECT_FALSE(menu.race) << "the page opens on watching";
}

// ---- Share links ------------------------------------------------------------------------

TEST(ReplayLink, AClearedYearRoundTripsInAFewKilobytesAndDamageIsRefused) {
    const RecordedRun played = RecordAutoplay(AutoplayMode::Clear, 3, 20000);
    const std::string link = ReplayToLink(played.replay);
    EXPECT_EQ(link.rfind("r1.", 0), 0u);
    EXPECT_LT(link.size(), 8000u) << "a cleared year's link";
    for (const std::string& text : {link, "#" + link, " " + link + "\n"}) {
        Replay read;
        std::string error;
        ASSERT_TRUE(ReplayFromLink(text, read, error)) << error;
        EXPECT_EQ(read.seed, played.replay.seed);
        EXPECT_EQ(WriteReplay(read), WriteReplay(played.replay));
    }
    const std::vector<std::string> damaged = {
        "",
        "r2." + link.substr(3),
        link.substr(0, link.size() - 5),
        std::string(link).replace(40, 1, link[40] == 'A' ? "B" : "A"),
        std::string(link).replace(40, 1, "+"),
        link + "AA",
        "r1." + std::string(kReplayLinkLimit, 'A'),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 60));
        Replay read;
        std::string error;
        EXPECT_FALSE(ReplayFromLink(text, read, error));
        EXPECT_FALSE(error.empty());
    }
    // The game's --replay reads a file that holds a link.
    Folder folder;
    const std::string path = folder.Path() + "/shared.rpl";
    std::ofstream(path) << "#" << link << "\n";
    Replay loaded;
    std::string error;
    ASSERT_TRUE(LoadReplayFile(path, loaded, error)) << error;
    EXPECT_EQ(loaded.passes, played.replay.passes);
}

// ---- The verifier -----------------------------------------------------------------------

TEST(Verify, EachVerdictHasItsCode) {
    Folder folder;
    RecordedRun played = RecordAutoplay(AutoplayMode::Clear, 5, 20000);
    Replay replay = played.replay;
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.games = played.watch.games;
    const std::string path = folder.Path() + "/run.replay";
    struct Case {
        const char* name;
        std::string text;
        int code;
    };
    Replay lying = replay;
    lying.header.games[0].yearPasses -= 1;
    Replay otherRules = replay;
    otherRules.header.rules = kRulesVersion + 1;
    Replay plain = replay;
    plain.header = ReplayHeader{};
    const std::string good = WriteReplay(replay);
    const Case cases[] = {
        {"true", good, kVerifyHolds},
        {"a faster clear claimed", WriteReplay(lying), kVerifyFalse},
        {"other rules", WriteReplay(otherRules), kVerifyOtherRules},
        {"no claim", WriteReplay(plain), kVerifyNoClaim},
        {"damaged", good.substr(0, good.size() / 2), kVerifyUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        std::string line;
        EXPECT_EQ(VerifyReplay(path, "", line), c.code) << line;
        if (c.code == kVerifyHolds || c.code == kVerifyFalse || c.code == kVerifyNoClaim) {
            EXPECT_NE(line.find("\"clearPass\":" + std::to_string(played.watch.games[0].endPass)),
                      std::string::npos)
                << line;
        }
    }
    // The program says the same with its exit code.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << WriteReplay(lying);
    const CommandOutcome r = RunCaptured("'" PORUKATON_SIM_PATH "' --verify '" + path + "'", folder.Path());
    EXPECT_EQ(r.code, kVerifyFalse) << r.err;
    EXPECT_NE(r.out.find("\"claim\":\"false\""), std::string::npos) << r.out;
}

// ---- Kept runs that cannot clobber or be clobbered -------------------------------------------------------

namespace fixture {

// A view of the play scene with the year running at `frame`.
PassView Playing(int frame, int credits = 0) {
    return PassView{SceneNumber(SceneId::ScenePlay), YearRunning, frame, credits};
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string TextOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A kept run begun in `data` on the date given, with a few passes of a game that ends
// in a game over (so that it is worth keeping).
void PlayGameOver(KeptRun& kept, Replay& replay, int games = 1) {
    std::string error;
    for (int g = 0; g < games; ++g) {
        for (int frame = 2; frame <= 7200; ++frame) {
            AppendReplayFrame(replay, ReplayFrame{});
            KeepPass(kept, replay, Playing(frame, 10), error);
        }
        AppendReplayFrame(replay, ReplayFrame{});
        KeepPass(kept, replay, PassView{SceneNumber(SceneId::SceneGameOver), YearRunning, kFramesPerYear, 10},
                 error);
    }
}

// The pid of a process that has ended.
int EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<int>(child);
}

void WriteSized(const std::string& path, const std::string& text, long long bytes) {
    std::ofstream(path, std::ios::binary) << text;
    if (bytes > 0) {
        fs::resize_file(path, static_cast<uintmax_t>(bytes));
    }
}

}  // namespace fixture

TEST(KeptRunSafety, EveryRunStaysAndEveryGameIsCounted) {
    using namespace fixture;
    struct Case {
        const char* name;
        std::function<void(const std::string& data)> check;
    };
    const Case cases[] = {
        {"two runs started in one second each keep their own file",
         [](const std::string& data) {
             Replay a;
             Replay b;
             KeptRun first;
             KeptRun second;
             std::string error;
             ASSERT_TRUE(BeginKeptRun(first, data, "1.0.0", a, error)) << error;
             ASSERT_TRUE(BeginKeptRun(second, data, "1.0.0", b, error)) << error;
             b.header.date = a.header.date;  // the same second
             second.name = first.name;
             second.nameNumber = first.nameNumber;
             a.seed = 1;
             b.seed = 2;
             PlayGameOver(first, a);
             PlayGameOver(second, b);
             RunRecords records;
             EXPECT_TRUE(FinishKeptRun(first, a, records, error)) << error;
             EXPECT_TRUE(FinishKeptRun(second, b, records, error)) << error;
             EXPECT_NE(first.name, second.name);
             const std::vector<KeptReplay> list = ListKeptReplays(ReplaysFolderOf(data));
             ASSERT_EQ(list.size(), 2u);
             std::vector<uint64_t> seeds;
             for (const KeptReplay& kept : list) {
                 Replay read;
                 EXPECT_TRUE(LoadReplayFile(kept.path, read, error)) << error;
                 seeds.push_back(read.seed);
             }
             std::sort(seeds.begin(), seeds.end());
             EXPECT_EQ(seeds, (std::vector<uint64_t>{1, 2}));
             EXPECT_EQ(records.games, 2);
         }},
        {"runs ending together in two threads lose no game from the records",
         [](const std::string& data) {
             constexpr int kRunsEach = 12;
             auto window = [&data](uint64_t seed) {
                 for (int n = 0; n < kRunsEach; ++n) {
                     Replay replay;
                     replay.seed = seed * 100 + static_cast<uint64_t>(n);
                     KeptRun kept;
                     std::string error;
                     if (!BeginKeptRun(kept, data, "1.0.0", replay, error)) {
                         ADD_FAILURE() << error;
                         return;
                     }
                     PlayGameOver(kept, replay, 2);
                     RunRecords records;
                     EXPECT_TRUE(FinishKeptRun(kept, replay, records, error)) << error;
                 }
             };
             // The first run of all finds no records file and rebuilds it from the replays.
             std::string error;
             ASSERT_TRUE(SaveRecords(data, RunRecords{}, error)) << error;
             std::thread one(window, 1);
             std::thread two(window, 2);
             one.join();
             two.join();
             bool rebuilt = true;
             std::string note;
             const RunRecords records = LoadRecords(data, rebuilt, note);
             EXPECT_FALSE(rebuilt) << note;
             EXPECT_EQ(records.games, 2 * kRunsEach * 2);
             EXPECT_EQ(ListKeptReplays(ReplaysFolderOf(data)).size(), 2u * kRunsEach);
         }},
        {"a large file that is no replay does not push the real runs out",
         [](const std::string& data) {
             const std::string folder = ReplaysFolderOf(data);
             fs::create_directories(folder);
             WriteSized(folder + "/00000000-000000.replay", "junk", (65ll << 20));
             for (int n = 0; n < 50; ++n) {
                 WriteReplayFile(folder + "/" + Name(n), WithPasses(HeadedReplay(), 20000));
             }
             Replay replay;
             KeptRun kept;
             std::string error;
             ASSERT_TRUE(BeginKeptRun(kept, data, "1.0.0", replay, error)) << error;
             PlayGameOver(kept, replay);
             RunRecords records;
             EXPECT_TRUE(FinishKeptRun(kept, replay, records, error)) << error;
             EXPECT_EQ(NamesIn(folder).size(), 52u);
             EXPECT_NE(
                 kept.note.find("1 file this version cannot read is left as it is (00000000-000000.replay)"),
                 std::string::npos)
                 << kept.note;
         }},
        {"a replay of a newer format is kept, however old",
         [](const std::string& data) {
             const std::string folder = ReplaysFolderOf(data);
             fs::create_directories(folder);
             std::ofstream(folder + "/00000000-000000.replay")
                 << "porukaton-replay 9\ngame cleared 5000 6000 48\nseed 1\npasses 6000\n6000 00 00\nend "
                    "00000000\n";
             for (int n = 0; n < kKeepNewest + 20; ++n) {
                 WriteReplayFile(folder + "/" + Name(n), HeadedReplay());
             }
             Replay replay;
             KeptRun kept;
             std::string error;
             ASSERT_TRUE(BeginKeptRun(kept, data, "1.0.0", replay, error)) << error;
             PlayGameOver(kept, replay);
             RunRecords records;
             EXPECT_TRUE(FinishKeptRun(kept, replay, records, error)) << error;
             EXPECT_TRUE(fs::exists(folder + "/00000000-000000.replay"));
             // HeadedReplay holds a clear: those stay too; the newest hundred in all.
             EXPECT_EQ(NamesIn(folder).size(), static_cast<size_t>(kKeepNewest + 20 + 2));
         }},
        {"what a killed save left is removed at the next start, and nothing else",
         [](const std::string& data) {
             const std::string folder = ReplaysFolderOf(data);
             fs::create_directories(folder);
             const std::string ended = std::to_string(EndedProcess());
             const std::string alive = std::to_string(getpid());
             const std::vector<std::string> gone = {
                 folder + "/20260101-000000.replay.tmp-" + ended + "-1",
                 folder + "/20260101-000000.replay.tmp-" + alive + "-7",  // made an hour ago
                 data + "/records.txt.tmp-" + ended + "-3",
             };
             const std::vector<std::string> stay = {
                 folder + "/20260101-000000.replay.tmp-" + alive + "-8",  // being written now
                 folder + "/notes.txt.tmp-" + ended + "-1",               // not the game's
                 folder + "/20260101-000000.replay.tmp-x-1",
             };
             for (const std::string& path : gone) {
                 std::ofstream(path) << "porukaton-replay 2\n";
             }
             for (const std::string& path : stay) {
                 std::ofstream(path) << "porukaton-replay 2\n";
             }
             fs::last_write_time(gone[1], fs::file_time_type::clock::now() - std::chrono::hours(1));
             Replay replay;
             KeptRun kept;
             std::string error;
             ASSERT_TRUE(BeginKeptRun(kept, data, "1.0.0", replay, error)) << error;
             for (const std::string& path : gone) {
                 EXPECT_FALSE(fs::exists(path)) << path;
             }
             for (const std::string& path : stay) {
                 EXPECT_TRUE(fs::exists(path)) << path;
             }
         }},
        {"a clock past the year 9999 writes a header the reader takes",
         [](const std::string& data) {
             EXPECT_EQ(DateOf(0), "1970-01-01T00:00:00Z");
             EXPECT_EQ(DateOf(253402300799ll), "9999-12-31T23:59:59Z");
             EXPECT_EQ(DateOf(253402300800ll), "");
             EXPECT_EQ(DateOf(-62167219201ll), "");
             EXPECT_EQ(ReplayFileName("", 1), "run.replay");
             Replay replay = HeadedReplay();
             replay.header.date = DateOf(253402300800ll);
             Replay read;
             std::string error;
             EXPECT_TRUE(ReadReplay(WriteReplay(replay), read, error)) << error;
             (void)data;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder data;
        c.check(data.Path());
    }
}

// A kept run cut short at any pass (a kill, a closed tab) leaves a replay whose header
// claims what its passes play to.
TEST(KeptRunSafety, ASnapshotProvesItsOwnClaimWhereverTheRunIsCut) {
    using namespace fixture;
    const RecordedRun played = RecordAutoplay(AutoplayMode::Timeout, 4, 9000);
    ASSERT_GE(played.watch.games.size(), 1u);
    const long long firstEnd = played.watch.games[0].endPass;
    Folder data;
    Replay replay;
    replay.seed = 4;
    KeptRun kept;
    std::string error;
    ASSERT_TRUE(BeginKeptRun(kept, data.Path(), "1.0.0", replay, error)) << error;
    const std::vector<long long> cuts = {600,      4000,         firstEnd - 1,
                                         firstEnd, firstEnd + 1, played.replay.passes - 1};
    std::vector<std::pair<long long, std::string>> snapshots;
    SimRun run;
    run.seed = 4;
    run.maxPasses = cuts.back() + 1;
    run.chooseInput = RecordingInput(ReplayInput(played.replay), replay);
    run.afterPass = [&](const Program& p, const HeadlessKit&, long long pass) {
        EXPECT_TRUE(KeepPass(kept, replay, ViewOf(p), error)) << error;
        if (std::find(cuts.begin(), cuts.end(), pass) != cuts.end()) {
            ASSERT_TRUE(SaveReplaySnapshot(kept.target, replay)) << kept.target.error;
            snapshots.emplace_back(pass, TextOf(kept.target.path));
        }
    };
    RunSimulation(run);
    ASSERT_EQ(snapshots.size(), cuts.size());
    for (const auto& [pass, text] : snapshots) {
        SCOPED_TRACE("cut at pass " + std::to_string(pass));
        const VerifyVerdict verdict = VerifyReplayText(text, "cut.replay", "");
        EXPECT_EQ(verdict.code, kVerifyHolds) << verdict.message;
        EXPECT_EQ(verdict.header.games, verdict.games);
    }
}

// ---- Records that hold only what can be ----------------------------------------------------

TEST(RecordsTruth, ImpossibleValuesAreRefusedAndUnfitClaimsNotBelieved) {
    using namespace fixture;
    struct FileCase {
        const char* name;
        std::string text;
    };
    // games, clears, fastest clear, closest, streak, best streak, assisted clears, their fastest
    const FileCase files[] = {
        {"a fastest clear past the year", WriteRecords(RunRecords{5, 2, 49999999999670, 44, 1, 2, 0, 0})},
        {"a fastest clear one pass past the latest", WriteRecords(RunRecords{5, 2, 7205, 44, 1, 2, 0, 0})},
        {"a clear without a fastest clear", WriteRecords(RunRecords{5, 1, 0, 44, 1, 1, 0, 0})},
        {"a fastest clear without a clear", WriteRecords(RunRecords{5, 0, 4000, 44, 0, 0, 0, 0})},
        {"an assisted clear without its fastest", WriteRecords(RunRecords{5, 0, 0, 44, 1, 1, 1, 0})},
        {"a closest with no game short of a clear", WriteRecords(RunRecords{2, 2, 4000, 44, 2, 2, 0, 0})},
    };
    for (const FileCase& c : files) {
        SCOPED_TRACE(c.name);
        RunRecords read;
        std::string error;
        EXPECT_FALSE(ReadRecords(c.text, read, error));
        EXPECT_EQ(error, "its counts do not agree");
        // In the data folder such a file is rebuilt from the replays (none here).
        Folder data;
        std::ofstream(RecordsFilePath(data.Path())) << c.text;
        bool rebuilt = false;
        std::string note;
        EXPECT_EQ(LoadRecords(data.Path(), rebuilt, note), RunRecords{});
        EXPECT_TRUE(rebuilt);
        EXPECT_NE(note.find("damaged (its counts do not agree)"), std::string::npos) << note;
    }

    // The rebuild: only headers whose games fit their passes count.
    struct ReplayCase {
        const char* name;
        std::vector<GameRecord> games;
        long long passes;
        bool believed;
    };
    const ReplayCase replays[] = {
        {"a clear that fits",
         {Game(GameEnd::GameOver, 7200, 7400, 31), Game(GameEnd::Cleared, 5123, 13000, 48)},
         13000,
         true},
        {"a closed game", {Game(GameEnd::Closed, 300, 310, 3)}, 400, true},
        {"10000 clears of one pass", std::vector<GameRecord>(10000, Game(GameEnd::Cleared, 1, 1, 48)), 20000,
         false},
        {"two clears in a run",
         {Game(GameEnd::Cleared, 5000, 6000, 48), Game(GameEnd::Cleared, 5000, 12000, 48)},
         12000,
         false},
        {"a game past the run's passes", {Game(GameEnd::Cleared, 5000, 6000, 48)}, 5999, false},
        {"a clear past the year", {Game(GameEnd::Cleared, 49999999, 50000000, 48)}, 50000000, false},
        {"a clear of 47 credits", {Game(GameEnd::Cleared, 5000, 6000, 47)}, 6000, false},
        {"a game over before the year's end", {Game(GameEnd::GameOver, 300, 400, 3)}, 400, false},
        {"games that overlap",
         {Game(GameEnd::GameOver, 7200, 7400, 31), Game(GameEnd::Cleared, 5000, 8000, 48)},
         8000,
         false},
    };
    Folder data;
    const std::string folder = ReplaysFolderOf(data.Path());
    fs::create_directories(folder);
    RunRecords expected;
    int believed = 0;
    for (size_t i = 0; i < std::size(replays); ++i) {
        const ReplayCase& c = replays[i];
        SCOPED_TRACE(c.name);
        Replay replay = WithPasses(HeadedReplay(), c.passes);
        replay.header.speed = 100;
        replay.header.games = c.games;
        std::string why;
        EXPECT_EQ(GamesFitPasses(c.games, c.passes, why), c.believed) << why;
        for (int copy = 0; copy < (c.believed ? 1 : 30); ++copy) {
            WriteReplayFile(folder + "/" + Name(static_cast<int>(i) * 100 + copy), replay);
        }
        if (c.believed) {
            AddGames(expected, c.games);
            believed += 1;
        }
    }
    bool rebuilt = false;
    std::string note;
    const RunRecords got = LoadRecords(data.Path(), rebuilt, note);
    EXPECT_TRUE(rebuilt);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.clears, 1);
    EXPECT_NE(note.find("210 kept replays claim games their passes cannot hold and are not counted"),
              std::string::npos)
        << note;
}

// Taking over a watched replay: its games stay in the new replay's header, which says so,
// and count for no one.
TEST(RecordsTruth, AWatchedClearTakenOverIsNotThePlayersOwn) {
    using namespace fixture;
    const RecordedRun played = RecordAutoplay(AutoplayMode::Clear, 3, 20000);
    ASSERT_EQ(played.watch.games.size(), 1u);
    ASSERT_EQ(played.watch.games[0].end, GameEnd::Cleared);
    const long long clearPass = played.watch.games[0].endPass;
    struct Case {
        const char* name;
        long long takeOverAt;  // the pass after which the player takes over
        long long clears;      // the player's, in the records
    };
    const Case cases[] = {
        {"after the clear", clearPass, 0},
        {"one pass before the clear", clearPass - 1, 0},
        {"in the middle of the year", clearPass / 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder data;
        Replay replay;  // what the theatre plays, then the player records on
        replay.seed = 3;
        KeptRun kept;
        std::string error;
        SimRun run;
        run.seed = 3;
        run.chooseInput = RecordingInput(ReplayInput(played.replay), replay);
        run.afterPass = [&](const Program& p, const HeadlessKit&, long long pass) {
            if (pass <= c.takeOverAt) {
                WatchPass(kept.watch, ViewOf(p));  // watched in the theatre
                if (pass == c.takeOverAt) {
                    ASSERT_TRUE(AdoptKeptRun(kept, data.Path(), "1.0.0", replay, error)) << error;
                }
                return;
            }
            EXPECT_TRUE(KeepPass(kept, replay, ViewOf(p), error)) << error;
        };
        RunSimulation(run);
        RunRecords records;
        ASSERT_TRUE(FinishKeptRun(kept, replay, records, error)) << error;
        EXPECT_EQ(records.clears, c.clears);
        EXPECT_EQ(records.games, 0);
        const std::vector<KeptReplay> list = ListKeptReplays(ReplaysFolderOf(data.Path()));
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].error, "");
        EXPECT_EQ(list[0].header.takenOverPass, c.takeOverAt);
        EXPECT_EQ(list[0].header.othersGames, 1);
        const std::string text = TextOf(list[0].path);
        EXPECT_EQ(text.rfind("porukaton-replay 3\n", 0), 0u);
        EXPECT_NE(text.find("\ntaken-over " + std::to_string(c.takeOverAt) + " 1\n"), std::string::npos);
        // It proves its games all the same, and a rebuild counts none of them.
        const VerifyVerdict verdict = VerifyReplayText(text, "taken.replay", "");
        EXPECT_EQ(verdict.code, kVerifyHolds) << verdict.message;
        fs::remove(RecordsFilePath(data.Path()));
        bool rebuilt = false;
        std::string note;
        EXPECT_EQ(LoadRecords(data.Path(), rebuilt, note), RunRecords{});
        EXPECT_TRUE(rebuilt);
    }
}

}  // namespace
