#pragma once
// A 2D integer vector: grid keys of tiles in half-tile units and tile sizes in canvas units.

#include "engine/json/Json.h"

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const Vector2Int&) const = default;

    // Level files write it as {"x": 2, "y": 0}; both members must be present.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Vector2Int, x, y)
};
