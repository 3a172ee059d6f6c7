#pragma once

// Token buckets, one per key (a client's address, a player's token): each holds up to
// `burst` requests and refills at `rate` a second. The table is bounded: past its size,
// full buckets (those that would be new) are dropped first.

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

struct RateLimit {
    double rate = 20;   // requests a second
    double burst = 40;  // requests at once
};

class RateLimiter {
public:
    explicit RateLimiter(RateLimit given, size_t keys = 100000) : limit(given), maxKeys(keys) {}
    // Takes one request from the key's bucket; false with the seconds to wait when empty.
    bool Take(const std::string& key, int& retryAfterSeconds);

private:
    struct Bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point last;
    };
    void Prune(std::chrono::steady_clock::time_point now);

    RateLimit limit;
    size_t maxKeys;
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
};
