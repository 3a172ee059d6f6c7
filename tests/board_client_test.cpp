// The board client's logic, headless: the network service, the requests and the reading of
// answers, the outbox, and the whole client against a board on 127.0.0.1.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "fake_board.h"
#include "platform/network.h"
#include "platform/system/file_access.h"
#include "shell/board_api.h"
#include "shell/board_client.h"
#include "shell/board_outbox.h"
#include "shell/board_text.h"
#include "shell/settings_file.h"

namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes running side by side apart. Within one process
// each caller needs its own `name`, because a second call with the same one empties the first
// caller's folder.
fs::path FreshFolder(const std::string& name) {
    fs::path folder =
        fs::temp_directory_path() / ("porukaton-board-" + name + "-" + std::to_string(getpid()));
    // Process ids come round again, so a folder left by an earlier run that was stopped halfway
    // may still be here. It goes first, so that the test starts from an empty one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Polls the network until one answer comes, for at most 10 seconds.
NetAnswer AwaitAnswer(Network& network) {
    // The first answer to arrive is returned whatever its id, so callers keep one request in
    // flight at a time. On a timeout the test is marked failed but goes on, with a default answer
    // in hand.
    NetAnswer answer;
    for (int i = 0; i < 1000; ++i) {
        if (network.Poll(answer)) {
            return answer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no answer within 10 s";
    return answer;
}

// Pumps the client until `done` holds, for at most 10 seconds of real time; the client's
// clock is `now`, moved on by the caller to pass the waits.
template <typename Done>
bool PumpUntil(BoardClient& client, Network& network, double now, Done done) {
    // The client is pumped before `done` is asked, so at least one pump happens even when the
    // condition holds already. `now` stays fixed through the whole loop: a wait on the client's
    // clock cannot run out here, however much real time passes.
    for (int i = 0; i < 1000; ++i) {
        PumpBoard(client, network, now);
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// `state` is declared before `server`, so the server is destroyed first and its handler never
// outlives the state it uses. The handler holds `this`, so a Board has to stay at one address:
// tests keep it as a local or behind a unique_ptr.
struct Board {
    FakeBoardState state;
    std::unique_ptr<FakeHttpServer> server;
    explicit Board(int port = 0) { Start(port); }
    // A test that brings the board back passes the old port, so that the address the client
    // already has is good again.
    void Start(int port) {
        server =
            std::make_unique<FakeHttpServer>([this](const FakeRequest& r) { return state.Handle(r); }, port);
    }
};

// ---- the network service ----

TEST(Network, AnswersComeBackAsDataAndSendNeverWaits) {
    FakeBoardState state;
    // Set before the server exists, so no lock is needed yet. Later changes to it take the mutex,
    // as the server may be handling a request by then.
    state.holdRequests = true;
    FakeHttpServer server([&](const FakeRequest& r) { return state.Handle(r); });
    ASSERT_GT(server.Port(), 0);
    auto network = MakeNetwork();
    NetRequest request;
    request.url = server.Url() + "/api/v1/boards/clear?limit=5";
    const long long id = network->Send(request);
    EXPECT_EQ(id, 1);
    // The board holds the request: nothing has come, and asking does not wait for it.
    NetAnswer answer;
    // The request is let go further down on this same thread, so a Send or a Poll that waited for
    // the answer would hang the test at this point.
    EXPECT_FALSE(network->Poll(answer));
    EXPECT_EQ(network->Pending(), 1);
    {
        // The flag changes under the mutex so that a handler about to wait cannot read the old
        // value and then miss the wake-up. The block ends before notify_all, so the woken handler
        // finds the mutex free.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.holdRequests = false;
    }
    state.released.notify_all();
    answer = AwaitAnswer(*network);
    EXPECT_EQ(answer.id, id);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(AnswerHeader(answer, "content-type"), "application/json");
    EXPECT_NE(answer.body.find("\"entries\""), std::string::npos);
    // A request counts as pending until its answer has been taken with Poll: 1 while the board
    // held it, 0 now.
    EXPECT_EQ(network->Pending(), 0);
}

// However a request fails, the caller gets an ordinary answer for it: status 0, no body and a text
// in `error`. Code that polls therefore needs no second path for failures.
TEST(Network, FailuresAreAnswersWithTheirReason) {
    FakeHttpServer big([](const FakeRequest&) { return FakeAnswer{200, {}, std::string(5000, 'x')}; });
    // The handler sleeps 2.5 seconds against a timeout of 1 second in its case, so the client
    // gives up well before the answer is written.
    FakeHttpServer silent([](const FakeRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return FakeAnswer{200, {}, "late"};
    });
    // A port that was open a moment ago and is closed now.
    int closedPort = 0;
    {
        // The server lives only to the end of this block. Its port number is kept, and a
        // connection to it is then refused.
        FakeHttpServer gone([](const FakeRequest&) { return FakeAnswer{}; });
        closedPort = gone.Port();
    }
    struct Case {
        const char* what;
        std::string url;
        int timeoutSeconds;
        long long limit;
        // A part of the error text that must be found. "onnect" leaves out the first letter so
        // that it matches both "Connect" and "connect".
        const char* errorHolds;
    };
    const Case cases[] = {
        {"an answer over its limit", big.Url() + "/", 20, 1000, "larger than 1000 bytes"},
        {"no answer within the timeout", silent.Url() + "/", 1, 1 << 20, "timed out"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 20, 1 << 20, "onnect"},
        {"not http", "file:///etc/passwd", 20, 1 << 20, "not an http:// or https:// address"},
        // TLS to a server that speaks none: the handshake fails, it is never skipped.
        {"TLS that cannot be made", "https://127.0.0.1:" + std::to_string(big.Port()) + "/", 2, 1 << 20, ""},
    };
    // One network serves the cases in turn, so this also checks that a failed request does not
    // spoil the next one. Cases with a timeout of 20 seconds have to fail by themselves, since
    // AwaitAnswer gives up after 10.
    auto network = MakeNetwork();
    for (const Case& c : cases) {
        NetRequest request;
        request.url = c.url;
        request.timeoutSeconds = c.timeoutSeconds;
        request.answerLimit = c.limit;
        network->Send(request);
        const NetAnswer answer = AwaitAnswer(*network);
        EXPECT_EQ(answer.status, 0) << c.what;
        // This holds for the answer over its limit too: of the 5000 bytes sent against a limit of
        // 1000, not even the first part is handed over.
        EXPECT_TRUE(answer.body.empty()) << c.what;
        EXPECT_FALSE(answer.error.empty()) << c.what;
        EXPECT_NE(answer.error.find(c.errorHolds), std::string::npos) << c.what << ": " << answer.error;
    }
}

TEST(Network, ABodyIsPostedWithItsHeaders) {
    // Filled in by the server's handler and read only after the answer has come back, when the
    // handler is done with it.
    FakeRequest seen;
    FakeHttpServer server([&](const FakeRequest& r) {
        seen = r;
        return FakeAnswer{201, {{"X-Thing", "yes"}}, "made"};
    });
    auto network = MakeNetwork();
    // The base address ends in a slash and the target seen below still has just one,
    // "/api/v1/runs", so RunRequest joins the two without doubling it.
    network->Send(RunRequest(server.Url() + "/", "tok", "seed 1\nline two\n"));
    const NetAnswer answer = AwaitAnswer(*network);
    EXPECT_EQ(answer.status, 201);
    EXPECT_EQ(answer.body, "made");
    // The server sent "X-Thing" and the look-up uses lower case, so the case of the header's name
    // does not matter.
    EXPECT_EQ(AnswerHeader(answer, "x-thing"), "yes");
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/api/v1/runs");
    EXPECT_EQ(seen.headers["authorization"], "Bearer tok");
    EXPECT_EQ(seen.body, "seed 1\nline two\n");
}

// ---- names drawn safely ----

TEST(BoardText, NamesFromTheBoardAreDrawnPlain) {
    struct Case {
        const char* what;
        std::string name;
        std::string drawn;
    };
    // Only the control bytes themselves go: of "\x1b[31m" the text "[31m" stays. Each byte that is
    // not UTF-8 becomes one replacement mark, so \xed\xa0\x80 gives three. The 26 letters are cut
    // to 16 with the ellipsis added after them. Some literals are split because a letter such as b
    // or c right after a \x escape would be read as part of it.
    const Case cases[] = {
        {"a plain name", "ポコリナ", "ポコリナ"},
        {"markup stays text", "<b>&amp;</b>", "<b>&amp;</b>"},
        {"control characters", std::string("a\x1b[31mb\r\nc\x7f") + "\xc2\x85" + "d", "a[31mbcd"},
        {"a right-to-left override", "abc\u202Etxt.exe", "abctxt.exe"},
        {"isolates and marks", "\u2066x\u2069\u200Fy\u061Cz", "xyz"},
        {"zero width and the byte-order mark", "a\u200Bb\uFEFFc\u2060d", "abcd"},
        {"line separators", "a\u2028b\u2029c", "abc"},
        {"bytes that are not UTF-8",
         "a\xff"
         "b\xc0\xaf"
         "c\xed\xa0\x80",
         "a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD"},
        {"cut short", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawableBoardText(c.name, kBoardNameCharacters), c.drawn) << c.what;
    }
}

// A line of the board's words fitted to the columns the page has: wide letters take two.
TEST(BoardText, ALineIsCutToTheColumnsItHas) {
    struct Case {
        const char* what;
        std::string text;
        size_t columns;
        std::string fitted;
    };
    // The ellipsis is counted as two columns. The 11 letters in 10 columns keep 8 and the mark;
    // "abcポコリナ" is 3 + 8 = 11 wide and keeps "abcポコ", 7 columns, as one more wide letter and the
    // mark would need 11. Characters that are not drawn are dropped before measuring, so "abc"
    // fits in 3. With 0 columns the mark is still returned.
    const Case cases[] = {
        {"fits exactly", "abcdefghij", 10, "abcdefghij"},
        {"one too many", "abcdefghijk", 10, "abcdefgh…"},
        {"wide letters take two", "ポコリナポコ", 10, "ポコリナ…"},
        {"wide letters that fit", "ポコリナポ", 10, "ポコリナポ"},
        {"narrow after wide", "ポコリナab", 10, "ポコリナab"},
        {"the last wide letter left out whole", "abcポコリナ", 10, "abcポコ…"},
        {"made plain first",
         "a\u202Eb\x07"
         "c",
         3, "abc"},
        {"nothing to hold it", "abc", 0, "…"},
        {"empty", "", 4, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitBoardText(c.text, c.columns), c.fitted) << c.what;
    }
}

TEST(BoardText, APlayersOwnNameIsCheckedBeforeItIsSent) {
    // Both sides of the limit are here: 16 characters pass, and 17 fail in Latin and in Japanese.
    // A space is fine inside a name but not at its ends. Where DrawableBoardText drops or replaces
    // a bad character, this check turns the whole name down, and an empty result means the name is
    // fine.
    const std::pair<std::string, bool> cases[] = {
        {"ポコリナ", true},
        {"a b", true},
        {"", false},
        {" lead", false},
        {"trail ", false},
        {"sixteen chars ok", true},
        {"seventeen chars!!", false},
        {"tab\there", false},
        {"x\u202Ey", false},
        {"\xff", false},
        {"１６文字の名前でもだいじょうぶです", false},
    };
    for (const auto& [name, fine] : cases) {
        EXPECT_EQ(BoardNameProblem(name).empty(), fine) << name << ": " << BoardNameProblem(name);
    }
}

// ---- the answers read ----

NetAnswer Answered(int status, const std::string& body, std::vector<NetHeader> headers = {}) {
    // The id and the error text keep their defaults. The offline case below needs an error text
    // and so builds its NetAnswer itself.
    NetAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.headers = std::move(headers);
    return answer;
}

TEST(BoardApi, RunAnswersTellWhatBecameOfTheRun) {
    struct Case {
        const char* what;
        NetAnswer answer;
        RunFate fate;
        int rank;
        // -1 stands for no usable wait from the board: the header is absent or, as with "soon",
        // not a number. The header "30" gives 30.
        double retryAfter;
        std::string reason;
    };
    // The HTTP status picks the fate. 403, 413 and 422 are final, 401 means the token no longer
    // counts, and 0, 429, 500 and 503 leave the run to be sent later. The reason comes from the
    // body's "reason" or "error", made plain for drawing; a body that cannot be read, such as "not
    // json", gives the client's own words instead.
    const Case cases[] = {
        {"taken",
         Answered(201,
                  R"({"id":"7","status":"accepted","board":"clear","clearPass":2900,"rank":3,"best":true})"),
         RunFate::Accepted, 3, -1, ""},
        {"had already", Answered(409, R"({"status":"duplicate","id":"7"})"), RunFate::Duplicate, 0, -1,
         "the board has this run already"},
        {"refused with a reason", Answered(422, R"({"status":"rejected","reason":"no clear\u202E"})"),
         RunFate::Rejected, 0, -1, "no clear"},
        {"too large", Answered(413, R"({"error":"too large","status":"413"})"), RunFate::Rejected, 0, -1,
         "too large"},
        {"another player's ticket", Answered(403, "not json"), RunFate::Rejected, 0, -1,
         "the board refused this player"},
        {"token refused", Answered(401, R"({"error":"bad token"})"), RunFate::NotJoined, 0, -1, "bad token"},
        {"busy", Answered(503, "{}", {{"retry-after", "30"}}), RunFate::Later, 0, 30, "the board is busy"},
        {"too many", Answered(429, "{}", {{"retry-after", "soon"}}), RunFate::Later, 0, -1,
         "the board is busy (too many requests)"},
        {"offline", NetAnswer{0, 0, {}, "", "Couldn't connect"}, RunFate::Later, 0, -1,
         "no answer from the board (Couldn't connect)"},
        {"a server fault", Answered(500, "<html>"), RunFate::Later, 0, -1, "the board answered 500"},
    };
    for (const Case& c : cases) {
        const RunAnswer run = ReadRunAnswer(c.answer);
        EXPECT_EQ(run.fate, c.fate) << c.what;
        EXPECT_EQ(run.rank, c.rank) << c.what;
        EXPECT_EQ(run.retryAfterSeconds, c.retryAfter) << c.what;
        EXPECT_EQ(run.reason, c.reason) << c.what;
    }
}

TEST(BoardApi, DamagedAnswersAreRefusedWithoutACrash) {
    // Each body goes through all three readers, so one made for tickets is also tried as a join
    // answer and as a table. The list has cut-off JSON, valid JSON of the wrong shape, wrong types
    // inside a right shape, a seed past 64 bits and 300 open braces for deep nesting.
    const std::string bodies[] = {"",
                                  "[",
                                  "[]",
                                  "null",
                                  R"({"entries":5})",
                                  R"({"entries":[1,"x",null]})",
                                  R"({"name":5,"token":[]})",
                                  R"({"seed":"12x"})",
                                  R"({"seed":"99999999999999999999"})",
                                  std::string(300, '{')};
    for (const std::string& body : bodies) {
        EXPECT_FALSE(ReadJoinAnswer(Answered(201, body)).joined) << body;
        uint64_t seed = 0;
        EXPECT_FALSE(ReadTicketAnswer(Answered(201, body), seed)) << body;
        const TablePage page = ReadTablePage(Answered(200, body));
        EXPECT_TRUE(page.entries.empty()) << body;
    }
    // A token that could break a header or the settings file is not taken.
    EXPECT_FALSE(ReadJoinAnswer(Answered(201, R"({"name":"a","token":"x\r\nSet: y"})")).joined);
    uint64_t seed = 0;
    // The largest 64-bit value, 2^64 - 1, must come through exactly. The seed travels as a string
    // because a JSON number read as a double would round it.
    EXPECT_TRUE(ReadTicketAnswer(Answered(201, R"({"seed":"18446744073709551615"})"), seed));
    EXPECT_EQ(seed, 18446744073709551615ull);
}

TEST(BoardApi, RequestsEscapeWhatTheyCarry) {
    // The player's name is one path segment: unescaped, its slash would add a segment and its
    // question mark would start the query. The slash at the end of the base address is not
    // doubled.
    const NetRequest around = AroundRequest("http://127.0.0.1:1/", "clear", "a b/../c?d", 3);
    EXPECT_EQ(around.url, "http://127.0.0.1:1/api/v1/boards/clear/around/a%20b%2F..%2Fc%3Fd?n=3");
    // The quotes and the backslash are escaped so that the name cannot end the JSON string early;
    // the kana goes as plain UTF-8.
    const NetRequest join = JoinRequest("http://h", "\"quote\" \\ ポ");
    EXPECT_EQ(join.body, R"({"name":"\"quote\" \\ ポ"})");
    // A bare & in the page mark would begin another query parameter, so "a&b" travels as "a%26b".
    EXPECT_EQ(TableRequest("http://h", "assisted-clear", 10, "a&b").url,
              "http://h/api/v1/boards/assisted-clear?limit=10&after=a%26b");
}

// ---- the settings file keeps the board ----

TEST(BoardSettingsFile, KeptOnlyWhenSetAndReadableByItsUserAlone) {
    const fs::path folder = FreshFolder("settings");
    const std::string path = (folder / "settings.ini").string();
    GameSettings settings;
    EXPECT_EQ(WriteSettings(settings).find("board"), std::string::npos);  // never on by default
    settings.board = {true, "https://board.example/", "ポコリナ", "tok-123_ABC"};
    std::string error;
    // The file is there beforehand with mode 0644, so the check below shows that saving narrows
    // the mode of an existing file too, not only of a new one. The token inside is why others may
    // not read it.
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(SaveSettingsFile(path, settings, error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    GameSettings read;
    ASSERT_EQ(LoadSettingsFile(path, read, error), SettingsLoad::Read) << error;
    EXPECT_TRUE(read.board == settings.board);

    // One bad board line fails the whole read. The refused values are a switch that is no yes or
    // no, an address with another scheme or a space, a token with a space or a quote, and an empty
    // name.
    const char* bad[] = {"board = maybe",     "board_url = ftp://x", "board_url = http://a b",
                         "board_token = a b", "board_token = a\"b",  "board_name ="};
    for (const char* line : bad) {
        GameSettings kept;
        EXPECT_FALSE(ReadSettings(std::string("[porukaton]\nversion = 1\n") + line + "\n", kept, error))
            << line;
    }
    fs::remove_all(folder);
}

// ---- the outbox ----

TEST(BoardOutbox, RunsAreFilesKeptOnceAndFoundAgain) {
    const fs::path folder = FreshFolder("outbox");
    Outbox outbox;
    std::string error;
    // The "out" folder does not exist yet; opening the outbox makes it.
    ASSERT_TRUE(OpenOutbox(outbox, (folder / "out").string(), error)) << error;
    std::string first;
    std::string again;
    ASSERT_TRUE(AddToOutbox(outbox, "run one", first, error)) << error;
    ASSERT_TRUE(AddToOutbox(outbox, "run one", again, error)) << error;
    // The file's name follows from the run's text, so adding the same run again finds the same
    // file and makes no second entry. Sending a run once after a restart rests on this.
    EXPECT_EQ(first, again);
    ASSERT_TRUE(AddToOutbox(outbox, "run two", again, error)) << error;
    EXPECT_EQ(outbox.entries.size(), 2u);
    // A writer's leftover and a stranger's file are not runs.
    std::ofstream((folder / "out" / (first + ".tmp-1-1")).string()) << "half";
    std::ofstream((folder / "out" / "notes.txt").string()) << "mine";
    Outbox reopened;
    ASSERT_TRUE(OpenOutbox(reopened, (folder / "out").string(), error)) << error;
    ASSERT_EQ(reopened.entries.size(), 2u);
    std::string text;
    // The name is worked out from the text alone, without the one AddToOutbox gave, and still
    // leads to the file after the reopening.
    ASSERT_TRUE(ReadOutboxRun(reopened, OutboxFileName("run two"), text, error));
    EXPECT_EQ(text, "run two");
    RemoveFromOutbox(reopened, first);
    EXPECT_EQ(reopened.entries.size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "out" / first));
    EXPECT_TRUE(fs::exists(folder / "out" / "notes.txt"));
    fs::remove_all(folder);
}

// The wait is 5 seconds doubled for each further try, so the fifth gives 5 * 16 = 80, and it stops
// at 600 however many tries there were. A Retry-After, where -1 means none, replaces it even when
// shorter, but is held to an hour: 86400 becomes 3600.
TEST(BoardOutbox, WaitsGrowAndTheBoardsRetryAfterStandsOverThem) {
    EXPECT_EQ(OutboxBackoffSeconds(1, -1), 5);
    EXPECT_EQ(OutboxBackoffSeconds(2, -1), 10);
    EXPECT_EQ(OutboxBackoffSeconds(5, -1), 80);
    EXPECT_EQ(OutboxBackoffSeconds(40, -1), 600);
    EXPECT_EQ(OutboxBackoffSeconds(40, 2), 2);
    EXPECT_EQ(OutboxBackoffSeconds(1, 86400), 3600);
}

// ---- the client against a board ----

struct ClientRig {
    fs::path folder;
    std::unique_ptr<Network> network = MakeNetwork();
    BoardClient client;
    explicit ClientRig(const std::string& name, const std::string& url) : folder(FreshFolder(name)) {
        Open(url, BoardSettings{});
    }
    // Called a second time on the same rig, this plays a restart of the game: the client is set up
    // again from the given settings and from what lies in the outbox folder.
    void Open(const std::string& url, const BoardSettings& settings) {
        std::string error;
        SetUpBoardClient(client, settings, (folder / "outbox").string(), error);
        EXPECT_EQ(error, "");
        UseBoardAddress(client, url);
    }
    ~ClientRig() { fs::remove_all(folder); }
    // JoinBoard returns false at once for a name it will not send. `joining` also ends when the
    // board says no, so BoardReady has to tell a join from a refusal.
    bool Join(const std::string& name) {
        return JoinBoard(client, *network, name) &&
               PumpUntil(client, *network, 0, [&] { return !client.joining; }) && BoardReady(client);
    }
};

TEST(BoardClient, OptInJoinsAndAClearedTicketedRunIsRanked) {
    Board board;
    ClientRig rig("join", board.server->Url());
    // Off by default: nothing is asked or sent.
    EXPECT_FALSE(BoardReady(rig.client));
    // Nobody has joined, so this call and the next must leave nothing behind. The pump after them
    // would send whatever they had queued, and the server's request count shows that none came.
    AskForTicket(rig.client, *rig.network);
    SendClearedRun(rig.client, "seed 1\nclear 2900\n", 0);
    PumpBoard(rig.client, *rig.network, 0);
    EXPECT_EQ(board.server->Requests(), 0);
    EXPECT_EQ(rig.client.card.state, BoardCard::State::None);

    ASSERT_TRUE(rig.Join("ポコリナ")) << rig.client.joinReason;
    // Joining changed the settings, the token among them. The flag tells the owner of the client
    // that they need saving.
    EXPECT_TRUE(rig.client.settingsChanged);
    EXPECT_EQ(rig.client.settings.name, "ポコリナ");
    EXPECT_FALSE(rig.client.settings.token.empty());

    // A year starts: the ticket is asked; the next run takes its seed.
    AskForTicket(rig.client, *rig.network);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return rig.client.hasTicket; }));
    uint64_t seed = 0;
    ASSERT_TRUE(TakeTicket(rig.client, seed));
    EXPECT_EQ(seed, 9000000000000000000ull);
    // A ticket is good for one run: the first take uses it up.
    EXPECT_FALSE(TakeTicket(rig.client, seed));

    SendClearedRun(rig.client, "seed 9000000000000000000\nclear 2900\n", 1);
    // The card changes at once, before any pump has had the chance to send the run.
    EXPECT_EQ(rig.client.card.state, BoardCard::State::Sending);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 1,
                          [&] { return rig.client.card.state == BoardCard::State::Ranked; }));
    EXPECT_EQ(rig.client.card.rank, 1);
    EXPECT_TRUE(rig.client.card.best);
    EXPECT_EQ(DescribeBoardCard(rig.client.card).english, "Rank 1 on clear (a new best!)");
    EXPECT_TRUE(rig.client.outbox.entries.empty());
    // The run has to be gone from the folder as well as from the list in memory, or the next start
    // would send it again.
    EXPECT_TRUE(fs::is_empty(rig.folder / "outbox"));

    // The name is taken for anyone else.
    ClientRig other("join-other", board.server->Url());
    EXPECT_FALSE(other.Join("ポコリナ"));
    EXPECT_EQ(other.client.joinReason, "the name is taken");

    // Leaving forgets the token and the name.
    LeaveBoard(rig.client);
    EXPECT_FALSE(BoardReady(rig.client));
    EXPECT_TRUE(rig.client.settings.token.empty());
    EXPECT_TRUE(rig.client.settings.name.empty());
}

