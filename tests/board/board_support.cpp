/*
 * Starts boards for the tests, talks to them over loopback HTTP and makes the replays they are
 * sent. A test usually creates a TestDatabase, passes its url to a LocalBoard or a BoardProcess,
 * and uses the resulting port with Register and Send. Boards should end before their database
 * object, whose destructor removes the files or schema under them. Recorded runs sit in one locked
 * cache for the whole process, since several tests and helpers ask for the same seeds.
 */
#include "board_support.h"

#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "replay/replay_text.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;

// Each call has its own io_context and connection, so threads can call it at once without sharing
// anything. An exception anywhere in the exchange is turned into status 0, so callers need only
// check the status.
Reply Send(unsigned short port, const std::string& method, const std::string& target, const std::string& body,
           const std::string& token, const Headers& headers, int timeoutMs) {
    Reply reply;
    try {
        asio::io_context io;
        beast::tcp_stream stream(io);
        stream.expires_after(std::chrono::milliseconds(timeoutMs));
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        http::request<http::string_body> request{http::string_to_verb(method), target, 11};
        request.set(http::field::host, "127.0.0.1");
        if (!token.empty()) {
            request.set(http::field::authorization, "Bearer " + token);
        }
        for (const auto& [name, value] : headers) {
            request.set(name, value);
        }
        request.body() = body;
        // Sets Content-Length from the body, so it has to follow the assignment of the body.
        request.prepare_payload();
        http::write(stream, request);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // Allows bodies up to 64 MiB; a larger one makes the read throw and so ends as status 0.
        parser.body_limit(64u << 20);
        http::read(stream, buffer, parser);
        const auto& response = parser.get();
        reply.status = static_cast<int>(response.result_int());
        reply.body = response.body();
        for (const auto& field : response) {
            std::string name(field.name_string());
            for (char& c : name) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values. If a header is repeated, the last value stays in the map.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            reply.headers[name] = std::string(field.value());
        }
        boost::json::error_code ec;
        // The error_code form leaves `json` null for a body that isn't JSON; a throw here would
        // wipe out a valid status.
        boost::json::value parsed = boost::json::parse(reply.body, ec);
        if (!ec) {
            reply.json = std::move(parsed);
        }
        // The response is already complete, so an error in closing, for example because the board
        // closed first, doesn't matter.
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    } catch (const std::exception&) {
        reply.status = 0;
    }
    return reply;
}

namespace {

// Shared by folder and schema names. Together with the process id it keeps names apart both within
// one test program and between programs running side by side.
std::atomic<int> counter{0};

std::string NewFolder() {
    const fs::path folder = fs::temp_directory_path() / ("porukaton-board-test-" + std::to_string(getpid()) +
                                                         "-" + std::to_string(counter.fetch_add(1)));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

// Several statements in one PQexec run as a single transaction, and the result is that of the last
// one. A statement that returns rows would count as failure, since only PGRES_COMMAND_OK passes.
bool PgRun(const std::string& url, const std::string& sql, std::string& error) {
    PGconn* connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish, which is
        // required even when connecting failed.
        error = PQerrorMessage(connection);
        PQfinish(connection);
        return false;
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!ok) {
        error = PQresultErrorMessage(result);
    }
    PQclear(result);
    PQfinish(connection);
    return ok;
}

}  // namespace

