#pragma once

// The board's HTTP server on Boost.Beast: bounded headers and bodies, a read timeout for
// every request and an idle timeout between requests (a slow client cannot hold a
// connection), a cap on connections, and a drain that finishes the requests under way.

#include <memory>
#include <string>

#include "board/board_api.h"

struct ServerOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    int ioThreads = 2;
    int maxConnections = 512;
    int readTimeoutMs = 10000;  // a request's headers and body, from its first byte
    int idleTimeoutMs = 30000;  // a kept-alive connection waiting for its next request
    bool log = true;            // one line per request on standard error
};

struct BoardServerState;

class BoardServer {
public:
    BoardServer(BoardApp& app, ServerOptions options);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // Binds and listens; false with the reason in `error`.
    bool Listen(std::string& error);
    unsigned short Port() const;
    // Serves until Drain (or SIGTERM/SIGINT with `signals`), then finishes the requests
    // under way, at most drainSeconds, and returns.
    void Run(bool signals, int drainSeconds = 20);
    // Stops accepting and lets Run finish the requests under way (thread-safe).
    void Drain();

private:
    std::unique_ptr<BoardServerState> state;
};

// Parses one request from `bytes` as the server would and answers it (the fuzz target):
// the response's status line, headers and body.
std::string AnswerRequestBytes(BoardApp& app, const std::string& bytes);
