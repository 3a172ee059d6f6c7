// The board as the game carries it (host/host_board.h) against the real board on
// 127.0.0.1: opting in on the pause menu's page, the settings file keeping the token for
// its user alone, a year's ticket becoming the next game's seed, a cleared year sent and
// its rank on the results card's line, a refused run's reason, a hostile name drawn as
// plain text, an entry fetched to watch and to race, and leaving.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "fake_board.h"
#include "host/host_board.h"
#include "live_board.h"
#include "replay/replay_io.h"
#include "replay/replay_link.h"
#include "shell/board_text.h"
#include "shell/replay_store.h"

namespace {

namespace fs = std::filesystem;

using live_board::BoardProgram;
using live_board::ClearedRun;
using live_board::kBoardProgram;

constexpr int kPlayScene = 2;
constexpr int kEndingScene = 9;

template <typename Done>
bool PumpUntil(HostBoard& board, Done done) {
    for (int i = 0; i < 1500; ++i) {
        PumpHostBoard(board, 0);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A cleared year's replay as the kept run has it, and the passes of a game that clears it.
void PlayAClearedYear(HostBoard& board, const std::string& text) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(ReadReplay(text, replay, error)) << error;
    NewRunForBoard(board);
    WatchBoardPass(board, kPlayScene, {}, 0, replay, 0);
    WatchBoardPass(board, kEndingScene, replay.header.games, 0, replay, 0);
}

bool CardSettled(const HostBoard& board) {
    const BoardCard::State state = board.client.card.state;
    return state != BoardCard::State::Sending && state != BoardCard::State::None;
}

struct HostRig {
    fs::path folder;
    HostBoard board;
    explicit HostRig(const std::string& name)
        : folder(fs::temp_directory_path() /
                 ("porukaton-host-board-" + name + "-" + std::to_string(getpid()))) {
        fs::remove_all(folder);
        fs::create_directories(folder / "board");
    }
    ~HostRig() { fs::remove_all(folder); }
    HostRig(const HostRig&) = delete;
    HostRig& operator=(const HostRig&) = delete;
    std::string SettingsPath() const { return (folder / "config" / "settings.ini").string(); }
    void Start(const std::string& url) {
        GameSettings settings;
        std::string error;
        LoadSettingsFile(SettingsPath(), settings, error);
        StartHostBoard(board, settings.board, BoardAddressOf(true, url, settings.board.url, ""),
                       SettingsPath(), (folder / "data").string(), MakeNetwork());
    }
    GameSettings Saved() const {
        GameSettings settings;
        std::string error;
        EXPECT_EQ(LoadSettingsFile(SettingsPath(), settings, error), SettingsLoad::Read) << error;
        return settings;
    }
    // Joins with `typed` typed on the keyboard, done by touch.
    void Join(const std::string& typed) {
        board.page.cursor = kBoardRowOn;
        StepHostBoardPage(board, MenuInput::Confirm, 0);  // on without a token: the name first
        ASSERT_TRUE(board.page.keyboard.open);
        TypeOnHostBoardPage(board, typed);
        TouchHostBoardKey(board, 6, 2);  // Done
        ASSERT_TRUE(PumpUntil(board, [&] { return !board.client.joining; }));
        ASSERT_TRUE(BoardReady(board.client)) << board.client.joinReason;
    }
};

TEST(HostBoard, TheAddressComesFromTheCommandLineTheFileOrTheBuild) {
    struct Case {
        bool given;
        const char* commandLine;
        const char* file;
        const char* build;
        const char* address;
    };
    const Case cases[] = {
        {true, "http://127.0.0.1:1", "https://file", "https://release", "http://127.0.0.1:1"},
        {true, "", "https://file", "https://release", ""},  // --board "": no board
        {false, "", "https://file", "https://release", "https://file"},
        {false, "", "", "https://release", "https://release"},
        {false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardAddressOf(c.given, c.commandLine, c.file, c.build), c.address);
    }
    // Never on by default: with an address but no choice of the player's, nothing is sent.
    HostBoard board;
    StartHostBoard(board, BoardSettings{}, "http://127.0.0.1:1", "", "", MakeNoNetwork());
    uint64_t seed = 7;
    WatchBoardPass(board, kPlayScene, {}, 0, Replay{}, 0);
    SeedNewGame(board, seed);
    EXPECT_EQ(seed, 7u);
    EXPECT_TRUE(board.client.calls.empty());
    EXPECT_EQ(BoardCardLine(board), "");
}

// What a board answers for an entry's replay is read, never trusted: an answer that is no
// replay (or a refusal) leaves nothing chosen, the reason drawable on the page's hint.
TEST(HostBoard, AnEntryWhoseReplayIsNoReplayIsNotChosen) {
    struct Case {
        bool asLink;
        int status;
        const char* body;
        const char* said;  // in the page's hint
    };
    const Case cases[] = {
        {true, 200, "<script>alert(1)</script>\n\u202e", "cannot be played"},
        {true, 200, "r1.AAAA", "cannot be played"},
        {true, 404, "{\"error\": \"no such run\"}", "could not be fetched"},
        {false, 404, "{\"error\": \"no such run\"}", "could not be fetched"},
    };
    for (const Case& c : cases) {
        FakeHttpServer server([&](const FakeRequest& request) {
            return request.target == "/api/v1/runs/e1/replay" ? FakeAnswer{c.status, {}, c.body}
                                                              : FakeAnswer{404, {}, "{}"};
        });
        HostBoard board;
        StartHostBoard(board, BoardSettings{}, server.Url(), "", "", MakeNetwork());
        board.entriesAsLinks = c.asLink;
        board.client.table.entries.push_back(BoardEntry{1, "someone", 100, 1.5, "2026-12-19", "e1"});
        board.page.cursor = kBoardRows;
        StepHostBoardPage(board, MenuInput::Confirm, 0);
        ASSERT_TRUE(board.fetching);
        EXPECT_EQ(DescribeHostBoardPage(board).hint, "Fetching the replay...");
        ASSERT_TRUE(PumpUntil(board, [&] { return !board.fetching; })) << c.body;
        ChosenEntry entry;
        EXPECT_FALSE(TakeChosenBoardEntry(board, entry)) << c.body;
        const std::string hint = DescribeHostBoardPage(board).hint;
        EXPECT_NE(hint.find(c.said), std::string::npos) << hint;
        EXPECT_EQ(DrawableBoardText(hint, 400), hint);
    }
}

TEST(HostBoard, OptsInSendsATicketedClearShowsRanksReasonsAndTablesAndLeaves) {
    if (std::string(kBoardProgram).empty() || !fs::exists(kBoardProgram)) {
        GTEST_SKIP() << "porukaton-board is not built here";
    }
    HostRig rig("player");
    BoardProgram server(rig.folder / "board", rig.folder / "board.log", 0);
    ASSERT_GT(server.port, 0) << "the board did not start";
    rig.Start(server.Url());
    HostBoard& board = rig.board;

    // Opting in: the page takes the name (what could change the text around it never gets
    // in), the board's token goes to the settings file, readable by its user alone; the
    // address given for this game is not written there.
    rig.Join("ポコリナ\u202E\x07");
    EXPECT_EQ(board.client.settings.name, "ポコリナ");
    const GameSettings saved = rig.Saved();
    EXPECT_TRUE(saved.board.on);
    EXPECT_EQ(saved.board.name, "ポコリナ");
    EXPECT_EQ(saved.board.token, board.client.settings.token);
    EXPECT_EQ(saved.board.url, "");
    struct stat info {};
    ASSERT_EQ(stat(rig.SettingsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A year starts: the ticket asked for then is the next game's seed.
    WatchBoardPass(board, kPlayScene, {}, 0, Replay{}, 0);
    ASSERT_TRUE(PumpUntil(board, [&] { return board.client.hasTicket; }));
    uint64_t seed = 1;
    SeedNewGame(board, seed);
    EXPECT_EQ(seed, board.client.ticketSeed);
    EXPECT_FALSE(board.client.hasTicket);

    // That game's year cleared: sent and ranked, the card's line says so.
    PlayAClearedYear(board, ClearedRun(seed));
    EXPECT_EQ(BoardCardLine(board), "Sending to the board...");
    ASSERT_TRUE(PumpUntil(board, [&] { return CardSettled(board); }));
    EXPECT_EQ(BoardCardLine(board), "Rank 1 on clear (a new best!)");
    EXPECT_TRUE(board.client.outbox.entries.empty());

    // A run whose header claims a clear it does not reach: the board's reason on the card.
    PlayAClearedYear(board, ClearedRun(21, 600));
    ASSERT_TRUE(PumpUntil(board, [&] { return CardSettled(board); }));
    EXPECT_EQ(board.client.card.state, BoardCard::State::Refused);
    EXPECT_EQ(BoardCardLine(board).rfind("Refused: ", 0), 0u) << BoardCardLine(board);
    EXPECT_NE(BoardCardLine(board).find("claim"), std::string::npos) << BoardCardLine(board);

    // A clear kept before (the fastest of the kept runs), sent from the page; the page's
    // last line tells the answer.
    const fs::path kept = ReplaysFolderOf((rig.folder / "data").string());
    fs::create_directories(kept);
    std::ofstream(kept / "2026-12-19_1200.replay", std::ios::binary) << ClearedRun(23);
    board.page.cursor = kBoardRowSendBest;
    StepHostBoardPage(board, MenuInput::Confirm, 0);
    ASSERT_TRUE(PumpUntil(board, [&] { return CardSettled(board); }));
    EXPECT_EQ(board.client.card.state, BoardCard::State::Ranked) << BoardCardLine(board);
    EXPECT_EQ(DescribeHostBoardPage(board).hint, BoardCardLine(board));

    // Another player, whose name is markup, clears a year too.
    HostRig other("other");
    other.Start(server.Url());
    other.Join("<b>&amp;</b>");
    PlayAClearedYear(other.board, ClearedRun(22));
    ASSERT_TRUE(PumpUntil(other.board, [&] { return CardSettled(other.board); }));
    ASSERT_EQ(other.board.client.card.state, BoardCard::State::Ranked) << BoardCardLine(other.board);

    // The table on the page: both players, the markup drawn as the very text it is.
    board.page.cursor = kBoardRowClear;
    StepHostBoardPage(board, MenuInput::Confirm, 0);
    ASSERT_TRUE(PumpUntil(board, [&] { return !board.client.table.loading; }));
    ASSERT_EQ(board.client.table.entries.size(), 2u) << board.client.table.reason;
    const MenuPicture picture = DescribeHostBoardPage(board);
    int markup = 0;
    for (const MenuLine& line : picture.lines) {
        markup += line.english.find("<b>&amp;</b>") != std::string::npos ? 1 : 0;
        EXPECT_EQ(DrawableBoardText(line.english, 200), line.english);
    }
    EXPECT_EQ(markup, 1);
    // The player's own entry with its neighbours.
    board.page.cursor = kBoardRowAround;
    StepHostBoardPage(board, MenuInput::Confirm, 0);
    ASSERT_TRUE(PumpUntil(board, [&] { return !board.client.table.loading; }));
    ASSERT_FALSE(board.client.table.entries.empty()) << board.client.table.reason;

    // An entry watched: its replay fetched and kept where the next run reads it; and raced.
    // Where the page plays runs by their address (a browser), it comes as its link: the
    // same run, the link's letters only.
    std::string keptText;
    for (const bool asLink : {false, true}) {
        board.entriesAsLinks = asLink;
        for (const bool race : {false, true}) {
            board.page.cursor = kBoardRows;
            board.page.race = false;
            if (race) {
                StepHostBoardPage(board, MenuInput::Right, 0);
            }
            EXPECT_EQ(DescribeHostBoardPage(board).lines[kBoardRows].value,
                      race ? "競う / Race" : "見る / Watch");
            StepHostBoardPage(board, MenuInput::Confirm, 0);
            EXPECT_TRUE(board.fetching);
            ChosenEntry entry;
            ASSERT_TRUE(PumpUntil(board, [&] { return TakeChosenBoardEntry(board, entry); })) << board.note;
            EXPECT_FALSE(TakeChosenBoardEntry(board, entry));  // taken once
            EXPECT_EQ(entry.race, race);
            EXPECT_FALSE(board.fetching);
            Replay fetched;
            std::string error;
            if (!asLink) {
                EXPECT_EQ(entry.link, "");
                ASSERT_TRUE(LoadReplayFile(entry.file, fetched, error)) << error;
                EXPECT_FALSE(fetched.header.games.empty());
                ASSERT_TRUE(ReadWholeFile(entry.file, keptText, error)) << error;
                continue;
            }
            EXPECT_EQ(entry.file, "");
            ASSERT_EQ(entry.link.rfind(kReplayLinkPrefix, 0), 0u) << entry.link.substr(0, 40);
            EXPECT_EQ(entry.link.find_first_not_of(
                          "r1.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                      std::string::npos);
            ASSERT_TRUE(ReplayFromLink(entry.link, fetched, error)) << error;
            Replay asKept;
            ASSERT_TRUE(ReadReplay(keptText, asKept, error)) << error;
            EXPECT_EQ(fetched.seed, asKept.seed);
            EXPECT_EQ(fetched.passes, asKept.passes);
            EXPECT_EQ(ReplayToLink(asKept), entry.link);
        }
    }
    board.entriesAsLinks = false;

    // Leaving: the token and the name are gone from the settings file, the board is off.
    board.page.cursor = kBoardRowLeave;
    StepHostBoardPage(board, MenuInput::Confirm, 0);
    PumpHostBoard(board, 0);
    const GameSettings left = rig.Saved();
    EXPECT_FALSE(left.board.on);
    EXPECT_EQ(left.board.token, "");
    EXPECT_EQ(left.board.name, "");
    EXPECT_FALSE(BoardReady(board.client));
}

}  // namespace
