// porukaton-net-check: the network service of this build (platform/net/: libcurl, WinHTTP
// or the browser's fetch) tried against servers on 127.0.0.1, the same cases on every
// build. scripts/check-windows.sh runs the Windows build under Wine, web/check/net.mjs the
// browser build in Chromium, tests/net_check.sh the Linux build in the suite.
//
//   porukaton-net-check --board URL --odd URL --closed PORT
//
// --board is a porukaton-board; --odd is tools/net-check/odd_server.py, which answers
// late, too much, with a redirect or with what it was sent; --closed a port where nobody
// listens. Each case prints "ok: ..." or "FAIL: ..."; the last line counts them, and the
// exit code is 0 only when every case passed.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "platform/network.h"
#include "replay/replay_text.h"
#include "shell/board_api.h"
#include "sim/autoplay_mode.h"
#include "sim/replay_input.h"
#include "sim/replay_verify.h"

namespace {

int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what, std::string detail = "") {
    for (size_t at = detail.find('\n'); at != std::string::npos; at = detail.find('\n', at)) {
        detail.replace(at, 1, "\\n");
    }
    std::printf("%s: %s%s%s\n", ok ? "ok" : "FAIL", what.c_str(), detail.empty() ? "" : " (",
                detail.empty() ? "" : (detail + ")").c_str());
    std::fflush(stdout);
    (ok ? passed : failed) += 1;
}

