/*
 * Turns a level into one concrete deal and works out which tiles cover which. Deal allots faces
 * through the game's own code, sorts the cells, shuffles the faces inside each layer and hands the
 * tiles to FromTiles, which checks them and builds the covering lists. An error from either stage
 * comes back to the caller in place of a board.
 */
#include "tools/levelgen/DealtBoard.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "game/board/FaceAllotment.h"
#include "game/localization/Extensions.h"

engine::Result<DealtBoard> DealtBoard::Deal(const LevelInfo& level, std::uint32_t seed) {
    engine::Result<LevelInfo> allotted = FaceAllotment::AllotCellId(level, static_cast<int>(seed));
    if (!allotted) return engine::Error{allotted.ErrorMessage()};
    std::vector<CellInfo> cells = allotted.Value().cellInfos;
    // The board creates its tiles in this order, so each layer lists them so too.
    std::ranges::stable_sort(cells, [](const CellInfo& a, const CellInfo& b) { return a.CompareTo(b) < 0; });

    std::vector<Tile> dealt;
    dealt.reserve(cells.size());
    for (const CellInfo& cell : cells) dealt.push_back({cell.blockId, cell.key, cell.id});

    // The board shuffles each layer from the clock; a deal derives one seed per layer from its own.
    std::mt19937 layerSeeds(seed ^ 0x9e3779b9u);
    const int layers = static_cast<int>(level.blockInfos.size());
    for (int layer = 0; layer < layers; ++layer) {
        std::vector<int> faces;
        // Both passes visit the layer's tiles in the same order and number, so `next` cannot run
        // past `faces`.
        for (const Tile& tile : dealt)
            if (tile.layer == layer) faces.push_back(tile.face);
        Extensions::Shuffle(faces, static_cast<int>(layerSeeds()));
        std::size_t next = 0;
        for (Tile& tile : dealt)
            if (tile.layer == layer) tile.face = faces[next++];
    }
    return FromTiles(std::move(dealt));
}

engine::Result<DealtBoard> DealtBoard::FromTiles(std::vector<Tile> tiles) {
    if (tiles.size() > static_cast<std::size_t>(MaxTiles))
        return engine::Error{std::to_string(tiles.size()) + " tiles, more than the " +
                             std::to_string(MaxTiles) + " a board can hold here"};
    DealtBoard board;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Face 0 is refused too, so a tile left without a face stops the deal here.
        if (tiles[i].face < 1 || tiles[i].face >= FaceSlots)
            return engine::Error{"tile " + std::to_string(i) + " has the face " +
                                 std::to_string(tiles[i].face) + "; faces are 1 to " +
                                 std::to_string(FaceSlots - 1)};
        if (tiles[i].layer < 0)
            return engine::Error{"tile " + std::to_string(i) + " lies on a negative layer"};
        // Highest layer plus one: empty layers in between count, and a board without tiles has 0.
        board.layerCount = std::max(board.layerCount, tiles[i].layer + 1);
    }
    const std::size_t n = tiles.size();
    board.above.assign(n, {});
    board.below.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Only strictly higher layers cover. From key (0, 0), a higher tile at (1, 1) covers,
            // one at (2, 0) does not.
            if (tiles[j].layer <= tiles[i].layer) continue;
            if (std::abs(tiles[j].key.x - tiles[i].key.x) > 1 ||
                std::abs(tiles[j].key.y - tiles[i].key.y) > 1)
                continue;
            // Both lists are filled together, so they mirror each other and stay in ascending tile
            // order.
            board.above[i].push_back(static_cast<int>(j));
            board.below[j].push_back(static_cast<int>(i));
        }
    }
    board.tiles = std::move(tiles);
    return board;
}
