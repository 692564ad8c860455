#pragma once
// The fixed tuning constants of the puzzle board: tile and layer motion times and speeds, and tile sizes.

#include "game/board/Vector2Int.h"

class GameConfig {
public:
    GameConfig() = delete;

    // Canvas units per second of a tile flying to its result-bar slot.
    static constexpr float cellSpeed = 1700;
    // Seconds a matched tile takes to grow to 1.1 times its size, then to shrink to nothing.
    static constexpr float cellScaleToBigTime = 0.15f;
    static constexpr float cellScaleToZeroTime = 0.2f;
    // The first layer starts flying onto the board after blockMoveDelay, layer k blockMoveInterval * k later.
    static constexpr float blockMoveDelay = 0.2f;
    static constexpr float blockMoveInterval = 0.1f;
    static constexpr float blockMoveDuration = 0.5f;
    // Distance between two result-bar slots.
    static constexpr float CellWidth = 128;
    // A tile's size in canvas units; its board position is its grid key times cellSize / 2.
    static constexpr Vector2Int cellSize{128, 128};
};
