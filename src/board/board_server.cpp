/*
 * Accepts connections, reads one HTTP request at a time from each, hands it to HandleBoardRequest
 * and writes the answer back. BoardServer is a thin shell over BoardServerState, which holds the
 * io_context, the acceptor and the counters that the Sessions share. Each Session runs on its own
 * strand and goes round Read, OnRead, Reply and back to Read until an error, an answer without
 * keep-alive or the drain closes it. Listen must succeed before Run, which starts the accept loop
 * and the io threads; Drain sets the flag that Run waits for. AnswerRequestBytes uses the same
 * conversions without a socket.
 */
#include "board/board_server.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kHeaderLimit = 16 * 1024;

// HEAD gets the headers a GET would have but no body, so Content-Length is set by hand after
// prepare_payload, which would have left it at the empty body's 0. A 1200-byte answer to HEAD thus
// still says 1200.
http::response<http::string_body> ToHttp(const BoardResponse& answer, unsigned version, bool keepAlive,
                                         bool head) {
    http::response<http::string_body> response{static_cast<http::status>(answer.status), version};
    response.set(http::field::server, "porukaton-board");
    if (!answer.contentType.empty()) {
        response.set(http::field::content_type, answer.contentType);
    }
    response.set("X-Content-Type-Options", "nosniff");
    for (const auto& [name, value] : answer.headers) {
        response.insert(name, value);
    }
    response.body() = head ? std::string() : answer.body;
    response.keep_alive(keepAlive);
    response.prepare_payload();
    if (head) {
        response.content_length(answer.body.size());
    }
    return response;
}

BoardRequest FromHttp(const http::request<http::string_body>& request, const std::string& client) {
    BoardRequest out;
    out.method = std::string(request.method_string());
    out.target = std::string(request.target());
    out.authorization = std::string(request[http::field::authorization]);
    out.origin = std::string(request[http::field::origin]);
    out.forwardedFor = std::string(request["X-Forwarded-For"]);
    out.body = request.body();
    out.client = client;
    return out;
}

}  // namespace

struct BoardServerState {
    // Members are built in the order they are declared: options must stay above io, which takes
    // its thread count from it, and io above acceptor.
    BoardServerState(BoardApp& served, ServerOptions given)
        : app(served), options(std::move(given)), io(options.ioThreads), acceptor(io) {}

    BoardApp& app;
    ServerOptions options;
    asio::io_context io;
    tcp::acceptor acceptor;
    std::atomic<int> connections{0};
    std::atomic<bool> draining{false};
    std::mutex logLock;
    std::mutex sessionsLock;
    std::set<struct Session*> sessions;

    void Log(const std::string& line) {
        if (!options.log) {
            return;
        }
        std::lock_guard<std::mutex> hold(logLock);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    void Accept();
    void CloseIdle();
};

// One connection. Each pending handler holds a shared_ptr to it, so the Session lives as long as
// something is under way and ends when the last handler lets go without starting another.
struct Session : std::enable_shared_from_this<Session> {
    Session(BoardServerState& owner, tcp::socket socket) : server(owner), stream(std::move(socket)) {
        beast::error_code ec;
        const tcp::endpoint peer = stream.socket().remote_endpoint(ec);
        client = ec ? "unknown" : peer.address().to_string();
    }
    ~Session() {
        std::lock_guard<std::mutex> hold(server.sessionsLock);
        server.sessions.erase(this);
        server.connections.fetch_sub(1);
    }

    // Kept apart from the constructor because shared_from_this works only once make_shared has
    // built the object. The dispatch brings the first Read onto the strand.
    void Start() {
        {
            std::lock_guard<std::mutex> hold(server.sessionsLock);
            server.sessions.insert(this);
        }
        asio::dispatch(stream.get_executor(), [self = shared_from_this()] { self->Read(true); });
    }

