/*
 * Turns level JSON into a record and decides whether that record may be sealed, stopping at the
 * first breach with a message that says what is wrong. Check goes from general to particular:
 * counts and layer ids, then tile positions, then a trial deal whose result is thrown away, then
 * the extra rules of the first level. Later steps lean on earlier ones, because tiles name their
 * layer by index and the top layer is taken to be the last one. No state is kept between calls.
 */
#include "tools/levelpack/LevelCheck.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "game/board/FaceAllotment.h"

namespace {

std::string KeyText(Vector2Int key) {
    return "(" + std::to_string(key.x) + ", " + std::to_string(key.y) + ")";
}

}  // namespace

engine::Result<LevelInfo> LevelCheck::Read(std::string_view json) {
    return engine::JsonRecords::ParseRecord<LevelInfo>(json);
}

engine::Result<void> LevelCheck::Check(const LevelInfo& level, int levelNumber) {
    if (engine::Result<void> counts = CheckCounts(level, levelNumber); !counts) return counts;
    if (engine::Result<void> keys = CheckKeys(level); !keys) return keys;
    // Any seed will do: whether a level can be dealt does not depend on the random picks.
    if (engine::Result<LevelInfo> dealt = FaceAllotment::AllotCellId(level, 0); !dealt)
        return engine::Error{"the faces cannot be dealt: " + dealt.ErrorMessage()};
    // By now the level has a layer and its top layer has a tile, so CheckFirstPlay need not deal
    // with an empty one.
    if (levelNumber == FirstPlayLevel) return CheckFirstPlay(level);
    return {};
}

engine::Result<void> LevelCheck::CheckCounts(const LevelInfo& level, int levelNumber) {
    if (level.level != levelNumber)
        return engine::Error{"\"level\" is " + std::to_string(level.level) + ", but the file is level " +
                             std::to_string(levelNumber)};
    if (level.cellCount != static_cast<int>(level.cellInfos.size()))
        return engine::Error{"\"cellCount\" is " + std::to_string(level.cellCount) + ", but there are " +
                             std::to_string(level.cellInfos.size()) + " tiles"};
    if (level.blockCount != static_cast<int>(level.blockInfos.size()))
        return engine::Error{"\"blockCount\" is " + std::to_string(level.blockCount) + ", but there are " +
                             std::to_string(level.blockInfos.size()) + " layers"};
    if (level.blockInfos.empty()) return engine::Error{"the level has no layers"};
    // CheckKeys uses a tile's blockId as an index, so ids must run 0, 1, 2 without gaps or
    // repeats: ids 0 and 2 fail at position 1.
    for (std::size_t i = 0; i < level.blockInfos.size(); ++i)
        if (level.blockInfos[i].id != static_cast<int>(i))
            return engine::Error{"layer " + std::to_string(i) + " has the id " +
                                 std::to_string(level.blockInfos[i].id) + "; a layer's id is its position"};
    return {};
}

engine::Result<void> LevelCheck::CheckKeys(const LevelInfo& level) {
    const int layers = static_cast<int>(level.blockInfos.size());
    std::vector<std::vector<Vector2Int>> byLayer(level.blockInfos.size());
    for (const CellInfo& cell : level.cellInfos) {
        // Tested before blockId is used as an index into byLayer, where a negative or too large
        // one would reach outside the vector.
        if (cell.blockId < 0 || cell.blockId >= layers)
            return engine::Error{"the tile at " + KeyText(cell.key) + " lies on layer " +
                                 std::to_string(cell.blockId) + ", but the level has " +
                                 std::to_string(layers) + " layers"};
        if (std::abs(cell.key.x) > MaxKeyX || std::abs(cell.key.y) > MaxKeyY)
            return engine::Error{"the tile at " + KeyText(cell.key) + " on layer " +
                                 std::to_string(cell.blockId) + " lies off the board (|x| <= " +
                                 std::to_string(MaxKeyX) + ", |y| <= " + std::to_string(MaxKeyY) + ")"};
        // The list holds only tiles already accepted, so each pair is compared once and a tile
        // never meets itself. A repeated key differs by 0 and counts as an overlap; (0, 0) and (1,
        // 1) overlap too, while (0, 0) and (1, 2) do not.
        for (Vector2Int other : byLayer[cell.blockId])
            if (std::abs(other.x - cell.key.x) <= 1 && std::abs(other.y - cell.key.y) <= 1)
                return engine::Error{"the tiles at " + KeyText(other) + " and " + KeyText(cell.key) +
                                     " on layer " + std::to_string(cell.blockId) +
                                     " overlap; keys in one layer differ by 2 or more in x or in y"};
        byLayer[cell.blockId].push_back(cell.key);
    }
    for (int layer = 0; layer < layers; ++layer)
        if (byLayer[layer].empty()) return engine::Error{"layer " + std::to_string(layer) + " has no tiles"};
    return {};
}

// While the guide runs only the top layer reacts, so it alone must empty the bar: it has to hold whole
// triples of few enough faces that seven bar tiles always contain one. Fixed groups are the only way to
// give a layer its faces; the per-layer shuffle keeps each layer's faces.
engine::Result<void> LevelCheck::CheckFirstPlay(const LevelInfo& level) {
    const int top = static_cast<int>(level.blockInfos.size()) - 1;
    std::map<int, int> topGroups;
    for (const CellInfo& cell : level.cellInfos) {
        if (cell.blockId != top) continue;
        if (cell.id == 0)
            return engine::Error{"the first level's top layer holds a free tile at " + KeyText(cell.key) +
                                 "; the first-play guide needs its tiles in fixed groups"};
        ++topGroups[cell.id];
    }
    // Three groups can put two tiles each in the bar without a triple, six in all, so the seventh
    // completes one; with four groups, eight could lie there unmatched.
    if (topGroups.size() > static_cast<std::size_t>(MaxFirstPlayFaces))
        return engine::Error{"the first level's top layer holds " + std::to_string(topGroups.size()) +
                             " fixed groups; the first-play guide allows " +
                             std::to_string(MaxFirstPlayFaces)};
    // Six tiles of a group pass as two triples; four would leave one that the top layer alone
    // cannot clear. The map is sorted, so the lowest group at fault is the one reported.
    for (const auto& [group, count] : topGroups)
        if (count % 3 != 0)
            return engine::Error{"the first level's top layer holds " + std::to_string(count) +
                                 " tiles of group " + std::to_string(group) + ", not whole triples"};
    return {};
}
