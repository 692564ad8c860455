#include "game/board/FaceAllotment.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "game/board/IdAndCroup.h"
#include "game/board/LevelFile.h"
#include "game/localization/Extensions.h"

namespace {

struct TileGroup {
    int id = 0;
    // Indices into the level's cellInfos.
    std::vector<std::size_t> tiles;
};

// In order of first appearance in the file.
std::vector<TileGroup> GroupTiles(const std::vector<CellInfo>& cells) {
    std::vector<TileGroup> groups;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto group = std::ranges::find(groups, cells[i].id, &TileGroup::id);
        if (group == groups.end()) group = groups.insert(groups.end(), TileGroup{cells[i].id, {}});
        group->tiles.push_back(i);
    }
    return groups;
}

void SortByGroupDescending(std::vector<IdAndCroup>& pairs) {
    // Stable, so that one seed always serves equal groups in the same order.
    std::ranges::stable_sort(pairs,
                             [](const IdAndCroup& a, const IdAndCroup& b) { return a.CompareTo(b) > 0; });
}

// Every rule whose breach would leave a tile without a face, give a face a count that is not whole sets,
// or run the deal out of faces or free tiles. Whether a fixed group fits its set does not depend on the
// random picks: the k-th largest group always gets a set at least as large as itself exactly when the
// k-th largest spawnGroups entry is.
engine::Result<void> Check(const LevelInfo& level, const std::vector<TileGroup>& groups) {
    const std::vector<int>& spawnGroups = level.spawnGroups;
    if (spawnGroups.empty()) return engine::Error{"spawnGroups is empty: the level has no faces to deal"};
    if (spawnGroups.size() > static_cast<std::size_t>(LevelFile::MaxFaces))
        return engine::Error{std::to_string(spawnGroups.size()) +
                             " faces in spawnGroups, but the board has " +
                             std::to_string(LevelFile::MaxFaces)};
    for (std::size_t i = 0; i < spawnGroups.size(); ++i) {
        if (spawnGroups[i] < 0)
            return engine::Error{"spawnGroups entry " + std::to_string(i) + " is negative (" +
                                 std::to_string(spawnGroups[i]) + ")"};
    }

    std::vector<IdAndCroup> pairs;
    std::int64_t fixedSets = 0;
    std::size_t freeTiles = 0;
    for (const TileGroup& group : groups) {
        if (group.id == 0) {
            freeTiles = group.tiles.size();
            continue;
        }
        if (group.tiles.size() % 3 != 0)
            return engine::Error{"tile group " + std::to_string(group.id) + " has " +
                                 std::to_string(group.tiles.size()) + " tiles, not whole sets of three"};
        pairs.push_back({group.id, static_cast<int>(group.tiles.size() / 3)});
        fixedSets += pairs.back().Group;
    }
    if (pairs.size() > spawnGroups.size())
        return engine::Error{std::to_string(pairs.size()) + " fixed tile groups, but spawnGroups has only " +
                             std::to_string(spawnGroups.size()) + " faces"};

    std::vector<int> sets = spawnGroups;
    Extensions::SortDescend(sets);
    SortByGroupDescending(pairs);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        if (sets[k] < pairs[k].Group)
            return engine::Error{
                "tile group " + std::to_string(pairs[k].Id) + " holds " + std::to_string(pairs[k].Group) +
                " sets, more than the spawnGroups entry of " + std::to_string(sets[k]) + " it is served"};
    }

    const std::int64_t neededFree =
        3 * (std::accumulate(sets.begin(), sets.end(), std::int64_t{0}) - fixedSets);
    if (static_cast<std::int64_t>(freeTiles) != neededFree)
        return engine::Error{std::to_string(freeTiles) + " free tiles (group 0), but the sets need " +
                             std::to_string(neededFree)};
    return {};
}

}  // namespace

engine::Result<LevelInfo> FaceAllotment::AllotCellId(const LevelInfo& level, std::optional<int> seed) {
    std::vector<TileGroup> groups = GroupTiles(level.cellInfos);
    if (engine::Result<void> checked = Check(level, groups); !checked)
        return engine::Error{checked.ErrorMessage()};

    // Every shuffle and pick draws from this one generator, so a seed fixes the whole deal and two
    // shuffles in the same clock tick still differ.
    std::mt19937 random =
        seed ? std::mt19937(static_cast<std::uint32_t>(*seed)) : std::mt19937(std::random_device{}());
    auto shuffleSeed = [&random] { return static_cast<int>(random()); };

    LevelInfo allotted = level.Clone();
    std::vector<CellInfo>& cells = allotted.cellInfos;
    const int n = static_cast<int>(level.spawnGroups.size());

    std::vector<int> faces(LevelFile::MaxFaces);
    std::iota(faces.begin(), faces.end(), 1);
    Extensions::Shuffle(faces, shuffleSeed());
    faces.erase(faces.begin() + (n - 1), faces.begin() + (n - 1) + (LevelFile::MaxFaces - n));

    std::vector<int> sets = level.spawnGroups;
    Extensions::SortDescend(sets);

    std::vector<IdAndCroup> pairs;
    std::vector<std::size_t> freeTiles;
    for (TileGroup& group : groups) {
        Extensions::Shuffle(group.tiles, shuffleSeed());
        if (group.id == 0)
            freeTiles = group.tiles;
        else
            pairs.push_back({group.id, static_cast<int>(group.tiles.size() / 3)});
    }
    SortByGroupDescending(pairs);

    auto takeFreeTiles = [&](int count, int face) {
        for (int t = 0; t < count; ++t) {
            cells[freeTiles.back()].id = face;
            freeTiles.pop_back();
        }
    };

    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const IdAndCroup& pair = pairs[i];
        const auto larger = std::ranges::find_if(sets, [&pair](int s) { return s <= pair.Group; });
        const auto j = static_cast<std::size_t>(larger - sets.begin());
        const std::size_t r = j == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, j - 1)(random);
        const int s = sets[r];
        for (std::size_t tile : std::ranges::find(groups, pair.Id, &TileGroup::id)->tiles)
            cells[tile].id = faces[i];
        if (pair.Group < s) takeFreeTiles((s - pair.Group) * 3, faces[i]);
        sets.erase(sets.begin() + static_cast<std::ptrdiff_t>(r));
    }
    for (std::size_t u = 0; u < sets.size(); ++u) takeFreeTiles(sets[u] * 3, faces[n - 1 - u]);
    return allotted;
}
