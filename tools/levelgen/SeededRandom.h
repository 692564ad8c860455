#pragma once
// A small random source whose numbers depend on nothing but its seed (SplitMix64 with its own integer
// mapping), so that a generated level is the same file on every compiler and standard library.

#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in 0 to n - 1; 0 when n is 0 or less.
    int Below(int n) {
        if (n <= 0) return 0;
        return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
    }

    // Uniform in lo to hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

    // True with probability `percent` / 100.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t state;
};
