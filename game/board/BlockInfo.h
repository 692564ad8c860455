#pragma once
// One layer of a level record: its number (equal to its position, higher lies above) and the side it
// flies in from.

#include "engine/json/Json.h"

struct BlockInfo {
    int id = 0;
    // 0 from above, 1 from below, 2 from the left, 3 from the right; any other value does not fly.
    int direction = 0;

    bool operator==(const BlockInfo&) const = default;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BlockInfo, id, direction)
};