TEST(BoardClient, AQueuedRunSurvivesAKillAndIsSentOnceWhenTheBoardComesBack) {
    // Held by pointer so that the board can be taken down and built again in the middle of the
    // test. The port and the address are noted first, as they are gone with it.
    auto board = std::make_unique<Board>();
    const int port = board->server->Port();
    const std::string url = board->server->Url();
    ClientRig rig("kill", url);
    ASSERT_TRUE(rig.Join("runner"));
    // A copy taken after joining stands in for the settings file: it carries the token over the
    // restart.
    const BoardSettings joined = rig.client.settings;
    FakeBoardState kept;  // the board's memory across its restart
    {
        std::lock_guard<std::mutex> lock(board->state.mutex);
        // Only the players are kept. The new board starts with no runs and no posts, so the counts
        // below belong to it alone.
        kept.players = board->state.players;
    }
    board.reset();  // the board goes away

    SendClearedRun(rig.client, "seed 5\nclear 3100\n", 0);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0,
                          [&] { return rig.client.card.state == BoardCard::State::Waiting; }));
    EXPECT_NE(rig.client.card.reason.find("no answer from the board"), std::string::npos);
    // The game is killed: nothing of the client's memory is left, only its files.
    rig.network = MakeNetwork();
    rig.Open(url, joined);
    ASSERT_EQ(rig.client.outbox.entries.size(), 1u);

    // The board comes back on the same port; the run is sent once.
    board = std::make_unique<Board>(port);
    ASSERT_EQ(board->server->Port(), port);
    // Without its players the new board would not know the token the client joined with. No
    // request is made until the pump below, so the list can be set without the lock.
    board->state.players = kept.players;
    // The client's clock stands at 0 throughout, so the reopened entry must be due at once: the
    // wait after the failed try is not carried over the restart.
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return rig.client.outbox.entries.empty(); }));
    EXPECT_EQ(board->state.runs.size(), 1u);
    EXPECT_EQ(board->state.runPosts, 1);

    // Killed again right after the board took it, before the file was removed: it is sent
    // again, the board says it has it, and it still counts once.
    std::string file;
    std::string error;
    // The same text gives back the file that was just removed, which is how the outbox looks if
    // the game dies between the board's answer and the removal.
    ASSERT_TRUE(AddToOutbox(rig.client.outbox, "seed 5\nclear 3100\n", file, error));
    rig.Open(url, joined);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return rig.client.outbox.entries.empty(); }));
    EXPECT_EQ(board->state.runs.size(), 1u);
    // The second post did reach the board. Its answer that it has the run already clears the
    // outbox as an acceptance does, and the number of runs stays at 1.
    EXPECT_EQ(board->state.runPosts, 2);
}

