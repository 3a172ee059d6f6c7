// The board client against the real board: porukaton-board started by the test on
// 127.0.0.1 with its SQLite engine in a folder of the test's own, fed cleared runs that
// the autoplayer records at test time.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/network.h"
#include "replay/replay_text.h"
#include "shell/board_client.h"
#include "sim/autoplay_mode.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"

namespace {

namespace fs = std::filesystem;

#if defined(PORUKATON_BOARD_PATH)
constexpr const char* kBoardProgram = PORUKATON_BOARD_PATH;
#else
constexpr const char* kBoardProgram = "";
#endif

// The board program on 127.0.0.1:`port` (0: any), its data in `data`, its log in `log`.
struct BoardProgram {
    pid_t pid = -1;
    int port = 0;
    BoardProgram(const fs::path& data, const fs::path& log, int wanted) {
        std::vector<std::string> args = {kBoardProgram, "--listen", "127.0.0.1:" + std::to_string(wanted),
                                         "--data", data.string()};
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 750 && pid > 0 && port == 0; ++i) {
            std::ifstream in(log);
            std::string line;
            const std::string mark = "listening on 127.0.0.1:";
            while (std::getline(in, line)) {
                if (const size_t at = line.find(mark); at != std::string::npos) {
                    port = std::atoi(line.c_str() + at + mark.size());
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~BoardProgram() { Kill(); }
    BoardProgram(const BoardProgram&) = delete;
    BoardProgram& operator=(const BoardProgram&) = delete;
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            pid = -1;
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

// A cleared year from `seed` as the game keeps it: the replay with its header claiming
// the games it plays to. With `cutAt`, only its first passes, still claiming the clear.
std::string ClearedRun(uint64_t seed, long long cutAt = 0) {
    Replay replay = RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
    const VerifyVerdict verdict = VerifyReplayText(WriteReplay(replay), "recorded", "");
    if (cutAt > 0) {
        TruncateReplay(replay, cutAt);
    }
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.rules = kRulesVersion;
    replay.header.date = "2026-12-19T12:00:00Z";
    replay.header.games = verdict.games;
    return WriteReplay(replay);
}

template <typename Done>
bool PumpUntil(BoardClient& client, Network& network, Done done) {
    for (int i = 0; i < 1500; ++i) {
        PumpBoard(client, network, 0);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct LiveRig {
    fs::path folder;
    std::unique_ptr<Network> network = MakeNetwork();
    BoardClient client;
    explicit LiveRig(const std::string& name)
        : folder(fs::temp_directory_path() /
                 ("porukaton-board-live-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder / "board");
    }
    ~LiveRig() { fs::remove_all(folder); }
    LiveRig(const LiveRig&) = delete;
    LiveRig& operator=(const LiveRig&) = delete;
    void Open(const std::string& url, const BoardSettings& settings) {
        std::string error;
        SetUpBoardClient(client, settings, (folder / "outbox").string(), error);
        UseBoardAddress(client, url);
    }
};

TEST(BoardClientLive, JoinsSendsATicketedClearSurvivesAKillAndShowsReasonsAndNamesSafely) {
    if (std::string(kBoardProgram).empty() || !fs::exists(kBoardProgram)) {
        GTEST_SKIP() << "porukaton-board is not built here";
    }
    LiveRig rig("first");
    auto board = std::make_unique<BoardProgram>(rig.folder / "board", rig.folder / "board.log", 0);
    ASSERT_GT(board->port, 0) << "the board did not start";
    rig.Open(board->Url(), BoardSettings{});

    // Opt in with a name; the board gives a token.
    ASSERT_TRUE(JoinBoard(rig.client, *rig.network, "ポコリナ"));
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return !rig.client.joining; }));
    ASSERT_TRUE(BoardReady(rig.client)) << rig.client.joinReason;

    // A year starts: its ticket's seed is the run's; the cleared run is ranked.
    AskForTicket(rig.client, *rig.network);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return rig.client.hasTicket; }));
    uint64_t seed = 0;
    ASSERT_TRUE(TakeTicket(rig.client, seed));
    SendClearedRun(rig.client, ClearedRun(seed), 0);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] {
        return rig.client.card.state != BoardCard::State::Sending &&
               rig.client.card.state != BoardCard::State::None;
    }));
    ASSERT_EQ(rig.client.card.state, BoardCard::State::Ranked) << rig.client.card.reason;
    EXPECT_EQ(rig.client.card.rank, 1);
    EXPECT_TRUE(rig.client.card.best);
    EXPECT_GT(rig.client.card.clearPass, 0);

    // A run that claims a clear it does not reach is refused with the board's reason.
    SendClearedRun(rig.client, ClearedRun(11, 600), 0);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network,
                          [&] { return rig.client.card.state != BoardCard::State::Sending; }));
    EXPECT_EQ(rig.client.card.state, BoardCard::State::Refused);
    EXPECT_NE(rig.client.card.reason.find("claim"), std::string::npos) << rig.client.card.reason;
    EXPECT_EQ(DescribeBoardCard(rig.client.card).english, "Refused: " + rig.client.card.reason);

    // The board is killed; a cleared run waits in the outbox; the game is killed too.
    const int port = board->port;
    const BoardSettings joined = rig.client.settings;
    board->Kill();
    const std::string second = ClearedRun(12);
    SendClearedRun(rig.client, second, 0);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network,
                          [&] { return rig.client.card.state == BoardCard::State::Waiting; }));
    rig.network = MakeNetwork();
    rig.Open(board->Url(), joined);
    ASSERT_EQ(rig.client.outbox.entries.size(), 1u);
    // The board comes back: the run is sent once and ranked with the first.
    board = std::make_unique<BoardProgram>(rig.folder / "board", rig.folder / "board2.log", port);
    ASSERT_EQ(board->port, port);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return rig.client.outbox.entries.empty(); }));
    // Sent again (a kill after the board's answer, before the file went): counted once.
    std::string file;
    std::string error;
    ASSERT_TRUE(AddToOutbox(rig.client.outbox, second, file, error)) << error;
    rig.Open(board->Url(), joined);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return rig.client.outbox.entries.empty(); }));

    // Another player with a name that is markup; the table shows it as text, each entry once.
    LiveRig other("other");
    other.Open(board->Url(), BoardSettings{});
    ASSERT_TRUE(JoinBoard(other.client, *other.network, "<b>&amp;</b>"));
    ASSERT_TRUE(PumpUntil(other.client, *other.network, [&] { return !other.client.joining; }));
    ASSERT_TRUE(BoardReady(other.client)) << other.client.joinReason;
    // A name with a direction override never leaves the game.
    EXPECT_FALSE(JoinBoard(other.client, *other.network, "abc\u202Etxt"));
    SendClearedRun(other.client, ClearedRun(13), 0);
    ASSERT_TRUE(PumpUntil(other.client, *other.network,
                          [&] { return other.client.card.state == BoardCard::State::Ranked; }));

    ShowTable(rig.client, *rig.network, kBoardClear);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return !rig.client.table.loading; }));
    ASSERT_EQ(rig.client.table.entries.size(), 2u) << rig.client.table.reason;  // each player's best
    bool sawMarkup = false;
    for (const BoardEntry& entry : rig.client.table.entries) {
        sawMarkup = sawMarkup || entry.player == "<b>&amp;</b>";
    }
    EXPECT_TRUE(sawMarkup);
    ShowAroundPlayer(rig.client, *rig.network, kBoardClear);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return !rig.client.table.loading; }));
    ASSERT_FALSE(rig.client.table.entries.empty()) << rig.client.table.reason;

    // An entry's replay, to watch: what was sent.
    const std::string id = rig.client.table.entries[0].id;
    FetchReplay(rig.client, *rig.network, id);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, [&] { return !rig.client.replayLoading; }));
    EXPECT_NE(rig.client.replayText.find("seed "), std::string::npos) << rig.client.replayReason;
}

}  // namespace
