#pragma once
// Six piles of four, one tile on each layer; eight faces. Whatever is taken, the seventh tile in the bar
// completes nothing, so no order of taps clears it.

#include <vector>

#include "tools/levelgen/DealtBoard.h"

inline std::vector<DealtBoard::Tile> ForcedLoss() {
    const int piles[6][4] = {{2, 6, 3, 4}, {3, 4, 5, 7}, {5, 8, 6, 4},
                             {1, 5, 2, 6}, {3, 8, 1, 7}, {7, 2, 8, 1}};
    std::vector<DealtBoard::Tile> tiles;
    for (int pile = 0; pile < 6; ++pile)
        for (int layer = 0; layer < 4; ++layer)
            tiles.push_back({layer, {2 * pile - 5, 0}, piles[pile][layer]});
    return tiles;
}
