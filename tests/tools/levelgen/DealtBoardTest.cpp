/*
 * Checks how a level and a seed become a board of tiles with faces, and which tiles that board
 * says lie over or under which. The deal tests start from the level made by ThreeLayers and
 * compare the result with the face allotment for the same seed. The covering test and most of the
 * refusals build small boards by hand through FromTiles, as layer, key and face, so the expected
 * answers follow from the coordinates.
 */
#include "tools/levelgen/DealtBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/board/FaceAllotment.h"
#include "tools/levelgen/LayoutGenerator.h"

namespace {

// Uses EXPECT_TRUE because the fatal ASSERT macros work only in functions returning void. If
// generation fails, the failure is recorded and the caller goes on with an empty level.
LevelInfo ThreeLayers() {
    LevelParams params;
    params.level = 40;
    params.seed = 11;
    params.shape = LevelParams::Shape::Pyramid;
    params.layers = 3;
    params.width = 5;
    params.height = 6;
    params.faces = 9;
    params.groups = LevelParams::Groups::Bottom;
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
    EXPECT_TRUE(level) << level.ErrorMessage();
    return level ? level.Value() : LevelInfo{};
}

// A multiset keeps repeated faces, so two boards match when each layer holds the same faces
// equally often, wherever in the layer they lie.
std::map<int, std::multiset<int>> FacesByLayer(const std::vector<DealtBoard::Tile>& tiles) {
    std::map<int, std::multiset<int>> faces;
    for (const DealtBoard::Tile& tile : tiles) faces[tile.layer].insert(tile.face);
    return faces;
}

TEST(DealtBoardTest, EachLayerKeepsTheFacesTheAllotmentGaveIt) {
    const LevelInfo level = ThreeLayers();
    for (std::uint32_t seed : {1u, 2u, 99u}) {
        engine::Result<DealtBoard> board = DealtBoard::Deal(level, seed);
        ASSERT_TRUE(board) << board.ErrorMessage();
        // Both calls get the same seed, so the allotment serves as the expected result for the
        // deal.
        engine::Result<LevelInfo> allotted = FaceAllotment::AllotCellId(level, static_cast<int>(seed));
        ASSERT_TRUE(allotted);
        std::vector<DealtBoard::Tile> expected;
        for (const CellInfo& cell : allotted.Value().cellInfos)
            expected.push_back({cell.blockId, cell.key, cell.id});
        EXPECT_EQ(FacesByLayer(board.Value().Tiles()), FacesByLayer(expected));

        std::map<int, int> perFace;
        for (const DealtBoard::Tile& tile : board.Value().Tiles()) ++perFace[tile.face];
        // Each entry of spawnGroups stands for a face of its own, so the two counts must agree.
        EXPECT_EQ(perFace.size(), level.spawnGroups.size());
        for (const auto& [face, count] : perFace) EXPECT_EQ(count % 3, 0) << "face " << face;
    }
}

TEST(DealtBoardTest, OneSeedOneDealAndSeedsDiffer) {
    const LevelInfo level = ThreeLayers();
    auto faces = [&](std::uint32_t seed) {
        const DealtBoard board = DealtBoard::Deal(level, seed).Value();
        std::vector<int> list;
        for (const DealtBoard::Tile& tile : board.Tiles()) list.push_back(tile.face);
        return list;
    };
    EXPECT_EQ(faces(5), faces(5));
    // Equal deals fall together in the set, so ten entries at the end mean that no two seeds dealt
    // the same faces.
    std::set<std::vector<int>> deals;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) deals.insert(faces(seed));
    EXPECT_EQ(deals.size(), 10u);
}

TEST(DealtBoardTest, TilesInDrawingOrder) {
    const std::vector<DealtBoard::Tile> tiles = DealtBoard::Deal(ThreeLayers(), 3).Value().Tiles();
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        // The first field is 0 in both, so only layer and key can decide the order. A strict
        // less-than also rules out two tiles at one place in one layer.
        const CellInfo before{0, tiles[i - 1].layer, tiles[i - 1].key},
            after{0, tiles[i].layer, tiles[i].key};
        EXPECT_LT(before.CompareTo(after), 0) << "tile " << i;
    }
}

TEST(DealtBoardTest, CoveringWithinOneKeyStepOfAHigherLayer) {
    // Faces 1 and 2 come three times each, so the board is made of whole sets. The last tile lies
    // far from the others.
    engine::Result<DealtBoard> board = DealtBoard::FromTiles(
        {{0, {3, 3}, 1}, {0, {4, 2}, 1}, {1, {2, 2}, 1}, {0, {1, 1}, 2}, {0, {2, 0}, 2}, {2, {9, 9}, 2}});
    ASSERT_TRUE(board) << board.ErrorMessage();
    const DealtBoard& b = board.Value();
    EXPECT_EQ(b.Above(0), std::vector<int>{2});  // (3, 3) lies one step from (2, 2)
    EXPECT_TRUE(b.Above(1).empty());             // (4, 2) two steps away in x
    EXPECT_EQ(b.Above(3), std::vector<int>{2});
    EXPECT_TRUE(b.Above(4).empty());  // (2, 0) two steps away in y
    EXPECT_EQ(b.Below(2), (std::vector<int>{0, 3}));
    // Tiles of one layer never cover each other, however close.
    EXPECT_TRUE(b.Below(0).empty());
    EXPECT_EQ(b.LayerCount(), 3);
}

TEST(DealtBoardTest, RefusesBoardsTheSolverCannotHold) {
    EXPECT_FALSE(DealtBoard::FromTiles({{0, {0, 0}, 0}}));
    EXPECT_FALSE(DealtBoard::FromTiles({{0, {0, 0}, DealtBoard::FaceSlots}}));
    EXPECT_FALSE(DealtBoard::FromTiles({{-1, {0, 0}, 1}}));
    EXPECT_FALSE(
        DealtBoard::FromTiles(std::vector<DealtBoard::Tile>(DealtBoard::MaxTiles + 1, {0, {0, 0}, 1})));
    LevelInfo broken = ThreeLayers();
    // The cells stay as they are while the entries now ask for one set, three tiles, more than
    // there are.
    broken.spawnGroups.push_back(1);
    EXPECT_FALSE(DealtBoard::Deal(broken, 1));
}

}  // namespace
