/*
 * Serves HTTP on a background thread from the moment a FakeHttpServer is constructed until Stop or
 * the destructor joins it. Serve accepts a connection, Answer has Read turn its bytes into a
 * FakeRequest, the handler makes a FakeAnswer of it, and the text goes back before the next
 * connection is taken. FakeBoardState knows nothing of sockets: its Handle has the shape of such a
 * handler and works on lists kept in memory. The handler runs on the server's thread, so whatever
 * it refers to must outlive the server, and a test touching the state meanwhile must hold its
 * mutex.
 */
#pragma once

// A small board server for the client's tests, on 127.0.0.1 only: it answers the board's
// API as the board's contract says (players, tickets, runs, tables, replays) from memory,
// and can be told to answer a number of runs with 503 and Retry-After, to hold a request
// without answering, or to stop and come back on the same port. One connection at a time,
// one request per connection (the answers say "Connection: close").

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

struct FakeRequest {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

// A status of 0 is a signal, not an HTTP status: the server then closes the connection without
// sending a byte. Content-Length and Connection are added by the server, so headers holds only
// what comes on top.
struct FakeAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

class FakeHttpServer {
public:
    using Handler = std::function<FakeAnswer(const FakeRequest&)>;

    // Port 0 lets the system choose a free port, which Port() then tells. If the port cannot be
    // bound no thread starts, and Port() stays 0.
    explicit FakeHttpServer(Handler handler, int port = 0) : handler_(std::move(handler)) { Listen(port); }
    ~FakeHttpServer() { Stop(); }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Requests() const { return requests_; }

