#pragma once
// Strength as time makes it: one point per period up to the cap, counted from the moment strength last
// fell below the cap. The store keeps strength and that moment; this brings them up to now.

#include <cstdint>

class StrengthMeter {
public:
    struct Reading {
        std::int32_t Strength = 0;
        // The moment the point now regenerating started; equal to `now` at or above the cap.
        std::int64_t Since = 0;
        // Until the next point; the full period at or above the cap, as the client expects.
        std::int32_t MillisecondsLeft = 0;
    };

    // `period` is at least 1 ms. Strength above the cap (from a reward) stays as it is.
    static Reading Read(std::int32_t strength, std::int64_t since, std::int32_t cap, std::int64_t period,
                        std::int64_t now);
};