    void Read(bool first) {
        if (server.draining) {
            Close();
            return;
        }
        // Stays true until the request is fully read, so a drain may also cut off one that is only
        // partly in.
        idle = true;
        buffer.consume(buffer.size());
        parser.emplace();
        parser->header_limit(kHeaderLimit);
        parser->body_limit(kBoardBodyLimit);
        // The whole request, from the wait for its first byte to its last, within one
        // timeout: a slow client is cut off however it trickles its bytes.
        stream.expires_after(
            std::chrono::milliseconds(first ? server.options.readTimeoutMs : server.options.idleTimeoutMs));
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        idle = false;
        if (ec == http::error::body_limit) {
            // The rest of the body may still be unread on the socket, so the connection is not
            // used again. 11 is HTTP/1.1, and '?' tells Reply that there is no parsed request.
            Reply(ErrorResponse(413, "a replay is at most 256 KiB"), false, 11, "?", "?");
            return;
        }
        if (ec == http::error::header_limit) {
            Reply(ErrorResponse(431, "the request's headers are too large"), false, 11, "?", "?");
            return;
        }
        if (ec) {
            // A request that is not HTTP gets its answer; a closed or timed-out one none.
            const bool parsed = ec.category() == beast::error_code(http::error::bad_target).category();
            // Parse errors share one category; socket errors and timeouts have others.
            // end_of_stream and partial_message are in it too, but mean that the client's side
            // ended before or within a request.
            if (parsed && ec != http::error::end_of_stream && ec != http::error::partial_message) {
                Reply(ErrorResponse(400, "not an HTTP request the board reads"), false, 11, "?", "?");
                return;
            }
            Close();
            return;
        }
        // No timeout runs while the answer is being made, which may take as long as a
        // verification; Reply sets a new one for the write.
        stream.expires_never();
        const http::request<http::string_body>& request = parser->get();
        started = std::chrono::steady_clock::now();
        const bool keepAlive = request.keep_alive() && !server.draining;
        const unsigned version = request.version();
        const bool head = request.method() == http::verb::head;
        std::string method(request.method_string());
        std::string target(request.target());
        HandleBoardRequest(
            server.app, FromHttp(request, client),
            [self = shared_from_this(), keepAlive, version, head, method, target](BoardResponse answer) {
                // The callback may run on another thread. Posting to the strand keeps the stream
                // and started to one handler at a time, and self keeps the Session alive until
                // then.
                asio::post(self->stream.get_executor(), [self, answer = std::move(answer), keepAlive, version,
                                                         head, method, target]() mutable {
                    self->Reply(answer, keepAlive, version, method, target, head);
                });
            });
    }

    void Reply(const BoardResponse& answer, bool keepAlive, unsigned version, const std::string& method,
               const std::string& target, bool head = false) {
        if (method == "?") {
            started = std::chrono::steady_clock::now();
        }
        // async_write only refers to the message, so its handler holds the pointer until the write
        // is over.
        auto response =
            std::make_shared<http::response<http::string_body>>(ToHttp(answer, version, keepAlive, head));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        char line[160];
        // The target never holds a token (tokens travel in the Authorization header).
        std::snprintf(line, sizeof line, " %d %zuB %.1fms\n", answer.status, answer.body.size(), ms);
        // Keeps one request to one log line of bounded size: a 250-byte target is logged as its
        // first 200 bytes and '...', with control bytes as '?'.
        std::string logged = target.size() > 200 ? target.substr(0, 200) + "..." : target;
        for (char& c : logged) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                c = '?';
            }
        }
        server.Log("porukaton-board: " + client + " " + method + " " + logged + line);
        stream.expires_after(std::chrono::milliseconds(server.options.readTimeoutMs));
        http::async_write(stream, *response,
                          [self = shared_from_this(), response, keepAlive](beast::error_code ec, size_t) {
                              if (ec || !keepAlive) {
                                  self->Close();
                                  return;
                              }
                              self->Read(false);
                          });
    }

    void Close() {
        beast::error_code ec;
        stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream.socket().close(ec);
    }

    BoardServerState& server;
    beast::tcp_stream stream;
    beast::flat_buffer buffer{8192};
    std::optional<http::request_parser<http::string_body>> parser;
    std::string client;
    std::atomic<bool> idle{true};
    std::chrono::steady_clock::time_point started;
};

// Keeps one accept pending at a time: each handler starts the next as its last step, so two of
// them do not race between testing the connection count and raising it.
void BoardServerState::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec != asio::error::operation_aborted && acceptor.is_open()) {
                Accept();
            }
            return;
        }
        if (connections.load() >= options.maxConnections || draining) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            connections.fetch_add(1);
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);  // answers go out at once, not after an ACK
            std::make_shared<Session>(*this, std::move(socket))->Start();
        }
        Accept();
    });
}

