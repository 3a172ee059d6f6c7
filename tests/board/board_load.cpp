// The board's load benchmark, on loopback only: the real porukaton-board (SQLite, its
// log off) filled with cleared runs, then
//   reads:        64 kept-alive connections reading a board page for a few seconds, the
//                 server held to one core: reads a second and the 99th percentile;
//   submissions:  distinct verified clears sent by 8 connections: runs a second;
//   memory:       the server's peak resident size (VmHWM).
// Each figure is the median of the rounds (default 3).
//
//   porukaton-board-load [ROUNDS] [READ_SECONDS]

#include <sched.h>
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board_support.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Takes its values by copy, so sorting here leaves the caller's order alone. With an even count it
// gives the upper of the two middle values: {1, 2, 3, 4} gives 3.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The kernel keeps this peak for the life of the process, so one reading after the load covers the
// whole round. It has to be taken while the process still runs, as the line is gone after exit; 0
// means no such line was found.
long PeakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the 6 characters of "VmHWM:"; atol passes over the blanks and stops before the
            // unit, so "VmHWM:  20480 kB" gives 20480.
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

// Requests on one kept-alive connection until `stop`; each one's time in microseconds.
void ReadLoop(unsigned short port, const std::string& target, const std::atomic<bool>& stop,
              std::vector<double>& micros, long& failures) {
    // Any exception ends this connection for the rest of the round and counts as one failure;
    // times already recorded stay in `micros`.
    try {
        asio::io_context io;
        beast::tcp_stream stream(io);
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        // Keeps Nagle's algorithm from holding back a small request, which would show up as server
        // latency.
        stream.socket().set_option(tcp::no_delay(true));
        http::request<http::empty_body> request{http::verb::get, target, 11};
        request.set(http::field::host, "127.0.0.1");
        // Lives as long as the connection, because a read may take in bytes beyond the response it
        // parses.
        beast::flat_buffer buffer;
        // The flag is looked at between requests only, so a request under way is finished and
        // timed.
        while (!stop) {
            const auto start = std::chrono::steady_clock::now();
            stream.expires_after(std::chrono::seconds(5));
            http::write(stream, request);
            http::response<http::string_body> response;
            http::read(stream, buffer, response);
            if (response.result_int() != 200) {
                ++failures;
            }
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    } catch (const std::exception&) {
        ++failures;
    }
}

// `failures` adds up submissions not answered 201, reads not answered 200 and connections ended by
// an exception.
struct Round {
    double readsPerSecond = 0;
    double p99Ms = 0;
    double submissionsPerSecond = 0;
    double peakMib = 0;
    long failures = 0;
};

// Submissions come first because they also fill the board that the readers then fetch. Each round
// has a new database, so the same runs can be sent again without being duplicates.
Round RunRound(int round, double readSeconds, const std::vector<std::string>& runs) {
    Round out;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/porukaton-board-load-" +
                               std::to_string(getpid()) + "-" + std::to_string(round);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The rate and burst options are set to 1e9, and the queue and connection options to 1000, far
    // above the 32 runs and 64 connections used here.
    BoardProcess board(
        {"--database", "sqlite:" + folder + "/board.sqlite", "--quiet", "--rate", "1e9", "--burst", "1e9",
         "--token-rate", "1e9", "--token-burst", "1e9", "--queue", "1000", "--max-connections", "1000"},
        folder + "/board.log");
    if (board.port == 0) {
        std::fprintf(stderr, "porukaton-board-load: the board did not start (%s)\n", board.log.c_str());
        std::exit(1);
    }
    // Submissions: every run by its own player, 8 connections at once.
    std::vector<std::string> tokens;
    // Registration is done before the clock starts, so it isn't part of the submission rate.
    // tokens[i] belongs to runs[i], and the vector is complete before the senders read it without
    // a lock.
    for (size_t i = 0; i < runs.size(); ++i) {
        tokens.push_back(Register(board.port, "p" + std::to_string(i)));
    }
    // Hands each index to just one sender. Every sender takes one index past the end before it
    // stops, so 32 runs and 8 senders leave it at 40.
    std::atomic<size_t> next{0};
    std::atomic<long> accepted{0};
    const auto submitStart = std::chrono::steady_clock::now();
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
        senders.emplace_back([&] {
            for (size_t i = next++; i < runs.size(); i = next++) {
                accepted +=
                    Send(board.port, "POST", "/api/v1/runs", runs[i], tokens[i], {}, 60000).status == 201;
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    const double submitSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
    // Only runs answered 201 count: 32 accepted in 4 seconds is 8 a second. The rest go into the
    // failures.
    out.submissionsPerSecond = static_cast<double>(accepted.load()) / submitSeconds;
    out.failures += static_cast<long>(runs.size()) - accepted.load();

    // Reads, the server on one core.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(board.pid, sizeof one, &one);
    std::atomic<bool> stop{false};
    // Sized before the threads start, with one slot for each reader, so the references stay valid
    // and no lock is needed. The slots are merged only after the joins.
    std::vector<std::vector<double>> micros(64);
    std::vector<long> failures(64, 0);
    std::vector<std::thread> readers;
    for (int c = 0; c < 64; ++c) {
        // `c` is captured by value because the loop changes it while readers are starting. What is
        // captured by reference outlives the readers, which are joined below.
        readers.emplace_back([&, c] {
            ReadLoop(board.port, "/api/v1/boards/clear?limit=20", stop, micros[static_cast<size_t>(c)],
                     failures[static_cast<size_t>(c)]);
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(readSeconds));
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    std::vector<double> all;
    for (size_t c = 0; c < micros.size(); ++c) {
        all.insert(all.end(), micros[c].begin(), micros[c].end());
        out.failures += failures[c];
    }
    std::sort(all.begin(), all.end());
    out.readsPerSecond = static_cast<double>(all.size()) / readSeconds;
    // The index stays below the size for any non-empty sample: 1000 times give index 990 of the
    // sorted list. Dividing by 1000 turns microseconds into milliseconds.
    out.p99Ms = all.empty() ? 0 : all[all.size() * 99 / 100] / 1000.0;
    // Read before the SIGTERM, while the process still has its status entry.
    out.peakMib = static_cast<double>(PeakKib(board.pid)) / 1024.0;
    // Gives the server up to ten seconds to exit before the folder with its database is deleted.
    board.Kill(SIGTERM);
    board.Wait(10000);
    std::filesystem::remove_all(folder);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number reads as 0 and is raised to one round; the read time below has a
    // floor of half a second, which also keeps the rate's divisor above zero.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const double readSeconds = argc > 2 ? std::max(0.5, std::atof(argv[2])) : 3.0;
    std::vector<std::string> runs;
    // Seeds 1000 to 1031 give 32 different runs, recorded once here, outside any timed part, and
    // reused in every round.
    for (uint64_t seed = 1000; seed < 1032; ++seed) {
        runs.push_back(HeadedClear(seed));
    }
    std::vector<double> reads;
    std::vector<double> p99;
    std::vector<double> submissions;
    std::vector<double> peak;
    for (int r = 0; r < rounds; ++r) {
        const Round round = RunRound(r, readSeconds, runs);
        std::printf(
            "round %d: %.0f reads/s, p99 %.2f ms (64 connections, server on 1 core); %.1f verified "
            "submissions/s (%zu runs, 8 connections); peak %.1f MiB; %ld failures\n",
            r + 1, round.readsPerSecond, round.p99Ms, round.submissionsPerSecond, runs.size(), round.peakMib,
            round.failures);
        reads.push_back(round.readsPerSecond);
        p99.push_back(round.p99Ms);
        submissions.push_back(round.submissionsPerSecond);
        peak.push_back(round.peakMib);
    }
    // Each median is taken by itself, so the figures on this line may come from different rounds.
    std::printf("median of %d: %.0f reads/s, p99 %.2f ms; %.1f submissions/s; peak %.1f MiB\n", rounds,
                Median(reads), Median(p99), Median(submissions), Median(peak));
    return 0;
}
