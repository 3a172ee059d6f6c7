// The board's API over loopback, against both engines from one table of cases: every
// route and its errors, the reference clear accepted with its clear pass, forged claims,
// edited inputs and other rules refused with their reasons, a ticketed run sent by
// another player, fifty concurrent copies, a slow client and a flood.

#include <gtest/gtest.h>

#include <boost/asio.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "board_support.h"
#include "replay/replay_link.h"
#include "replay/replay_text.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"

namespace json = boost::json;

namespace {

// Fixture for the board tests, run once per database engine, which is the test parameter. A test
// starts a LocalBoard on `database->url` and talks to it over HTTP. The database is a member and
// the board a local of the test body, so the board is gone before its database is released.
class Board : public testing::TestWithParam<std::string> {
protected:
    // An empty url means the engine cannot be used here. The skip is raised in SetUp, so the test
    // body does not run and the test is reported as skipped with the reason in `why`.
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (database->url.empty()) {
            GTEST_SKIP() << database->why;
        }
    }
    // Limits wide enough that a test about something else does not run into them. Tests about the
    // queue or the rate limits take this config and lower just the values they need.
    BoardConfig Config() {
        BoardConfig config;
        config.verifierThreads = 4;
        // Must stay above the fifty runs sent at once by the concurrent copies test, otherwise
        // some of those could be answered 503 and be counted there as `other`.
        config.queueLimit = 64;
        config.perAddress = {1000, 1000};
        config.perToken = {1000, 1000};
        return config;
    }
    std::unique_ptr<TestDatabase> database;
};

// Gives a field as text so that checks can compare plain strings: a JSON string comes back without
// quotes, anything else in its JSON form, so 1 gives "1", true gives "true" and null gives "null".
// A missing key or a value that is not an object gives "(no key)" with the key's name, which makes
// a failed comparison readable instead of throwing.
std::string Text(const json::value& value, const char* key) {
    if (!value.is_object() || !value.as_object().contains(key)) {
        return "(no " + std::string(key) + ")";
    }
    const json::value& v = value.at(key);
    return v.is_string() ? std::string(v.as_string()) : json::serialize(v);
}

// The JSON serializer quotes and escapes the name, so a control character in it still makes a
// valid JSON body and it is the name that gets refused. The step with invalid UTF-8 writes its
// body by hand instead.
std::string NameBody(const std::string& name) {
    return "{\"name\": " + json::serialize(json::value(name)) + "}";
}

// What the steps share: tokens, seeds and ids seen so far, by name.
using Vars = std::map<std::string, std::string>;

// One request and what must come back. `body` and `check` both get the shared vars: a check stores
// a token, seed or id, and a later step's body, target or token uses it, so steps depend on their
// order in the table.
struct Step {
    const char* what;
    std::string method;
    std::string target;  // {NAME} is replaced from the vars
    // Called just before the request is sent, not when the table is built, because some bodies
    // need the seed that an earlier step received.
    std::function<std::string(Vars&)> body;
    std::string token;  // a var's name, or "" for none
    int status;
    std::function<void(const Reply&, Vars&)> check;
    Headers headers = {};
};

