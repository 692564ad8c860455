#pragma once
// Writes the level record of one line of parameters: the layers' shapes with their half-step offsets,
// the side piles, the fixed tile groups, the faces and sets, and the fly-in sides. Every record it
// returns fits the board area and deals under the game's own face allotment.

#include <vector>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"
#include "game/board/Vector2Int.h"
#include "tools/levelgen/LevelParams.h"

class LayoutGenerator {
public:
    // Keys are half-tile units from the centre of the board area; the widest layer of eight columns and
    // nine rows of tiles fills it (1080 x 1150 canvas units at the reference resolution).
    static constexpr int MaxKeyX = 7;
    static constexpr int MaxKeyY = 8;
    // Where the side piles stand; a layer with piles keeps its own tiles within MaxKeyX - 2.
    static constexpr int PileKeyX = 7;
    static constexpr int MaxFaces = 20;
    static constexpr int ResultCapacity = 7;

    LayoutGenerator() = delete;

    static engine::Result<LevelInfo> Generate(const LevelParams& params);

    // The tile keys of each layer, bottom first, before faces and groups are added: what the shape and
    // piles alone give.
    static std::vector<std::vector<Vector2Int>> Layers(const LevelParams& params);

    // Whether a record fits the board area, keeps tiles of one layer apart and deals under the game's
    // allotment; every breach is named.
    static engine::Result<void> Check(const LevelInfo& level);
};
