#pragma once
// What an offer pays, by the numbers the client reads in an offer's Type.

#include <cstdint>

enum class RewardType : std::int32_t {
    Coins = 1,
    Cash = 2,
    // Pays nothing: a level whose pass is only counted.
    Nothing = 3,
    Strength = 4,
};
