// The board client against the real board: porukaton-board started by the test on
// 127.0.0.1 with its SQLite engine in a folder of the test's own, fed cleared runs that
// the autoplayer records at test time.

#include <gtest/gtest.h>

#include "live_board.h"
#include "platform/network.h"
#include "shell/board_client.h"

namespace {

namespace fs = std::filesystem;

using live_board::BoardProgram;
using live_board::ClearedRun;
using live_board::kBoardProgram;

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
