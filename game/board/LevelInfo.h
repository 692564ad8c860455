#pragma once
// The record of one level: its layers, its tiles, the size of the result bar and how many sets of three
// each face gets.
//
// A level file holds this record as JSON, sealed with the resource cipher (CoreUtils::Utils) and stored
// under "Level/00001" ... "Level/02000". The keys are the field names; absent keys keep the defaults
// below. A tile's key is an object with both members:
//
//     {"level": 1, "cellCount": 6, "blockCount": 2, "resultCapacity": 7,
//      "blockInfos": [{"id": 0, "direction": 2}, {"id": 1, "direction": 3}],
//      "cellInfos": [{"id": 0, "blockId": 0, "key": {"x": 0, "y": 0}}, ...],
//      "spawnGroups": [1, 1]}

#include <vector>

#include "engine/json/Json.h"

#include "game/board/BlockInfo.h"
#include "game/board/CellInfo.h"

struct LevelInfo {
    // level, cellCount and blockCount are written by the level tool for people; the game does not use them.
    int level = 0;
    int cellCount = 0;
    int blockCount = 0;
    int resultCapacity = 7;
    // Bottom layer first.
    std::vector<BlockInfo> blockInfos;
    std::vector<CellInfo> cellInfos;
    // One entry per face: the number of sets of three tiles with that face.
    std::vector<int> spawnGroups;

    bool operator==(const LevelInfo&) const = default;

    // A copy that shares nothing with this record: the board rewrites tile ids while the record it was
    // read from stays as loaded.
    LevelInfo Clone() const;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LevelInfo, level, cellCount, blockCount, resultCapacity,
                                                blockInfos, cellInfos, spawnGroups)
};