TEST(BoardClient, ABusyBoardIsAskedAgainAfterItsRetryAfter) {
    Board board;
    ClientRig rig("busy", board.server->Url());
    ASSERT_TRUE(rig.Join("patient"));
    // Set only after joining: the next run post is told to come back later and the one after it is
    // taken.
    board.state.busyRuns = 1;
    board.state.retryAfter = 7;
    SendClearedRun(rig.client, "seed 6\nclear 3000\n", 100);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 100,
                          [&] { return rig.client.card.state == BoardCard::State::Waiting; }));
    EXPECT_EQ(rig.client.card.reason, "the verifier's queue is full");
    ASSERT_EQ(rig.client.outbox.entries.size(), 1u);
    // 100 on the client's clock plus the board's 7 seconds. The client's own first wait of 5 would
    // have given 105.
    EXPECT_EQ(rig.client.outbox.entries[0].notBefore, 107);
    // Not before its time.
    for (int i = 0; i < 20; ++i) {
        // Just short of 107 but past 105, so a client that used its own wait would post again here
        // and raise the count to 2.
        PumpBoard(rig.client, *rig.network, 106.9);
    }
    EXPECT_EQ(board.state.runPosts, 1);
    // The time itself is enough: at exactly 107 the run is due.
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 107,
                          [&] { return rig.client.card.state == BoardCard::State::Ranked; }));
    EXPECT_EQ(board.state.runPosts, 2);
    EXPECT_EQ(board.state.runs.size(), 1u);
}