    // The thread must be joined before the listener is closed, as Serve still polls it until it
    // sees stopping_. The join also waits for a handler that is running. A second call, such as
    // the destructor's after a test's own, finds no thread and no listener and does nothing.
    void Stop() {
        stopping_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (listener_ >= 0) {
            close(listener_);
            listener_ = -1;
        }
    }

private:
    void Listen(int port) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        // Lets a new server bind the port of one just stopped, whose old connections may still
        // linger in the system and would otherwise make bind fail.
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0) {
            close(listener_);
            listener_ = -1;
            return;
        }
        socklen_t length = sizeof address;
        // With port 0 the number is known only after bind, so it is read back from the socket. The
        // thread starts after this, when the listener is ready.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    void Serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The wait is short so that stopping_ is looked at again within 50 ms when nobody
            // connects; a blocking accept would keep Stop waiting for a client.
            if (poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            Answer(connection);
            close(connection);
        }
    }

    // Reads until the head and a Content-Length body are in, for at most 5 seconds.
    bool Read(int connection, FakeRequest& request) {
        std::string data;
        size_t headEnd = std::string::npos;
        size_t length = 0;
        for (int rounds = 0; rounds < 100 && !stopping_; ++rounds) {
            // The 4 is the blank line's "\r\n\r\n" between head and body. Until the head is in,
            // headEnd is npos and the sum must not be used, hence the order of the tests.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
                break;
            }
            // A round is spent by a wait or by a read, so 100 rounds also bound the size: at most
            // 100 reads of 4096 bytes.
            pollfd waiting{connection, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            // 0 means the client closed its side before the request was whole; it is given up like
            // a failed read.
            if (got <= 0) {
                return false;
            }
            data.append(buffer, static_cast<size_t>(got));
            // The search runs over everything received, so an end mark split between two reads is
            // found too. Once headEnd is set the head is not parsed again.
            if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                size_t start = data.find("\r\n") + 2;
                const std::string line = data.substr(0, start - 2);
                const size_t space = line.find(' ');
                request.method = line.substr(0, space);
                // The target lies between the first and the last space. In "POST /api/v1/runs
                // HTTP/1.1" these are at 4 and 17, which gives the 12 characters from 5 on.
                request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
                // The last header's line end is the first half of the end mark, so start then
                // becomes headEnd + 2 and the loop ends.
                while (start < headEnd) {
                    const size_t end = data.find("\r\n", start);
                    const std::string header = data.substr(start, end - start);
                    const size_t colon = header.find(':');
                    std::string name = header.substr(0, colon);
                    for (char& c : name) {
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    }
                    // Spaces after the colon are dropped, which PlayerOf relies on when it
                    // compares the value's beginning. A repeated header keeps its last value.
                    request.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
                    start = end + 2;
                }
                length = request.headers.count("content-length")
                             ? std::stoul(request.headers["content-length"])
                             : 0;
            }
        }
        // The loop also ends when its rounds are used up or the server is stopping, so
        // completeness is tested once more.
        if (headEnd == std::string::npos || data.size() < headEnd + 4 + length) {
            return false;
        }
        request.body = data.substr(headEnd + 4, length);
        return true;
    }

    void Answer(int connection) {
        FakeRequest request;
        if (!Read(connection, request)) {
            return;
        }
        // Counted before the handler runs, so Requests() already includes a request that is being
        // held. One that never arrived whole is not counted.
        requests_ += 1;
        const FakeAnswer answer = handler_(request);
        if (answer.status == 0) {
            return;  // no answer at all: the connection closes
        }
        std::string text = "HTTP/1.1 " + std::to_string(answer.status) + " Fake\r\nConnection: close\r\n";
        for (const auto& [name, value] : answer.headers) {
            text += name + ": " + value + "\r\n";
        }
        text += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n\r\n" + answer.body;
        size_t sent = 0;
        // send may take only part of the text, so the rest is offered again from where it stopped.
        // MSG_NOSIGNAL turns a client that hung up into an error here; without it SIGPIPE would
        // end the whole test program.
        while (sent < text.size()) {
            const ssize_t wrote = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) {
                return;
            }
            sent += static_cast<size_t>(wrote);
        }
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    // Set by the thread that calls Stop and read by the server's thread, hence atomic, as is the
    // counter below that tests read while requests come in.
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// The board's API from memory, as its contract says. A run is its replay's text; a text
// holding "claim false" is refused with the verifier's words; a run's clear pass is the
// number after "clear " in it (else 3000).
struct FakeBoardState {
    struct Player {
        std::string name;
        std::string token;
    };
    struct Run {
        std::string id;
        std::string player;
        std::string text;
        int clearPass = 0;
    };
    // Guards all the fields below. Handle takes it; PlayerOf, Entry and Ranked do not, and must
    // not, since Handle calls them with it held and a std::mutex cannot be locked twice by one
    // thread.
    std::mutex mutex;
    std::vector<Player> players;
    std::vector<Run> runs;
    std::vector<std::string> tickets;
    int busyRuns = 0;  // the next runs answered 503 with Retry-After
    int retryAfter = 1;
    bool holdRequests = false;  // answers nothing until released
    // To be notified after holdRequests is cleared under the mutex; without that the held request
    // may sleep on to the end of its 10 seconds.
    std::condition_variable released;
    std::string hostileName;  // when set, the first table entry is named so
    // Counts posts to the runs page whatever their answer, including those refused for a bad token
    // or a full queue.
    int runPosts = 0;

    // Finds whose token the request carries; an empty name means nobody's, and the callers answer
    // that with 401. "Bearer " is 7 characters, so the token starts at 7.
    std::string PlayerOf(const FakeRequest& request) {
        const auto found = request.headers.find("authorization");
        if (found == request.headers.end() || found->second.rfind("Bearer ", 0) != 0) {
            return "";
        }
        for (const Player& player : players) {
            if (player.token == found->second.substr(7)) {
                return player.name;
            }
        }
        return "";
    }

    static FakeAnswer Json(int status, const nlohmann::json& body) {
        return {status, {{"Content-Type", "application/json"}}, body.dump()};
    }
    static FakeAnswer Error(int status, const std::string& text) {
        return Json(status, {{"error", text}, {"status", std::to_string(status)}});
    }

