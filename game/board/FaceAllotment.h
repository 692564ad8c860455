#pragma once
// Gives every tile record of a level its face: fixed tile groups share one face, free tiles fill the sets
// of three that spawnGroups asks for. Needs no window, so the level tool checks files with the same code.

#include <optional>

#include "engine/core/Result.h"
#include "game/board/LevelInfo.h"

class FaceAllotment {
public:
    FaceAllotment() = delete;

    // A clone of the level whose tile ids are faces 1 to 20, one face per spawnGroups entry, each on that
    // entry's number of sets of three tiles. The same seed deals the same faces within one build; the
    // board passes none. A level that cannot be dealt that way gives an error and no faces: no or more
    // than 20 spawnGroups entries, a negative entry, more fixed groups than entries, a fixed group whose
    // tile count is not a multiple of three or that is larger than the set it is served, or free tiles
    // (group 0) other than exactly those the sets need.
    static engine::Result<LevelInfo> AllotCellId(const LevelInfo& level,
                                                 std::optional<int> seed = std::nullopt);
};