// Puts the value of each var in place of its mark: with id = 7, "/api/v1/runs/{id}/replay" becomes
// "/api/v1/runs/7/replay". The search restarts from the front after each replacement, so a value
// must not contain its own mark. Marks without a var stay as they are.
std::string Expand(std::string text, const Vars& vars) {
    for (const auto& [name, value] : vars) {
        const std::string mark = "{" + name + "}";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// For a body that needs nothing from earlier steps. Its text is computed while the table is built,
// before the first request goes out, and copied into the function.
auto Fixed(const std::string& text) {
    return [text](Vars&) { return text; };
}
auto NoBody() {
    return Fixed("");
}
auto Nothing() {
    return [](const Reply&, Vars&) {};
}
// Wants the field to equal the text exactly, in the form Text gives it. The key is kept as a
// pointer, so pass a string literal, which outlives the table.
auto Says(const char* key, const std::string& want) {
    return [key, want](const Reply& reply, Vars&) { EXPECT_EQ(Text(reply.json, key), want) << reply.body; };
}
// Wants the text somewhere in the field. It is meant for messages, where the reason matters and
// the rest of the wording may change.
auto Mentions(const char* key, const std::string& part) {
    return [key, part](const Reply& reply, Vars&) {
        EXPECT_NE(Text(reply.json, key).find(part), std::string::npos) << reply.body;
    };
}
// The check for error replies: a fixed word in "status" for programs to act on, and an "error"
// field that must be there but whose wording is left open.
auto IsError(const std::string& status) {
    return [status](const Reply& reply, Vars&) {
        EXPECT_EQ(Text(reply.json, "status"), status) << reply.body;
        EXPECT_TRUE(reply.json.as_object().contains("error")) << reply.body;
    };
}

// A clear recorded with `seed`, its claim made false: one pass less in the year.
std::string ForgedClaim(uint64_t seed) {
    Replay replay;
    std::string error;
    ReadReplay(HeadedClear(seed), replay, error);
    // The claim's two pass counts go down by the same one pass while the inputs stay as recorded.
    // WriteReplay then writes a well-formed replay, so only playing the inputs shows that the
    // claim does not hold.
    replay.header.games.back().yearPasses -= 1;
    replay.header.games.back().endPass -= 1;
    return WriteReplay(replay);
}

// A clear whose inputs were edited (the shot let go for a long stretch), resealed.
std::string EditedInputs(uint64_t seed) {
    Replay replay;
    std::string error;
    ReadReplay(HeadedClear(seed), replay, error);
    // Clears the shot bit from one third of the spans up to half of them: with 600 spans, those
    // from 200 to 299. The header is not touched, so it still claims the result of the inputs as
    // they were.
    for (size_t i = replay.spans.size() / 3; i < replay.spans.size() / 2; ++i) {
        replay.spans[i].frame.keys &= ~kReplayShot;
    }
    return WriteReplay(replay);
}

// Edits the text itself and seals it again, so that the rules version is the reason for the
// refusal and not a broken seal. Both strings are 8 characters long, so nothing else moves; the
// text must contain "rules 1", or the replace throws.
std::string OtherRules(uint64_t seed) {
    std::string text = Unsealed(HeadedClear(seed));
    const size_t at = text.find("rules 1\n");
    text.replace(at, 8, "rules 2\n");
    return Resealed(text);
}

// The same inputs as a good clear, but with a default header in place of the claim. It shows that
// a run is refused for lacking a claim even if its inputs do clear the year.
std::string PlainReplay(uint64_t seed) {
    Replay replay;
    std::string error;
    ReadReplay(HeadedClear(seed), replay, error);
    replay.header = ReplayHeader{};
    return WriteReplay(replay);
}

// A run that plays to a game over (the autoplayer's time-out, cut short before it
// reaches the title again), with a true claim.
std::string NoClear() {
    // A year lasts 7200 frames, so 7600 passes leave 400 for the title before it and the game over
    // after it.
    Replay replay = RecordAutoplayRun(AutoplayMode::Timeout, 5, 7600);
    // The plain recording is verified first, and the games found there become the claim. The claim
    // therefore matches the inputs, and the missing clear is the only thing left to refuse.
    const VerifyVerdict verdict = VerifyReplayText(WriteReplay(replay), "r", "");
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.date = "2026-12-19T12:00:00Z";
    replay.header.games = verdict.games;
    return WriteReplay(replay);
}

// Walks one table of requests on a single board, from top to bottom. Later steps rely on what
// earlier ones left behind: names taken, the ticket, the accepted run and the counters in the
// metrics. A step that adds a player or a run can change what the steps after it should expect.
TEST_P(Board, EveryRouteAndItsErrors) {
    const std::string site = database->folder + "/site";
    std::filesystem::create_directories(site + "/sub");
    std::ofstream(site + "/index.html") << "<!DOCTYPE html><title>game</title>";
    std::ofstream(site + "/sub/a.js") << "1;";
    // Lies beside the site folder, one level up, so "/../secret.txt" would reach it if the path
    // were followed as written. The link made next leads to the same file from inside the site.
    std::ofstream(database->folder + "/secret.txt") << "not served";
    std::filesystem::create_symlink(database->folder + "/secret.txt", site + "/out.txt");
    BoardConfig config = Config();
    config.siteDir = site;
    config.allowedOrigins = {"https://game.example"};
    LocalBoard board(database->url, config);

    constexpr uint64_t kOther = 77;  // a seed nobody holds a ticket for
    // One byte over the limit. The content is no replay either, so the expected 413 instead of 422
    // shows that the size is judged before the content.
    const std::string big(kBoardBodyLimit + 1, 'x');
    const std::vector<Step> steps = {
        {"health", "GET", "/api/v1/health", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             EXPECT_EQ(Text(r.json, "ok"), "true");
             EXPECT_EQ(Text(r.json, "rules"), "1");
             EXPECT_EQ(Text(r.json, "gameVersion"), "1.0.0");
         }},
        {"health refuses POST", "POST", "/api/v1/health", NoBody(), "", 405, IsError("method-not-allowed")},
        {"a player", "POST", "/api/v1/players", Fixed(NameBody("Ada")), "", 201,
         [](const Reply& r, Vars& v) {
             EXPECT_EQ(Text(r.json, "name"), "Ada");
             // Kept under "ada", the word that later steps give as their token; the loop below
             // swaps it for this value.
             v["ada"] = Text(r.json, "token");
             EXPECT_GE(v["ada"].size(), 32u);  // 128 bits at least, as hex
         }},
        {"a second player", "POST", "/api/v1/players", Fixed(NameBody("ボブ")), "", 201,
         [](const Reply& r, Vars& v) { v["bob"] = Text(r.json, "token"); }},
        {"a name taken", "POST", "/api/v1/players", Fixed(NameBody("Ada")), "", 409, IsError("conflict")},
        {"a name decomposed is normalised to NFC", "POST", "/api/v1/players", Fixed(NameBody("Ame\xcc\x81lie")), "",
         201, Says("name", "Am\xc3\xa9lie")},
        {"the same name composed is taken", "POST", "/api/v1/players", Fixed(NameBody("Am\xc3\xa9lie")), "", 409,
         IsError("conflict")},
        {"an empty name", "POST", "/api/v1/players", Fixed(NameBody("")), "", 400, IsError("bad-request")},
        {"seventeen characters", "POST", "/api/v1/players", Fixed(NameBody("abcdefghijklmnopq")), "", 400,
         Mentions("error", "1 to 16")},
        {"sixteen wide characters", "POST", "/api/v1/players",
         Fixed(NameBody("ポルカトンポルカトンポルカトン！")), "", 201, Nothing()},
        {"a bidirectional override", "POST", "/api/v1/players", Fixed(NameBody("ab\xe2\x80\xae" "cd")), "", 400,
         Mentions("error", "bidirectional")},
        {"a control character", "POST", "/api/v1/players", Fixed(NameBody("ab\x07")), "", 400,
         Mentions("error", "control")},
        {"not UTF-8", "POST", "/api/v1/players", Fixed("{\"name\": \"a\xff\"}"), "", 400, IsError("bad-request")},
        {"not JSON", "POST", "/api/v1/players", Fixed("name=Ada"), "", 400, IsError("bad-request")},
        {"a name not text", "POST", "/api/v1/players", Fixed("{\"name\": 5}"), "", 400, IsError("bad-request")},
        {"a ticket without a token", "POST", "/api/v1/tickets", NoBody(), "", 401, IsError("unauthorized")},
        {"a ticket with a bad token", "POST", "/api/v1/tickets", NoBody(), "nobody", 401, IsError("unauthorized")},
        {"a ticket", "POST", "/api/v1/tickets", NoBody(), "ada", 201,
         [](const Reply& r, Vars& v) {
             // Stored as text. The run steps turn it back into a number to record a clear with the
             // very seed of this ticket, which belongs to Ada; that is why Bob gets 403 for the
             // same run.
             v["seed"] = Text(r.json, "seed");
             EXPECT_FALSE(v["seed"].empty());
         }},
        {"a run without a token", "POST", "/api/v1/runs", [](Vars& v) { return HeadedClear(std::stoull(v["seed"])); },
         "", 401, IsError("unauthorized")},
        {"the ticket's run sent by another player", "POST", "/api/v1/runs",
         [](Vars& v) { return HeadedClear(std::stoull(v["seed"])); }, "bob", 403, IsError("forbidden")},
        {"the reference clear, accepted with its clear pass", "POST", "/api/v1/runs",
         [](Vars& v) { return HeadedClear(std::stoull(v["seed"])); }, "ada", 201,
         [](const Reply& r, Vars& v) {
             EXPECT_EQ(Text(r.json, "status"), "accepted");
             EXPECT_EQ(Text(r.json, "board"), "clear");
             // The board must find the clear pass by itself; the expected number comes from the
             // test's own helper for the same seed. The next check guards against both sides
             // agreeing on a trivially small value.
             EXPECT_EQ(Text(r.json, "clearPass"), std::to_string(ClearPassOf(std::stoull(v["seed"]))));
             EXPECT_GT(ClearPassOf(std::stoull(v["seed"])), 1000);
             EXPECT_EQ(Text(r.json, "rank"), "1");
             EXPECT_EQ(Text(r.json, "best"), "true");
             v["id"] = Text(r.json, "id");
         }},
        {"the same run again", "POST", "/api/v1/runs", [](Vars& v) { return HeadedClear(std::stoull(v["seed"])); },
         "ada", 409,
         [](const Reply& r, Vars& v) {
             EXPECT_EQ(Text(r.json, "status"), "duplicate");
             EXPECT_EQ(Text(r.json, "id"), v["id"]);
         }},
        {"the same inputs under another claimed date", "POST", "/api/v1/runs",
         [](Vars& v) {
             // Changes the claimed date and seals the text again, so the file differs while the
             // inputs do not. The 409 shows that duplicates are recognised by the run and not by
             // the bytes of the file.
             std::string text = Unsealed(HeadedClear(std::stoull(v["seed"])));
             text.replace(text.find("2026-12-19"), 10, "2026-12-18");
             return Resealed(text);
         },
         "ada", 409, Says("status", "duplicate")},
        {"a forged claim", "POST", "/api/v1/runs", Fixed(ForgedClaim(kOther)), "bob", 422,
         [](const Reply& r, Vars&) {
             EXPECT_EQ(Text(r.json, "status"), "rejected");
             EXPECT_NE(Text(r.json, "reason").find("claim is false"), std::string::npos) << r.body;
         }},
        {"edited inputs", "POST", "/api/v1/runs", Fixed(EditedInputs(kOther)), "bob", 422,
         Mentions("reason", "claim is false")},
        {"edited inputs, not resealed: damaged", "POST", "/api/v1/runs",
         Fixed([] {
             std::string text = HeadedClear(kOther);
             // Finds the first line after "passes " that starts with "1 " and steps over the line
             // break onto the digit, which then becomes 2. The seal is left as it was, so the
             // replay is refused as damaged before its claim is looked at.
             const size_t at = text.find("\n1 ", text.find("passes ")) + 1;
             text[at] = '2';
             return text;
         }()),
         "bob", 422, Mentions("reason", "the replay:")},
        {"another rules' replay", "POST", "/api/v1/runs", Fixed(OtherRules(kOther)), "bob", 422,
         Mentions("reason", "rules version 2")},
        {"a replay without a claim", "POST", "/api/v1/runs", Fixed(PlainReplay(kOther)), "bob", 422,
         Mentions("reason", "no claim")},
        {"a run without a clear", "POST", "/api/v1/runs", Fixed(NoClear()), "bob", 422, Mentions("reason", "no clear")},
        {"not a replay", "POST", "/api/v1/runs", Fixed("hello"), "bob", 422, Says("status", "rejected")},
        {"too large", "POST", "/api/v1/runs", Fixed(big), "bob", 413, IsError("too-large")},
        {"an assisted clear", "POST", "/api/v1/runs", Fixed(HeadedClear(kOther, 75)), "bob", 201,
         Says("board", "assisted-clear")},
        {"the clear board", "GET", "/api/v1/boards/clear", NoBody(), "", 200,
         [](const Reply& r, Vars& v) {
             const json::array& entries = r.json.at("entries").as_array();
             // Two runs have been accepted by now, but Bob's went to the assisted board, so Ada's
             // is the one entry here.
             ASSERT_EQ(entries.size(), 1u) << r.body;
             EXPECT_EQ(Text(entries[0], "player"), "Ada");
             EXPECT_EQ(Text(entries[0], "rank"), "1");
             EXPECT_EQ(Text(entries[0], "id"), v["id"]);
             EXPECT_EQ(Text(entries[0], "clearPass"), std::to_string(ClearPassOf(std::stoull(v["seed"]))));
             EXPECT_NE(Text(entries[0], "seconds"), "(no seconds)");
             EXPECT_NE(Text(entries[0], "date"), "(no date)");
             // A null cursor marks the last page; the paging test below stops on it.
             EXPECT_EQ(Text(r.json, "next"), "null");
         }},
        {"the assisted board", "GET", "/api/v1/boards/assisted-clear?limit=100", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             ASSERT_EQ(r.json.at("entries").as_array().size(), 1u) << r.body;
             EXPECT_EQ(Text(r.json.at("entries").as_array()[0], "player"), "ボブ");
         }},
        {"no such board", "GET", "/api/v1/boards/fastest", NoBody(), "", 404, IsError("not-found")},
        {"a limit of 0", "GET", "/api/v1/boards/clear?limit=0", NoBody(), "", 400, IsError("bad-request")},
        {"a limit past 100", "GET", "/api/v1/boards/clear?limit=101", NoBody(), "", 400, IsError("bad-request")},
        {"a limit not a number", "GET", "/api/v1/boards/clear?limit=ten", NoBody(), "", 400, IsError("bad-request")},
        {"a cursor not a number", "GET", "/api/v1/boards/clear?after=x", NoBody(), "", 400, IsError("bad-request")},
        {"around a player", "GET", "/api/v1/boards/clear/around/Ada?n=3", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             ASSERT_EQ(r.json.at("entries").as_array().size(), 1u) << r.body;
             EXPECT_EQ(Text(r.json.at("entries").as_array()[0], "player"), "Ada");
         }},
        {"around a player named in UTF-8", "GET", "/api/v1/boards/assisted-clear/around/%E3%83%9C%E3%83%96", NoBody(),
         "", 200, Says("player", "ボブ")},
        {"around a player with no entry", "GET", "/api/v1/boards/assisted-clear/around/Ada", NoBody(), "", 404,
         IsError("not-found")},
        {"around no such player", "GET", "/api/v1/boards/clear/around/Zed", NoBody(), "", 404, IsError("not-found")},
        {"around, n too large", "GET", "/api/v1/boards/clear/around/Ada?n=51", NoBody(), "", 400,
         IsError("bad-request")},
        {"a run", "GET", "/api/v1/runs/{id}", NoBody(), "", 200,
         [](const Reply& r, Vars& v) {
             EXPECT_EQ(Text(r.json, "player"), "Ada");
             EXPECT_EQ(Text(r.json, "seed"), v["seed"]);
             // The link must be the bare text, without a JSON quote in front, because it is handed
             // to ReplayFromLink as it stands a few lines below.
             EXPECT_EQ(Text(r.json, "link").rfind("\"r1.", 0), std::string::npos);
             EXPECT_EQ(Text(r.json, "link").rfind("r1.", 0), 0u) << r.body;
             Replay fromLink;
             std::string error;
             ASSERT_TRUE(ReplayFromLink(Text(r.json, "link"), fromLink, error)) << error;
             EXPECT_EQ(std::to_string(fromLink.seed), v["seed"]);
             ASSERT_TRUE(r.json.at("games").is_array());
             EXPECT_EQ(Text(r.json.at("games").as_array().back(), "outcome"), "cleared");
         }},
        {"a run's replay as submitted", "GET", "/api/v1/runs/{id}/replay", NoBody(), "", 200,
         [](const Reply& r, Vars& v) {
             // The replay comes back byte for byte as it was sent, with its header and seal, and
             // not written anew from parsed data.
             EXPECT_EQ(r.body, HeadedClear(std::stoull(v["seed"])));
             // Searching backwards from position 0 can match only at the start, so this asks for a
             // prefix and lets a charset follow the type.
             EXPECT_EQ(r.headers.at("content-type").rfind("text/plain", 0), 0u);
         }},
        {"no such run", "GET", "/api/v1/runs/999999", NoBody(), "", 404, IsError("not-found")},
        {"a run id not a number", "GET", "/api/v1/runs/abc", NoBody(), "", 404, IsError("not-found")},
        {"no such API route", "GET", "/api/v1/nothing", NoBody(), "", 404, IsError("not-found")},
        {"a run's replay refuses POST", "POST", "/api/v1/runs/{id}/replay", NoBody(), "", 405,
         IsError("method-not-allowed")},
        {"the metrics", "GET", "/metrics", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             // The two are Ada's clear and Bob's assisted clear. The duplicates and refused runs
             // above were answered with other statuses and do not count here.
             EXPECT_NE(r.body.find("porukaton_board_requests_total{route=\"runs\",status=\"201\"} 2"),
                       std::string::npos)
                 << r.body;
             EXPECT_NE(r.body.find("porukaton_board_verifications_total{result=\"accepted\"} 2"), std::string::npos);
             EXPECT_NE(r.body.find("porukaton_board_verification_seconds_count"), std::string::npos);
             EXPECT_NE(r.body.find("porukaton_board_verifier_queue_length 0"), std::string::npos);
         }},
        {"CORS for an origin given", "GET", "/api/v1/health", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             EXPECT_EQ(r.headers.at("access-control-allow-origin"), "https://game.example");
             // A page's client can read how long a busy board asks it to wait.
             EXPECT_EQ(r.headers.at("access-control-expose-headers"), "Retry-After");
         },
         {{"Origin", "https://game.example"}}},
        {"no CORS for another origin", "GET", "/api/v1/health", NoBody(), "", 200,
         [](const Reply& r, Vars&) { EXPECT_EQ(r.headers.count("access-control-allow-origin"), 0u); },
         {{"Origin", "https://elsewhere.example"}}},
        {"a CORS preflight", "OPTIONS", "/api/v1/runs", NoBody(), "", 204,
         [](const Reply& r, Vars&) {
             EXPECT_NE(r.headers.at("access-control-allow-headers").find("Authorization"), std::string::npos);
         },
         {{"Origin", "https://game.example"}}},
        {"the site's page", "GET", "/", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             EXPECT_EQ(r.body, "<!DOCTYPE html><title>game</title>");
             EXPECT_EQ(r.headers.at("content-type").rfind("text/html", 0), 0u);
         }},
        {"a site file in a folder", "GET", "/sub/a.js", NoBody(), "", 200, [](const Reply& r, Vars&) {
             EXPECT_EQ(r.body, "1;");
         }},
        {"a path climbing out", "GET", "/../secret.txt", NoBody(), "", 404, Nothing()},
        {"a path climbing out, escaped", "GET", "/%2e%2e/secret.txt", NoBody(), "", 404, Nothing()},
        {"a path climbing out through a folder", "GET", "/sub/%2E%2E%2F%2E%2E%2Fsecret.txt", NoBody(), "", 404,
         Nothing()},
        {"a link pointing out", "GET", "/out.txt", NoBody(), "", 404, Nothing()},
        {"a back slash", "GET", "/sub%5C..%5C..%5Csecret.txt", NoBody(), "", 404, Nothing()},
        {"the board view", "GET", "/board", NoBody(), "", 200,
         [](const Reply& r, Vars&) {
             // Player names are chosen by strangers, so the page has to put them in as text.
             // Setting them through innerHTML would let a name act as markup.
             EXPECT_NE(r.body.find("textContent"), std::string::npos);
             EXPECT_EQ(r.body.find("innerHTML"), std::string::npos);
             EXPECT_NE(r.body.find("index.html#"), std::string::npos);
         }},
    };
    Vars vars;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A token word found in the vars stands for the stored token; one that is not found is
        // sent as it is. That is how "nobody" becomes a bad token.
        const std::string token =
            step.token.empty() ? "" : (vars.count(step.token) ? vars[step.token] : step.token);
        const Reply reply =
            Send(board.port, step.method, Expand(step.target, vars), step.body(vars), token, step.headers);
        // A wrong status ends the whole test, since later steps would fail for lack of what this
        // one should have stored. An ASSERT inside a step's check leaves only that check, and the
        // table goes on.
        ASSERT_EQ(reply.status, step.status) << step.what << ": " << reply.body;
        // An error sent as JSON must be an object. Errors with another content type are let
        // through, as are replies to OPTIONS.
        if (reply.status >= 400 && step.method != "OPTIONS" && reply.headers.count("content-type") &&
            reply.headers.at("content-type") == "application/json") {
            EXPECT_TRUE(reply.json.is_object()) << reply.body;
        }
        step.check(reply, vars);
    }
}