    // The rank is the caller's, counted from 1. Passes are turned into seconds at 60 to the
    // second, so 3000 gives 50. hostileName replaces only what is shown at rank 1; the stored run
    // keeps its player.
    nlohmann::json Entry(size_t index, int rank) const {
        const Run& run = runs[index];
        return {{"rank", rank},
                {"player", rank == 1 && !hostileName.empty() ? hostileName : run.player},
                {"clearPass", run.clearPass},
                {"seconds", run.clearPass / 60.0},
                {"date", "2026-12-19"},
                {"id", run.id}};
    }

    // Each player's best, fastest first, ties to the earlier.
    std::vector<size_t> Ranked() const {
        // A run stays only if no other by its player is faster, or as fast and earlier, which
        // leaves one per player. With A 3000, B 2900, A 2800, A 2800 the indexes 1 and 2 stay, and
        // sorting gives 2, 1.
        std::vector<size_t> order;
        for (size_t i = 0; i < runs.size(); ++i) {
            bool better = false;
            for (size_t j = 0; j < runs.size(); ++j) {
                if (j != i && runs[j].player == runs[i].player &&
                    (runs[j].clearPass < runs[i].clearPass ||
                     (runs[j].clearPass == runs[i].clearPass && j < i))) {
                    better = true;
                }
            }
            if (!better) {
                order.push_back(i);
            }
        }
        // The indexes go in by order of arrival, and only a stable sort keeps that order between
        // players with equal passes.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return runs[a].clearPass < runs[b].clearPass; });
        return order;
    }

