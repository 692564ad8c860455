#pragma once
// One deal of a level as the board shows it: every tile's layer, key and face, and which tiles lie over
// which, so that the solver and the player model share one covering rule.

#include <cstdint>
#include <vector>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"
#include "game/board/Vector2Int.h"

class DealtBoard {
public:
    // The solver keeps a board in four 64-bit words.
    static constexpr int MaxTiles = 256;
    // Faces are 1 to 20; 0 is never dealt.
    static constexpr int FaceSlots = 21;

    struct Tile {
        int layer = 0;
        Vector2Int key;
        int face = 0;
    };

    DealtBoard() = default;

    // Deals the level as the board does: the game's own face allotment with `seed`, the tiles in drawing
    // order, then the faces of each layer shuffled among that layer's tiles.
    static engine::Result<DealtBoard> Deal(const LevelInfo& level, std::uint32_t seed);
    // A board whose faces are already known, such as a hand-made deal. Tiles keep the given order.
    static engine::Result<DealtBoard> FromTiles(std::vector<Tile> tiles);

    int TileCount() const { return static_cast<int>(tiles.size()); }
    const Tile& At(int tile) const { return tiles[tile]; }
    const std::vector<Tile>& Tiles() const { return tiles; }
    int LayerCount() const { return layerCount; }
    // The tiles of a higher layer within one key step in x and in y: while one of them is on the board,
    // this tile cannot be touched.
    const std::vector<int>& Above(int tile) const { return above[tile]; }
    // The tiles this one lies over.
    const std::vector<int>& Below(int tile) const { return below[tile]; }

private:
    std::vector<Tile> tiles;
    std::vector<std::vector<int>> above;
    std::vector<std::vector<int>> below;
    int layerCount = 0;
};
