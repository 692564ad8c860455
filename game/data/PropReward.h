#pragma once
// A grant of some number of one prop, passed around by value.

#include <cstdint>

#include "game/data/PropType.h"

struct PropReward {
    PropType propType = PropType::Null;
    std::int32_t count = 0;

    constexpr PropReward() = default;
    constexpr PropReward(PropType propType, std::int32_t count) : propType(propType), count(count) {}

    friend constexpr bool operator==(const PropReward&, const PropReward&) = default;
};
