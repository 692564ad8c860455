#pragma once
// One level-pass reward offer as the client reads it: which level pays, what and how much, and where
// the next cash reward is.

#include <cstdint>

struct LevelOffer {
    std::int32_t Id = 0;
    std::int32_t This = 0;
    std::int32_t Type = 0;
    std::int32_t Amount = 0;
    std::int32_t Multiple = 0;
    bool Need = false;
    std::int32_t Next = 0;

    bool operator==(const LevelOffer&) const = default;
};
