#pragma once

// The board's JSON API as a request handler: one request in, one response out, with
// no sockets (the server in board_server.h carries them, the fuzz target feeds bytes).
// A submitted run is played on the verifier's threads; the answer comes from there.

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "board/board_limits.h"
#include "board/board_metrics.h"
#include "board/board_store.h"
#include "board/verifier_pool.h"

constexpr size_t kBoardBodyLimit = 256 * 1024;
constexpr long long kBoardPageLimit = 100;
constexpr long long kBoardAroundLimit = 50;

struct BoardRequest {
    std::string method;
    std::string target;
    std::string authorization;
    std::string origin;
    std::string body;
    std::string client;        // the peer's address, for the rate limit
    std::string forwardedFor;  // X-Forwarded-For, taken as the client's only behind a proxy
};

struct BoardResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string route = "other";  // for the metrics
};

struct BoardConfig {
    int verifierThreads = 1;
    int queueLimit = 16;
    RateLimit perAddress{50, 100};
    RateLimit perToken{10, 20};
    std::vector<std::string> allowedOrigins;
    std::string siteDir;  // "" : no static files
    // Behind a proxy on this machine (TLS in front): a request from a loopback peer is
    // limited by the last address of its X-Forwarded-For.
    bool behindProxy = false;
    // How long a board page read is answered from memory. This board's own new entries
    // show at once; another board process's (PostgreSQL) within this time.
    int pageCacheMs = 1000;
};

// The board pages answered lately, dropped when this board keeps a run.
struct PageCache {
    struct Page {
        std::string body;
        long long generation = 0;
        std::chrono::steady_clock::time_point made;
    };
    std::mutex lock;
    std::map<std::string, Page> pages;
    std::atomic<long long> generation{0};
};

struct BoardApp {
    BoardApp(BoardConfig given, std::unique_ptr<SqlEngine> engine);
    BoardConfig config;
    BoardStore store;
    RateLimiter addressLimits;
    RateLimiter tokenLimits;
    BoardMetrics metrics;
    VerifierPool pool;
    PageCache pageCache;
    std::function<int()> connections = [] { return 0; };
};

// Answers the request through `done`, at once or later from a verifier thread.
void HandleBoardRequest(BoardApp& app, const BoardRequest& request,
                        const std::function<void(BoardResponse)>& done);

// The JSON error answer {"error": MESSAGE, "status": WORD}.
BoardResponse ErrorResponse(int status, const std::string& message);

// The board's clock: now, UTC, as YYYY-MM-DDTHH:MM:SSZ.
std::string UtcNow();
