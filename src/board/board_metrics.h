#pragma once

// What GET /metrics tells, in Prometheus's text format: requests by route and status,
// verifications by result and their time, the verifier's queue.

#include <map>
#include <mutex>
#include <string>
#include <utility>

class BoardMetrics {
public:
    void CountRequest(const std::string& route, int status);
    void CountVerification(const std::string& result, double seconds);
    std::string Text(int queueLength, int queueLimit, int connections);

private:
    std::mutex lock;
    std::map<std::pair<std::string, int>, long long> requests;
    std::map<std::string, long long> verifications;
    double verifySeconds = 0;
    long long verifyCount = 0;
    // Cumulative counts of verifications at most each bound, in seconds.
    static constexpr double kBounds[] = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5};
    long long buckets[sizeof kBounds / sizeof kBounds[0]] = {};
};
