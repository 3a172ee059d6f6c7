#pragma once

// What the board's tests share: a small HTTP client over loopback, the databases of
// both engines made fresh for each test, a board served in the test's own process or
// as the real porukaton-board program, and cleared runs recorded at test time.

#include <sys/types.h>
#include <boost/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "board/board_api.h"
#include "board/board_server.h"

struct Reply {
    int status = 0;  // 0: no answer (connection closed or timed out)
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    boost::json::value json;                     // null unless the body is JSON
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request on a fresh connection to 127.0.0.1:port, at most `timeoutMs` in all.
Reply Send(unsigned short port, const std::string& method, const std::string& target,
           const std::string& body = "", const std::string& token = "", const Headers& headers = {},
           int timeoutMs = 10000);

// A fresh database of the engine ("sqlite" or "postgresql"): a file in a folder of its
// own, or a schema of its own in PORUKATON_BOARD_PG_URL's database. `url` is "" when
// the engine is not at hand (`why` says so).
struct TestDatabase {
    explicit TestDatabase(const std::string& engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    std::string url;
    std::string why;
    std::string folder;  // a folder of the test's own (for either engine)
private:
    std::string schema;
};

// A board served in this process on a free port.
struct LocalBoard {
    LocalBoard(const std::string& url, BoardConfig config, ServerOptions options = {});
    ~LocalBoard();
    LocalBoard(const LocalBoard&) = delete;
    LocalBoard& operator=(const LocalBoard&) = delete;
    std::unique_ptr<BoardApp> app;
    std::unique_ptr<BoardServer> server;
    unsigned short port = 0;
    std::thread thread;
};

// The real porukaton-board started with `args` (and --listen 127.0.0.1:0), its standard
// error in `log`; Port() is known once it says it listens.
struct BoardProcess {
    BoardProcess(const std::vector<std::string>& args, const std::string& log);
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;
    void Kill(int signal);
    // Waits for the process to end (at most `ms`); its exit status, or -1.
    int Wait(int ms);
    pid_t pid = -1;
    unsigned short port = 0;
    std::string log;
};

// A replay of the clear autoplayer from `seed`, with a version-2 header claiming the
// games it plays to, at `speed` percent. Cached by seed.
std::string HeadedClear(uint64_t seed, int speed = 100);
// The same run's clear pass as the verifier plays it.
long long ClearPassOf(uint64_t seed);

// The text with its end line recomputed (after an edit).
std::string Resealed(const std::string& textWithoutEnd);
// The text without its end line.
std::string Unsealed(const std::string& text);

// A player registered on the board: its token.
std::string Register(unsigned short port, const std::string& name);
