/*
 * Pins the order that CellInfo::CompareTo gives tiles, trying each pair of a table both ways
 * round, then lets std::sort use that order on a short list.
 */
#include "game/board/CellInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "tests/game/board/SignOf.h"

namespace {

CellInfo Tile(int blockId, int x, int y, int id = 0) {
    return CellInfo{id, blockId, {x, y}};
}

struct OrderCase {
    const char* name;
    CellInfo a;
    CellInfo b;
    int sign;
};

TEST(CellInfoTest, ComparesByLayerThenDiagonalThenX) {
    const OrderCase cases[] = {
        {"lower layer first", Tile(0, 9, 0), Tile(1, 0, 0), -1},
        {"layer outweighs key", Tile(2, -5, 5), Tile(1, 5, -5), 1},
        {"smaller x - y first", Tile(0, 0, 1), Tile(0, 1, 0), -1},
        {"x - y outweighs x", Tile(0, 5, 5), Tile(0, 1, 0), -1},
        {"equal x - y: smaller x first", Tile(0, 0, 0), Tile(0, 1, 1), -1},
        {"same place", Tile(3, 2, 4, 7), Tile(3, 2, 4, 9), 0},
        {"extreme layers do not overflow", Tile(INT_MIN, 0, 0), Tile(INT_MAX, 0, 0), -1},
        {"extreme diagonals do not overflow", Tile(0, INT_MAX, INT_MIN), Tile(0, INT_MIN, INT_MAX), 1},
        {"extreme x do not overflow", Tile(0, INT_MIN, INT_MIN), Tile(0, INT_MAX, INT_MAX), -1},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(SignOf(c.a.CompareTo(c.b)), c.sign) << c.name;
        // Swapping the operands must flip the sign; std::sort relies on that, and a comparison
        // done by plain subtraction would break it at INT_MIN and INT_MAX.
        EXPECT_EQ(SignOf(c.b.CompareTo(c.a)), -c.sign) << c.name << " (reversed)";
    }
}

TEST(CellInfoTest, SortingGivesTheDrawingOrder) {
    std::vector<CellInfo> tiles = {Tile(0, 2, 0), Tile(0, 0, 0), Tile(0, 1, 1), Tile(1, 0, 0)};
    std::sort(tiles.begin(), tiles.end(),
              [](const CellInfo& a, const CellInfo& b) { return a.CompareTo(b) < 0; });
    // Within layer 0 the values of x - y are 0, 0 and 2, so x decides between (0, 0) and (1, 1);
    // the layer 1 tile comes last although its own x - y is 0.
    EXPECT_EQ(tiles, (std::vector<CellInfo>{Tile(0, 0, 0), Tile(0, 1, 1), Tile(0, 2, 0), Tile(1, 0, 0)}));
}

}  // namespace