void BoardServerState::CloseIdle() {
    std::lock_guard<std::mutex> hold(sessionsLock);
    for (Session* session : sessions) {
        if (session->idle) {
            // On the session's own strand; it may be gone by then, so hold it if it is not.
            std::weak_ptr<Session> weak = session->weak_from_this();
            if (auto held = weak.lock()) {
                asio::post(held->stream.get_executor(), [held] {
                    // Asked again on the strand, because a request may have come in since the
                    // first look. The cancel ends the pending read with an error, and OnRead then
                    // closes the connection.
                    if (held->idle) {
                        held->stream.cancel();
                    }
                });
            }
        }
    }
}

BoardServer::BoardServer(BoardApp& app, ServerOptions options)
    : state(std::make_unique<BoardServerState>(app, std::move(options))) {
    // app keeps a raw pointer to state from here on, so the destructor must replace the function,
    // and app has to outlive the server.
    state->app.connections = [s = state.get()] { return s->connections.load(); };
}

BoardServer::~BoardServer() {
    state->app.connections = [] { return 0; };
}

bool BoardServer::Listen(std::string& error) {
    beast::error_code ec;
    const asio::ip::address address = asio::ip::make_address(state->options.address, ec);
    if (ec) {
        error = "'" + state->options.address + "' is not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, state->options.port);
    state->acceptor.open(endpoint.protocol(), ec);
    // ec holds the first failure and skips the steps after it. reuse_address lets a restarted
    // server bind while old connections linger in TIME_WAIT.
    if (!ec)
        state->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        state->acceptor.bind(endpoint, ec);
    if (!ec)
        state->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + state->options.address + ":" + std::to_string(state->options.port) +
                ": " + ec.message();
        return false;
    }
    return true;
}

unsigned short BoardServer::Port() const {
    beast::error_code ec;
    return state->acceptor.local_endpoint(ec).port();
}

void BoardServer::Drain() {
    // Posted, so it takes effect once Run's threads are serving; the exchange makes a second call,
    // such as a signal after Drain, do nothing.
    asio::post(state->io, [s = state.get()] {
        if (s->draining.exchange(true)) {
            return;
        }
        beast::error_code ec;
        s->acceptor.close(ec);
        s->CloseIdle();
    });
}

void BoardServer::Run(bool signals, int drainSeconds) {
    BoardServerState& s = *state;
    // Keeps io.run from returning in the threads if the io_context runs out of handlers while the
    // drain still waits for the pool.
    auto work = asio::make_work_guard(s.io);
    asio::signal_set stops(s.io);
    if (signals) {
        stops.add(SIGTERM);
        stops.add(SIGINT);
        stops.async_wait([this](beast::error_code ec, int) {
            if (!ec) {
                Drain();
            }
        });
    }
    s.Accept();
    std::vector<std::thread> threads;
    for (int i = 0; i < s.options.ioThreads; ++i) {
        threads.emplace_back([&s] { s.io.run(); });
    }
    // Waits for the drain, then for the requests under way (a run being verified included).
    while (!s.draining) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(drainSeconds);
    // CloseIdle is repeated because a session may turn idle just after a pass. With the default,
    // whatever is left after 20 s is abandoned by io.stop.
    while ((s.connections.load() > 0 || s.app.pool.Busy() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        s.CloseIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    beast::error_code ec;
    stops.cancel(ec);
    work.reset();
    s.io.stop();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

std::string AnswerRequestBytes(BoardApp& app, const std::string& bytes) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(kBoardBodyLimit);
    // eager makes the single put go on from the headers into the body instead of stopping between
    // them.
    parser.eager(true);
    beast::error_code ec;
    parser.put(asio::buffer(bytes), ec);
    if (!ec && !parser.is_done()) {
        parser.put_eof(ec);
    }
    BoardResponse answer;
    if (ec == http::error::body_limit) {
        answer = ErrorResponse(413, "a replay is at most 256 KiB");
    } else if (ec || !parser.is_done()) {
        answer = ErrorResponse(400, "not an HTTP request the board reads");
    } else {
        std::mutex lock;
        std::condition_variable done;
        bool answered = false;
        HandleBoardRequest(app, FromHttp(parser.get(), "127.0.0.1"), [&](BoardResponse response) {
            std::lock_guard<std::mutex> hold(lock);
            answer = std::move(response);
            answered = true;
            // Notified under the lock: the waiter cannot return and destroy done, a local of its
            // own, before this call is over.
            done.notify_one();
        });
        // Taken only after the call returns, as the callback may run inside it on this same thread
        // and takes the same lock.
        std::unique_lock<std::mutex> hold(lock);
        done.wait(hold, [&] { return answered; });
    }
    std::ostringstream out;
    out << ToHttp(answer, 11, false, false);
    return out.str();
}
