/*
 * Counts answered requests and verifier runs in memory and writes them out as a Prometheus scrape.
 * The Count methods and Text take the same lock, so one scrape sees a run's result, time and
 * bucket counts together. Queue and connection figures are gauges that the caller measures and
 * passes to Text; the rest are running totals kept as long as the object lives.
 */
#include "board/board_metrics.h"

#include <cstdio>

// operator[] starts a new pair at 0, so a route and status show up in Text only after their first
// request.
void BoardMetrics::CountRequest(const std::string& route, int status) {
    std::lock_guard<std::mutex> hold(lock);
    ++requests[{route, status}];
}

void BoardMetrics::CountVerification(const std::string& result, double seconds) {
    std::lock_guard<std::mutex> hold(lock);
    ++verifications[result];
    verifySeconds += seconds;
    ++verifyCount;
    // A run is added to every bound it fits under, as Prometheus wants cumulative buckets: 0.03 s
    // raises the seven from 0.05 to 5. A run of 7 s raises none and shows only in verifyCount and
    // the sum.
    for (size_t i = 0; i < sizeof kBounds / sizeof kBounds[0]; ++i) {
        if (seconds <= kBounds[i]) {
            ++buckets[i];
        }
    }
}

std::string BoardMetrics::Text(int queueLength, int queueLimit, int connections) {
    std::lock_guard<std::mutex> hold(lock);
    std::string out;
    out += "# HELP porukaton_board_requests_total Requests answered, by route and status.\n";
    out += "# TYPE porukaton_board_requests_total counter\n";
    for (const auto& [key, count] : requests) {
        out += "porukaton_board_requests_total{route=\"" + key.first + "\",status=\"" +
               std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
    }
    out += "# HELP porukaton_board_verifications_total Runs played by the verifier, by result.\n";
    out += "# TYPE porukaton_board_verifications_total counter\n";
    for (const auto& [result, count] : verifications) {
        out +=
            "porukaton_board_verifications_total{result=\"" + result + "\"} " + std::to_string(count) + "\n";
    }
    out += "# HELP porukaton_board_verification_seconds Time the verifier took for one run.\n";
    out += "# TYPE porukaton_board_verification_seconds histogram\n";
    char number[64];
    for (size_t i = 0; i < sizeof kBounds / sizeof kBounds[0]; ++i) {
        std::snprintf(number, sizeof number, "%g", kBounds[i]);
        out += "porukaton_board_verification_seconds_bucket{le=\"" + std::string(number) + "\"} " +
               std::to_string(buckets[i]) + "\n";
    }
    // The +Inf bucket has to equal the histogram's count, so both lines print verifyCount; runs
    // slower than the last bound enter the buckets only here.
    out += "porukaton_board_verification_seconds_bucket{le=\"+Inf\"} " + std::to_string(verifyCount) + "\n";
    std::snprintf(number, sizeof number, "%.6f", verifySeconds);
    out += "porukaton_board_verification_seconds_sum " + std::string(number) + "\n";
    out += "porukaton_board_verification_seconds_count " + std::to_string(verifyCount) + "\n";
    out += "# HELP porukaton_board_verifier_queue_length Runs waiting for the verifier.\n";
    out += "# TYPE porukaton_board_verifier_queue_length gauge\n";
    out += "porukaton_board_verifier_queue_length " + std::to_string(queueLength) + "\n";
    out += "# HELP porukaton_board_verifier_queue_limit The most runs that may wait.\n";
    out += "# TYPE porukaton_board_verifier_queue_limit gauge\n";
    out += "porukaton_board_verifier_queue_limit " + std::to_string(queueLimit) + "\n";
    out += "# HELP porukaton_board_connections Connections open.\n";
    out += "# TYPE porukaton_board_connections gauge\n";
    out += "porukaton_board_connections " + std::to_string(connections) + "\n";
    return out;
}
