/*
 * Keeps a token bucket per key, refilled from the time since its last use whenever Take is called.
 * Prune works on the same map and relies on Take already holding the lock.
 */
#include "board/board_limits.h"

#include <algorithm>
#include <cmath>

bool RateLimiter::Take(const std::string& key, int& retryAfterSeconds) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> hold(lock);
    auto found = buckets.find(key);
    if (found == buckets.end()) {
        if (buckets.size() >= maxKeys) {
            Prune(now);
        }
        found = buckets.emplace(key, Bucket{limit.burst, now}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    bucket.tokens = std::min(limit.burst, bucket.tokens + elapsed * limit.rate);
    bucket.last = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return true;
    }
    // With 0.5 tokens left at 0.2 a second, the wait is 2.5 seconds, reported as 3.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / limit.rate)));
    return false;
}

void RateLimiter::Prune(std::chrono::steady_clock::time_point now) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        const double elapsed = std::chrono::duration<double>(now - it->second.last).count();
        // A bucket that would be full by now behaves like a new one, so erasing it changes no
        // key's allowance.
        if (it->second.tokens + elapsed * limit.rate >= limit.burst) {
            it = buckets.erase(it);
        } else {
            ++it;
        }
    }
    if (buckets.size() >= maxKeys) {
        buckets.clear();  // a flood of fresh keys: start again rather than grow
    }
}