TEST_P(Board, EachPlayersBestOnlyRankedAndPaged) {
    LocalBoard board(database->url, Config());
    // Four clears of different lengths; the first player sends two.
    const uint64_t seeds[] = {11, 12, 13, 14};
    const std::string first = Register(board.port, "first");
    const std::string second = Register(board.port, "second");
    const std::string third = Register(board.port, "third");
    // Goes index by index with the seeds: 11 and 14 are sent by the first player, 12 by the second
    // and 13 by the third.
    const std::string tokens[] = {first, second, third, first};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Send(board.port, "POST", "/api/v1/runs", HeadedClear(seeds[i]), tokens[i]).status, 201)
            << i;
    }
    // Fewer passes rank higher, so the first player's entry is the smaller of the two clears and
    // the other one must not appear. Four runs give three entries.
    long long firstBest = std::min(ClearPassOf(11), ClearPassOf(14));
    std::vector<std::pair<long long, std::string>> want = {
        {firstBest, "first"}, {ClearPassOf(12), "second"}, {ClearPassOf(13), "third"}};
    std::stable_sort(want.begin(), want.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<std::pair<long long, std::string>> got;
    std::string after;
    // Three entries at two a page need two pages. The cap of five keeps the test from running
    // forever if the cursor never became null.
    for (int page = 0; page < 5; ++page) {
        const Reply reply = Send(board.port, "GET",
                                 "/api/v1/boards/clear?limit=2" + (after.empty() ? "" : "&after=" + after));
        ASSERT_EQ(reply.status, 200) << reply.body;
        for (const json::value& entry : reply.json.at("entries").as_array()) {
            got.emplace_back(entry.at("clearPass").as_int64(), std::string(entry.at("player").as_string()));
            // The rank counts on across pages: the first entry of the second page must have rank
            // 3, not 1.
            EXPECT_EQ(entry.at("rank").as_int64(), static_cast<long long>(got.size()));
        }
        if (reply.json.at("next").is_null()) {
            break;
        }
        after = std::string(reply.json.at("next").as_string());
    }
    EXPECT_EQ(got, want);

    // With n=1 the middle player comes with one neighbour on each side, three entries in all. The
    // top player below has nobody above, so two remain.
    const Reply around = Send(board.port, "GET", "/api/v1/boards/clear/around/" + want[1].second + "?n=1");
    ASSERT_EQ(around.status, 200) << around.body;
    EXPECT_EQ(around.json.at("entries").as_array().size(), 3u);
    const Reply top = Send(board.port, "GET", "/api/v1/boards/clear/around/" + want[0].second + "?n=1");
    EXPECT_EQ(top.json.at("entries").as_array().size(), 2u) << top.body;
}

