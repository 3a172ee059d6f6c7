#pragma once

#include <cstdint>

// A random generator that gives the same numbers on every platform and compiler
// for the same seed (splitmix64 with exact rejection). The headless kit draws its
// RandomInt from it, and so does a game that records or replays a run, which is
// what lets one replay file play the same in both.
class PortableRandom {
public:
    explicit PortableRandom(uint64_t seed) : state(seed) {}

    uint64_t Next() {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform from 0 to max inclusive; max must be 0 or more.
    int Uniform(int max) {
        const uint64_t range = static_cast<uint64_t>(max) + 1;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
        uint64_t r = Next();
        while (r >= limit) {
            r = Next();
        }
        return static_cast<int>(r % range);
    }

    // The kit's RandomInt(max): uniform from 0 to max inclusive, 0 for a negative max.
    int RandomInt(int max) { return max < 0 ? 0 : Uniform(max); }

private:
    uint64_t state;
};