TEST(BoardClient, ARefusedRunShowsTheBoardsReason) {
    Board board;
    ClientRig rig("refused", board.server->Url());
    ASSERT_TRUE(rig.Join("forger"));
    SendClearedRun(rig.client, "seed 7\nclaim false\n", 0);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0,
                          [&] { return rig.client.card.state == BoardCard::State::Refused; }));
    EXPECT_EQ(DescribeBoardCard(rig.client.card).english, "Refused: the claimed clear pass is not the run's");
    EXPECT_TRUE(rig.client.outbox.entries.empty());  // refused for good: not sent again
}

TEST(BoardClient, TablesPageByPageAroundThePlayerAndAReplayToWatch) {
    Board board;
    // Player i has a run of 2000 + i passes, and fewer passes rank higher, so p0 is first and each
    // p(i) has rank i + 1.
    for (int i = 0; i < 25; ++i) {
        board.state.players.push_back({"p" + std::to_string(i), "t" + std::to_string(i)});
        board.state.runs.push_back(
            {"r" + std::to_string(i), "p" + std::to_string(i), "seed " + std::to_string(i), 2000 + i});
    }
    board.state.hostileName = "<script>\u202Eevil\x1b[2J";
    ClientRig rig("tables", board.server->Url());
    // Set by hand, with no join and no token: looking at tables and replays works without them,
    // and the name is needed just for the page around the player.
    rig.client.settings.name = "p12";
    ShowTable(rig.client, *rig.network, kBoardClear);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.table.loading; }));
    ASSERT_EQ(rig.client.table.entries.size(), 10u);
    // The board gives the first row this other name. The direction override and the escape byte
    // are dropped, while the tag and "[2J" stay as letters.
    EXPECT_EQ(rig.client.table.entries[0].player, "<script>evil[2J");  // drawn as plain text
    EXPECT_EQ(DescribeEntry(rig.client.table.entries[1]), "   2  p1                2001 passes");
    ShowNextPage(rig.client, *rig.network);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.table.loading; }));
    // 25 runs in pages of 10 give ranks 1 to 10, 11 to 20 and 21 to 25. The last page has 5
    // entries and an empty `next`, and going back from it starts at rank 11 again.
    EXPECT_EQ(rig.client.table.entries[0].rank, 11);
    ShowNextPage(rig.client, *rig.network);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.table.loading; }));
    EXPECT_EQ(rig.client.table.entries.size(), 5u);
    EXPECT_TRUE(rig.client.table.next.empty());
    ShowPreviousPage(rig.client, *rig.network);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.table.loading; }));
    EXPECT_EQ(rig.client.table.entries[0].rank, 11);

    ShowAroundPlayer(rig.client, *rig.network, kBoardClear);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.table.loading; }));
    // Three entries on each side of the player and the player's own make 7. p12 has rank 13, so
    // the page runs from rank 10 to 16 with p12 at index 3.
    ASSERT_EQ(rig.client.table.entries.size(), 7u);
    EXPECT_EQ(rig.client.table.entries[3].player, "p12");

    FetchReplay(rig.client, *rig.network, rig.client.table.entries[3].id);
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.replayLoading; }));
    EXPECT_EQ(rig.client.replayText, "seed 12");
    // An id with slashes and dots is still only an id to look up: the board's answer that it has
    // no such run ends the loading and becomes the reason shown.
    FetchReplay(rig.client, *rig.network, "../../etc");
    ASSERT_TRUE(PumpUntil(rig.client, *rig.network, 0, [&] { return !rig.client.replayLoading; }));
    EXPECT_EQ(rig.client.replayReason, "no such run");
}

}  // namespace