TEST_P(Board, FiftyConcurrentCopiesGiveOneEntry) {
    LocalBoard board(database->url, Config());
    const std::string token = Register(board.port, "copier");
    const std::string text = HeadedClear(21);
    std::atomic<int> created{0};
    std::atomic<int> duplicates{0};
    std::atomic<int> other{0};
    std::vector<std::thread> threads;
    threads.reserve(50);
    for (int i = 0; i < 50; ++i) {
        threads.emplace_back([&] {
            // The verifications run side by side, so several copies may be in progress before any
            // is stored. Whatever the order, one must get 201 and the other 49 must get 409; any
            // other status is counted apart, and there must be none. The 30 s limit leaves room
            // for waiting in the queue.
            const int status = Send(board.port, "POST", "/api/v1/runs", text, token, {}, 30000).status;
            (status == 201 ? created : status == 409 ? duplicates : other).fetch_add(1);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(created.load(), 1);
    EXPECT_EQ(duplicates.load(), 49);
    EXPECT_EQ(other.load(), 0);
    const Reply page = Send(board.port, "GET", "/api/v1/boards/clear");
    EXPECT_EQ(page.json.at("entries").as_array().size(), 1u) << page.body;
}

TEST_P(Board, AFullQueueAnswers503WithRetryAfter) {
    BoardConfig config = Config();
    // One verifier and one waiting place against twelve senders. How many are turned away depends
    // on timing, so the test asks only for at least one 503 and a Retry-After on each of them.
    config.verifierThreads = 1;
    config.queueLimit = 1;
    LocalBoard board(database->url, config);
    const std::string token = Register(board.port, "many");
    const std::string text = HeadedClear(31);
    std::atomic<int> busy{0};
    std::atomic<int> retryAfter{0};
    std::vector<std::thread> threads;
    threads.reserve(12);
    for (int i = 0; i < 12; ++i) {
        threads.emplace_back([&] {
            const Reply reply = Send(board.port, "POST", "/api/v1/runs", text, token, {}, 30000);
            if (reply.status == 503) {
                busy.fetch_add(1);
                retryAfter.fetch_add(reply.headers.count("retry-after") ? 1 : 0);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GT(busy.load(), 0);
    EXPECT_EQ(retryAfter.load(), busy.load());
}

TEST_P(Board, ASlowClientIsCutOffWhileAnotherIsServed) {
    ServerOptions options;
    // The bytes below come every 50 ms, far more often than this limit. A timeout that started
    // again with each byte would never fire, so the test passes only if the limit covers the whole
    // request head.
    options.readTimeoutMs = 400;
    LocalBoard board(database->url, Config(), options);
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::socket slow(io);
    slow.connect({asio::ip::make_address("127.0.0.1"), board.port});
    const auto start = std::chrono::steady_clock::now();
    const std::string request = "GET /api/v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    bool cut = false;
    // One byte each 50 ms, never ending the headers, for at most 5 s.
    for (int i = 0; i < 100 && !cut; ++i) {
        boost::system::error_code ec;
        // The prepared text is 54 bytes long and would take about 2.7 s to send; after it, the
        // last header's value just goes on growing with 'a'.
        const char byte = i < static_cast<int>(request.size()) ? request[static_cast<size_t>(i)] : 'a';
        asio::write(slow, asio::buffer(&byte, 1), ec);
        // About 250 ms in, before the 400 ms limit, so the slow connection is still open while the
        // other client gets its answer.
        if (i == 5) {
            EXPECT_EQ(Send(board.port, "GET", "/api/v1/health").status, 200);
        }
        if (ec) {
            cut = true;
            break;
        }
        // Looks for the server's close without waiting for it: when nothing has arrived, the read
        // fails at once with "would block", which does not count as cut. The socket goes back to
        // blocking for the next write.
        slow.non_blocking(true);
        char buffer[64];
        const size_t got = slow.read_some(asio::buffer(buffer), ec);
        slow.non_blocking(false);
        if (ec == asio::error::eof || ec == asio::error::connection_reset || (!ec && got == 0)) {
            cut = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(cut);
    // Well above the 400 ms limit to allow for a slow machine, and well below the 5 s the loop
    // would take if nobody closed the connection.
    EXPECT_LT(seconds, 2.0);
}

TEST_P(Board, AFloodGets429sWhileAnotherClientIsServed) {
    BoardConfig config = Config();
    config.perAddress = {5, 10};
    config.perToken = {2, 4};
    // All requests here come from loopback. With this on, the address in X-Forwarded-For tells the
    // clients apart, so the flood and the calm client have separate buckets.
    config.behindProxy = true;
    LocalBoard board(database->url, config);
    const Headers flood = {{"X-Forwarded-For", "192.0.2.1"}};
    const Headers calm = {{"X-Forwarded-For", "192.0.2.2"}};
    int limited = 0;
    int withRetry = 0;
    for (int i = 0; i < 40; ++i) {
        const Reply reply = Send(board.port, "GET", "/api/v1/boards/clear", "", "", flood);
        if (reply.status == 429) {
            ++limited;
            withRetry += reply.headers.count("retry-after") ? 1 : 0;
            EXPECT_EQ(Text(reply.json, "status"), "too-many-requests");
        }
        // Four requests spread over the flood, few enough to stay within the calm client's own
        // limit, so a 429 here would mean that the two share a bucket.
        if (i % 10 == 0) {
            EXPECT_EQ(Send(board.port, "GET", "/api/v1/boards/clear", "", "", calm).status, 200);
        }
    }
    // At most 15 of the 40 may get through. The exact number depends on how much the bucket
    // refills while the loop runs.
    EXPECT_GE(limited, 25);
    EXPECT_EQ(withRetry, limited);

    // The per-token bucket: one player's flood of tickets, another player served.
    const std::string flooder = Register(board.port, "flooder");
    const std::string other = Register(board.port, "other");
    int tokenLimited = 0;
    for (int i = 0; i < 10; ++i) {
        // Sent from an address not used above, so the bucket emptied by the flood plays no part
        // and the token's smaller limit is the one to act.
        tokenLimited +=
            Send(board.port, "POST", "/api/v1/tickets", "", flooder, {{"X-Forwarded-For", "192.0.2.3"}})
                        .status == 429
                ? 1
                : 0;
    }
    EXPECT_GE(tokenLimited, 5);
    EXPECT_EQ(
        Send(board.port, "POST", "/api/v1/tickets", "", other, {{"X-Forwarded-For", "192.0.2.4"}}).status,
        201);
}

// Runs each test above once per engine and uses the engine's name as the suffix of the test name.
// Names made this way may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, Board, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& engine) { return engine.param; });

}  // namespace
