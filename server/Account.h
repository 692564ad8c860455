#pragma once
// One player's account as the server stores it: the figures it is the authority for, and the marks
// (the level being played, the day counters) that its rules are checked against.

#include <cstdint>
#include <string>

struct Account {
    std::int64_t Id = 0;
    // SHA-256 of the token text; the token itself is never stored.
    std::string TokenHash;
    std::int64_t CreatedMilliseconds = 0;
    std::int32_t N1 = 0;
    // The level the player passes next.
    std::int32_t Level = 1;
    std::int32_t Usd = 0;
    std::int32_t Coins = 0;
    // Strength as of StrengthSince; what regenerated since is added when it is read (StrengthMeter).
    std::int32_t Strength = 0;
    std::int64_t StrengthSince = 0;
    // UTC day numbers (days since 1970-01-01) and what was used on them.
    std::int32_t VideoDay = 0;
    std::int32_t VideoStrengthUsed = 0;
    std::int32_t LoginDay = 0;
    std::int32_t Dayth = 0;
    std::int32_t Days = 0;
    std::int32_t GCount = 0;
    // The level of the last gonext that has not been passed yet (0: none), and when it started.
    std::int32_t PlayingLevel = 0;
    std::int64_t PlayingSince = 0;
    // The offer of the current wheel spin, drawn in advance so login can show it.
    std::int32_t WheelId = 0;
    std::int32_t WheelIndex = 0;
    std::int32_t SpinDay = 0;
    std::int32_t SpinsUsed = 0;
    std::int32_t Interstitials = 0;
};