// The folder is made for either engine because the tests keep their board logs there too. On
// failure `url` stays empty and `why` gives the reason.
TestDatabase::TestDatabase(const std::string& engine) : folder(NewFolder()) {
    if (engine == "sqlite") {
        url = "sqlite:" + folder + "/board.sqlite";
        return;
    }
    const char* pg = std::getenv("PORUKATON_BOARD_PG_URL");
    if (!pg || !*pg) {
        why = "no PostgreSQL: set PORUKATON_BOARD_PG_URL (scripts/pg-temp.sh start DIR prints one)";
        return;
    }
    schema = "board_test_" + std::to_string(getpid()) + "_" + std::to_string(counter.fetch_add(1));
    std::string error;
    // Drops a schema left under the same name by an earlier process with this id. The warning
    // level silences the notice PostgreSQL gives when there is nothing to drop.
    if (!PgRun(pg,
               "SET client_min_messages TO warning; DROP SCHEMA IF EXISTS " + schema +
                   " CASCADE; CREATE SCHEMA " + schema,
               error)) {
        why = "PostgreSQL at PORUKATON_BOARD_PG_URL: " + error;
        // An empty name tells the destructor that there is no schema to drop.
        schema.clear();
        return;
    }
    const std::string base = pg;
    // Makes every connection opened with this url work in the test's schema. "%3D" is an encoded
    // "=": a base without "?" gains "?options=-csearch_path%3Dboard_test_77_1", and one that has
    // parameters gains it after "&".
    url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

// Errors are dropped here, and remove_all is given an error_code, so a failed cleanup doesn't
// throw from the destructor.
TestDatabase::~TestDatabase() {
    const char* pg = std::getenv("PORUKATON_BOARD_PG_URL");
    if (!schema.empty() && pg) {
        std::string error;
        PgRun(pg, "SET client_min_messages TO warning; DROP SCHEMA IF EXISTS " + schema + " CASCADE", error);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The store is migrated before the server listens, and the port is read after Listen, since port 0
// asks for any free one. The thread starts last: a throwing constructor doesn't run the
// destructor, so no joinable thread may exist before the final throw.
LocalBoard::LocalBoard(const std::string& url, BoardConfig config, ServerOptions options) {
    std::string error;
    std::unique_ptr<SqlEngine> engine = OpenSqlEngine(url, error);
    if (!engine) {
        throw std::runtime_error(error);
    }
    app = std::make_unique<BoardApp>(std::move(config), std::move(engine));
    if (!MigrateBoardStore(app->store, error)) {
        throw std::runtime_error(error);
    }
    // These three replace whatever the caller set in `options`.
    options.address = "127.0.0.1";
    options.port = 0;
    options.log = false;
    server = std::make_unique<BoardServer>(*app, options);
    if (!server->Listen(error)) {
        throw std::runtime_error(error);
    }
    port = server->Port();
    thread = std::thread([this] { server->Run(false, 5); });
}

// The order matters: Drain comes before the join, which waits for Run to return, and the pool is
// stopped only when nothing is being served any more.
LocalBoard::~LocalBoard() {
    server->Drain();
    thread.join();
    app->pool.Stop();
}

// Returns once the port is known, the child has ended or 15 seconds have passed. Callers tell
// success by a port other than 0.
BoardProcess::BoardProcess(const std::vector<std::string>& args, const std::string& logPath) : log(logPath) {
    std::vector<std::string> all = {PORUKATON_BOARD_PATH, "--listen", "127.0.0.1:0"};
    all.insert(all.end(), args.begin(), args.end());
    // Holds pointers into the strings of `all`, so that vector must not change until the spawn is
    // done. The list has to end with a null pointer.
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating the log matters: the loop below would otherwise take the port from an earlier
    // start's line.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (pid > 0 && port == 0 && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log);
        std::string line;
        while (std::getline(in, line)) {
            const std::string mark = "listening on 127.0.0.1:";
            const size_t at = line.find(mark);
            if (at != std::string::npos) {
                port = static_cast<unsigned short>(std::atoi(line.c_str() + at + mark.size()));
            }
        }
        if (port == 0) {
            int status = 0;
            // With WNOHANG, waitpid gives 0 while the child runs. Once it has been reaped, `pid`
            // becomes -1, so a later Kill can't hit another process that got the same number.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

// Waiting after the SIGKILL reaps the child, so it doesn't stay behind as a zombie.
BoardProcess::~BoardProcess() {
    if (pid > 0) {
        Kill(SIGKILL);
        Wait(5000);
    }
}

void BoardProcess::Kill(int signal) {
    if (pid > 0) {
        kill(pid, signal);
    }
}

// Returns the raw wait status, to be read with WIFEXITED and the like. It can be had only once, as
// `pid` is then -1 and later calls give -1 at once. After a timeout `pid` is kept, so waiting
// again is possible.
int BoardProcess::Wait(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (pid > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

namespace {

struct Recorded {
    Replay replay;
    VerifyVerdict verdict;
};

// The lock is held during recording, so two threads asking for one seed don't both record it,
// though other seeds wait too. The returned reference stays valid after unlocking because map
// nodes don't move and no entry is erased.
const Recorded& RecordedClear(uint64_t seed) {
    static std::mutex lock;
    static std::map<uint64_t, Recorded> cache;
    std::lock_guard<std::mutex> hold(lock);
    auto found = cache.find(seed);
    if (found == cache.end()) {
        Recorded recorded;
        recorded.replay = RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
        // The run is verified from its written text, and the verdict supplies the games and clear
        // pass used below.
        recorded.verdict = VerifyReplayText(WriteReplay(recorded.replay), "recorded", "");
        found = cache.emplace(seed, std::move(recorded)).first;
    }
    return found->second;
}

}  // namespace

// Works on a copy, so the cached replay keeps its own header. The date is fixed, so that equal
// arguments give equal header values.
std::string HeadedClear(uint64_t seed, int speed) {
    Replay replay = RecordedClear(seed).replay;
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.rules = kRulesVersion;
    replay.header.date = "2026-12-19T12:00:00Z";
    replay.header.speed = speed;
    replay.header.games = RecordedClear(seed).verdict.games;
    return WriteReplay(replay);
}

long long ClearPassOf(uint64_t seed) {
    return RecordedClear(seed).verdict.clearPass;
}

// Searches from the back, so an earlier "end " is left alone: "a\nend 12\n" becomes "a\n". Text
// without the mark comes back whole.
std::string Unsealed(const std::string& text) {
    const size_t end = text.rfind("end ");
    return text.substr(0, end);
}

// Computes 32-bit FNV-1a, wrapping modulo 2^32, over each line and its newline. Every line, the
// last included, must end in a newline. An empty body keeps the starting value and gives "end
// 811c9dc5".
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
    // Pads to eight hex digits, so 0x1a2b is written as 00001a2b; with "end " and the newline that
    // makes 13 characters, well within the buffer.
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(hash));
    return body + end;
}

// Serializing through JSON escapes quotes in the name. A failure gives "", which Send takes as no
// token, so later requests would go out without an Authorization header.
std::string Register(unsigned short port, const std::string& name) {
    boost::json::object body;
    body["name"] = name;
    const Reply reply = Send(port, "POST", "/api/v1/players", boost::json::serialize(body));
    if (reply.status != 201 || !reply.json.is_object()) {
        return "";
    }
    return std::string(reply.json.at("token").as_string());
}