    FakeAnswer Handle(const FakeRequest& request) {
        std::unique_lock<std::mutex> lock(mutex);
        // The mutex is let go while waiting, so a test can clear holdRequests. After 10 seconds
        // the request is answered even if still held, so a forgotten release does not hang the
        // server for good.
        released.wait_for(lock, std::chrono::seconds(10), [&] { return !holdRequests; });
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (request.method == "POST" && path == "/api/v1/players") {
            // With exceptions off, broken JSON comes back as a discarded value, which is no object
            // and so ends in the 400 below.
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
                return Error(400, "bad name");
            }
            const std::string name = body["name"];
            for (const Player& player : players) {
                if (player.name == name) {
                    return Error(409, "name taken");
                }
            }
            players.push_back(
                {name, "token" + std::to_string(players.size() + 1) + "-AbCdEfGhIjKlMnOpQrStUv"});
            return Json(201, {{"name", name}, {"token", players.back().token}});
        }
        if (request.method == "POST" && path == "/api/v1/tickets") {
            if (PlayerOf(request).empty()) {
                return Error(401, "no or bad token");
            }
            // Seeds count up from a number far beyond 2^53, so a client that passes one through a
            // double loses its last digits. As text it travels whole.
            tickets.push_back(std::to_string(9000000000000000000ull + tickets.size()));
            return Json(201, {{"seed", tickets.back()}});
        }
        if (request.method == "POST" && path == "/api/v1/runs") {
            runPosts += 1;
            const std::string player = PlayerOf(request);
            if (player.empty()) {
                return Error(401, "no or bad token");
            }
            // The token is checked first, so a bad one uses up no busy answer. The run is not
            // stored, so the same text sent again later is not taken for a duplicate.
            if (busyRuns > 0) {
                busyRuns -= 1;
                FakeAnswer busy = Error(503, "the verifier's queue is full");
                busy.headers.emplace_back("Retry-After", std::to_string(retryAfter));
                return busy;
            }
            // Compared with the runs of every player, not just the sender's; the answer names the
            // run that was there first.
            for (const Run& run : runs) {
                if (run.text == request.body) {
                    return Json(409, {{"status", "duplicate"}, {"id", run.id}});
                }
            }
            if (request.body.find("claim false") != std::string::npos) {
                return Json(422,
                            {{"status", "rejected"}, {"reason", "the claimed clear pass is not the run's"}});
            }
            const size_t at = request.body.find("clear ");
            // 6 is the length of "clear ", and the number ends at the first character that is no
            // digit: "clear 2875" gives 2875.
            const int clearPass = at == std::string::npos ? 3000 : std::stoi(request.body.substr(at + 6));
            runs.push_back({"r" + std::to_string(runs.size() + 1), player, request.body, clearPass});
            // Ranked after the new run is stored, so it can be found by the last index. If the
            // player already has a run as fast or faster, the new one is not in the order, and the
            // answer says rank 0 and best false.
            const std::vector<size_t> order = Ranked();
            int rank = 0;
            bool best = false;
            for (size_t k = 0; k < order.size(); ++k) {
                if (order[k] == runs.size() - 1) {
                    rank = static_cast<int>(k) + 1;
                    best = true;
                }
            }
            return Json(201, {{"id", runs.back().id},
                              {"status", "accepted"},
                              {"board", "clear"},
                              {"clearPass", clearPass},
                              {"rank", rank},
                              {"best", best}});
        }
        if (request.method == "GET" && path.rfind("/api/v1/boards/clear", 0) == 0) {
            const std::vector<size_t> order = Ranked();
            nlohmann::json entries = nlohmann::json::array();
            const size_t around = path.find("/around/");
            if (around != std::string::npos) {
                const std::string who = path.substr(around + 8);
                for (size_t k = 0; k < order.size(); ++k) {
                    if (runs[order[k]].player == who) {
                        // Up to three rows above the player and three below. For k = 5 these are 2
                        // to 8; for k = 1 they are 0 to 4, as the test for k > 3 keeps the
                        // unsigned subtraction from wrapping. An unknown player gets an empty list
                        // with 200.
                        for (size_t m = k > 3 ? k - 3 : 0; m < order.size() && m <= k + 3; ++m) {
                            entries.push_back(Entry(order[m], static_cast<int>(m) + 1));
                        }
                    }
                }
                return Json(200, {{"board", "clear"}, {"entries", entries}, {"next", nullptr}});
            }
            size_t limit = 100;
            size_t after = 0;
            // The query is looked for in the whole target, since path was cut before it.
            const size_t query = request.target.find('?');
            if (query != std::string::npos) {
                const std::string q = request.target.substr(query + 1);
                if (const size_t l = q.find("limit="); l != std::string::npos) {
                    limit = std::stoul(q.substr(l + 6));
                }
                if (const size_t a = q.find("after="); a != std::string::npos) {
                    after = std::stoul(q.substr(a + 6));
                }
            }
            for (size_t k = after; k < order.size() && k < after + limit; ++k) {
                entries.push_back(Entry(order[k], static_cast<int>(k) + 1));
            }
            nlohmann::json next = nullptr;
            // after is the number of rows to skip. With 5 ranked, limit=2 and after=2 send ranks 3
            // and 4 and next is "4"; the page after that sends rank 5 and a null next, which ends
            // the paging.
            if (after + limit < order.size()) {
                next = std::to_string(after + limit);
            }
            return Json(200, {{"board", "clear"}, {"entries", entries}, {"next", next}});
        }
        // 13 characters of prefix and 7 of "/replay" make 20, so a longer path has an id of at
        // least one character: "/api/v1/runs/r1/replay" has 22 and gives "r1".
        if (request.method == "GET" && path.rfind("/api/v1/runs/", 0) == 0 && path.size() > 20 &&
            path.compare(path.size() - 7, 7, "/replay") == 0) {
            const std::string id = path.substr(13, path.size() - 20);
            for (const Run& run : runs) {
                if (run.id == id) {
                    return {200, {{"Content-Type", "text/plain"}}, run.text};
                }
            }
            return Error(404, "no such run");
        }
        return Error(404, "no such page");
    }
};