// The browser's page gets its turn while the check waits (the build's asyncify).
void Wait(int milliseconds) {
#if defined(__EMSCRIPTEN__)
    emscripten_sleep(milliseconds);
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
#endif
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The next answer, polled every 10 ms for at most `seconds`; status 0 and "none came" else.
NetAnswer Await(Network& network, double seconds = 15) {
    NetAnswer answer;
    const double until = Now() + seconds;
    while (Now() < until) {
        if (network.Poll(answer)) {
            return answer;
        }
        Wait(10);
    }
    answer.error = "no answer came within the check's wait";
    return answer;
}

NetRequest Get(const std::string& url, int timeoutSeconds = 20, long long limit = 1 << 20) {
    NetRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.answerLimit = limit;
    return request;
}

std::string Holds(const NetAnswer& answer) {
    return "status " + std::to_string(answer.status) + ", " + std::to_string(answer.body.size()) +
           " bytes, error \"" + answer.error + "\"";
}

// A cleared year from `seed`, as the game sends it: the replay with its header claiming
// the games it plays to.
std::string ClearedRun(uint64_t seed) {
    Replay replay = RecordAutoplayRun(AutoplayMode::Clear, seed, 20000);
    const VerifyVerdict verdict = VerifyReplayText(WriteReplay(replay), "recorded", "");
    replay.header.present = true;
    replay.header.gameVersion = "1.0.0";
    replay.header.rules = kRulesVersion;
    replay.header.date = "2026-12-19T12:00:00Z";
    replay.header.games = verdict.games;
    return WriteReplay(replay);
}

// The service's own cases: answers as data, Send never waiting, failures as answers.
void CheckService(Network& network, const std::string& odd, int closedPort) {
    // Send returns at once while the server holds the answer back.
    const double before = Now();
    const long long held = network.Send(Get(odd + "/hold?ms=1500"));
    const double sent = Now() - before;
    NetAnswer early;
    const bool none = !network.Poll(early);
    Check(sent < 0.05 && none && network.Pending() == 1, "Send returns at once and Poll does not wait",
          std::to_string(static_cast<int>(sent * 1000)) + " ms to send, pending " +
              std::to_string(network.Pending()));
    const NetAnswer late = Await(network);
    Check(late.id == held && late.status == 200 && late.body == "held" && network.Pending() == 0,
          "the held answer comes later as data", Holds(late));

    // Two at once: a quick one is not kept waiting behind a slow one.
    network.Send(Get(odd + "/hold?ms=1500"));
    const long long quick = network.Send(Get(odd + "/hold?ms=0"));
    const NetAnswer first = Await(network);
    Check(first.id == quick, "a quick request overtakes a slow one",
          "first answer #" + std::to_string(first.id));
    Await(network);

    // A body posted with its headers; the answer's headers in lower case.
    network.Send(RunRequest(odd + "/echo", "tok", "seed 1\nline two\n"));
    const NetAnswer echo = Await(network);
    Check(echo.status == 201 && echo.body == "POST /echo/api/v1/runs\nBearer tok\nseed 1\nline two\n" &&
              AnswerHeader(echo, "x-thing") == "yes",
          "a body is posted with its headers", Holds(echo) + ": " + echo.body.substr(0, 80));

    // A redirect is never followed: it is the answer (a browser's page cannot read one, so
    // there it is an error that says so).
    network.Send(Get(odd + "/redirect"));
    const NetAnswer moved = Await(network);
    const bool answered =
        moved.status == 302 && moved.body == "moved" && AnswerHeader(moved, "location") == "/landed";
    const bool refused = moved.status == 0 && moved.error.find("redirect") != std::string::npos;
    Check(answered || refused, "a redirect is not followed", Holds(moved));

    struct Failure {
        const char* what;
        std::string url;
        int timeoutSeconds;
        long long limit;
        std::vector<const char*> anyOf;  // the reason holds one of these ({} any reason)
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
    const std::string tls = "https://" + odd.substr(odd.find("://") + 3) + "/";
    const Failure failures[] = {
        {"an answer over its limit", odd + "/big?n=5000", 20, 1000, {"larger than 1000 bytes"}},
        {"an answer over its limit, sent without its length",
         odd + "/big?n=5000&chunked=1",
         20,
         1000,
         {"larger than 1000 bytes"}},
        {"no answer within the timeout", odd + "/hold?ms=2500", 1, 1 << 20, {"timed out"}},
        {"nobody listening", closed, 20, 1 << 20, {"onnect", "refused"}},
        {"not http", "file:///etc/passwd", 20, 1 << 20, {"not an http:// or https:// address"}},
        // TLS to a server that speaks none: the handshake fails, it is never skipped.
        {"TLS that cannot be made", tls, 3, 1 << 20, {}},
    };
    for (const Failure& f : failures) {
        const double start = Now();
        network.Send(Get(f.url, f.timeoutSeconds, f.limit));
        const NetAnswer answer = Await(network);
        bool reasoned = f.anyOf.empty();
        for (const char* part : f.anyOf) {
            reasoned = reasoned || answer.error.find(part) != std::string::npos;
        }
        const double took = Now() - start;
        Check(answer.status == 0 && answer.body.empty() && !answer.error.empty() && reasoned &&
                  took < f.timeoutSeconds + 3,
              std::string(f.what) + " is an answer with its reason",
              Holds(answer) + ", " + std::to_string(static_cast<int>(took * 1000)) + " ms");
    }
}

// A player joins the board, takes a ticket, sends the ticket's cleared year, sees it ranked
// and listed, and fetches its replay back.
void CheckBoard(Network& network, const std::string& board) {
    network.Send(Get(board + "/api/v1/health"));
    const NetAnswer health = Await(network);
    Check(health.status == 200 && health.body.find("\"ok\"") != std::string::npos,
          "the board answers its health", Holds(health));

    const std::string name = "ネット <b>&amp;</b>";
    network.Send(JoinRequest(board, name));
    const JoinAnswer joined = ReadJoinAnswer(Await(network));
    Check(joined.joined && !joined.token.empty(), "a player joins", joined.reason);

    network.Send(TicketRequest(board, joined.token));
    uint64_t seed = 0;
    const NetAnswer ticket = Await(network);
    Check(ReadTicketAnswer(ticket, seed), "a ticket is given", Holds(ticket));

    const std::string run = ClearedRun(seed);
    network.Send(RunRequest(board, joined.token, run));
    const NetAnswer sentAnswer = Await(network, 60);
    const RunAnswer ranked = ReadRunAnswer(sentAnswer);
    Check(ranked.fate == RunFate::Accepted && ranked.rank >= 1 && ranked.clearPass > 0,
          "the ticketed cleared year is sent and ranked",
          "rank " + std::to_string(ranked.rank) + ", clear pass " + std::to_string(ranked.clearPass) + ", " +
              ranked.reason);

    network.Send(TableRequest(board, kBoardClear, 20, ""));
    const TablePage table = ReadTablePage(Await(network));
    bool listed = false;
    for (const BoardEntry& entry : table.entries) {
        listed = listed || (entry.id == ranked.id && entry.player == name);
    }
    Check(table.read && listed, "the run is listed under the player's name, as text", table.reason);

    network.Send(ReplayRequest(board, ranked.id));
    std::string text;
    std::string reason;
    ReadReplayAnswer(Await(network), text, reason);
    Check(text == run, "its replay comes back as it was sent", reason);
}

}  // namespace

int main(int argc, char** argv) {
    std::string board;
    std::string odd;
    int closedPort = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--board") {
            board = argv[i + 1];
        } else if (option == "--odd") {
            odd = argv[i + 1];
        } else if (option == "--closed") {
            closedPort = std::atoi(argv[i + 1]);
        }
    }
    if (board.empty() || odd.empty() || closedPort <= 0) {
        std::fprintf(stderr, "usage: porukaton-net-check --board URL --odd URL --closed PORT\n");
        return 2;
    }
    const double start = Now();
    {
        std::unique_ptr<Network> network = MakeNetwork();
        CheckService(*network, odd, closedPort);
        CheckBoard(*network, board);
        // A network ended with a request under way drops it and ends at once.
        network->Send(Get(odd + "/hold?ms=4000"));
        Wait(100);
        const double ending = Now();
        network.reset();
        Check(Now() - ending < 3, "ending the network with a request under way does not wait for it",
              std::to_string(static_cast<int>((Now() - ending) * 1000)) + " ms");
    }
    std::printf("net-check: %d of %d passed in %.1f s\n", passed, passed + failed, Now() - start);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
