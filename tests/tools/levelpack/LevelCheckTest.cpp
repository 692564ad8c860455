/*
 * Checks the rules a level must keep by starting from a small valid one and breaking one thing at
 * a time. Base builds the valid level, each BrokenCase alters a fresh copy, and LevelCheck::Check
 * must refuse it with a message that names the fault. The first level has stricter rules for its
 * top layer, which get tests of their own. The last tests read levels from JSON text, including
 * the level sources in the content folder.
 */
#include "tools/levelpack/LevelCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The file of level 2: a bottom row of six tiles, covered by a top row of six shifted half a tile.
// Group 1 holds the top layer's first three tiles; the rest are free.
LevelInfo Base() {
    LevelInfo level;
    level.level = 2;
    level.blockInfos = {{0, 2}, {1, 3}};
    // Tests change tiles by index: 0 to 5 are the bottom row and 6 to 11 the top row, left to
    // right. With another order the table would break the wrong tiles.
    for (int x : {-4, -2, 0, 2, 4, 6}) level.cellInfos.push_back({0, 0, {x, 0}});
    for (int x : {-3, -1, 1, 3, 5, 7}) level.cellInfos.push_back({x < 2 ? 1 : 0, 1, {x, 1}});
    // The numbers count sets of three tiles: 2 + 1 + 1 = 4 sets, which is 12 tiles, the same as
    // cellCount.
    level.spawnGroups = {2, 1, 1};
    level.cellCount = 12;
    level.blockCount = 2;
    return level;
}

struct BrokenCase {
    std::string name;
    std::function<void(LevelInfo&)> breakIt;
    // A part of the message, which must say what is wrong and where.
    std::string message;
};

class LevelCheckBrokenTest : public testing::TestWithParam<BrokenCase> {};

// The baseline for the table: were Base itself refused, a refusal there would prove nothing about
// the change.
TEST(LevelCheck, AcceptsALevelThatKeepsEveryRule) {
    engine::Result<void> checked = LevelCheck::Check(Base(), 2);
    EXPECT_TRUE(checked.Ok()) << checked.ErrorMessage();
}

TEST_P(LevelCheckBrokenTest, RefusesItNamingTheFault) {
    LevelInfo level = Base();
    GetParam().breakIt(level);
    engine::Result<void> checked = LevelCheck::Check(level, 2);
    ASSERT_FALSE(checked.Ok());
    EXPECT_NE(checked.ErrorMessage().find(GetParam().message), std::string::npos) << checked.ErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheckBrokenTest,
    testing::Values(
        BrokenCase{"TilesOfOneLayerOverlap",
                   [](LevelInfo& l) {
                       // Moves the second tile from (-2, 0) to one step from (-4, 0) on both axes.
                       // Tiles two steps apart only touch, as the rows of Base show.
                       l.cellInfos[1].key = {-3, 1};
                   },
                   "the tiles at (-4, 0) and (-3, 1) on layer 0 overlap"},
        BrokenCase{"TilesOfOneLayerOverlapDiagonally",
                   [](LevelInfo& l) {
                       l.cellInfos[7].key = {-2, 2};
                   },
                   "the tiles at (-3, 1) and (-2, 2) on layer 1 overlap"},
        BrokenCase{"TileOffTheRightEdge",
                   [](LevelInfo& l) {
                       l.cellInfos[11].key = {9, 1};
                   },
                   "the tile at (9, 1) on layer 1 lies off the board"},
        BrokenCase{"TileOffTheBottomEdge",
                   [](LevelInfo& l) {
                       l.cellInfos[0].key = {-4, -9};
                   },
                   "the tile at (-4, -9) on layer 0 lies off the board"},
        BrokenCase{"TileOnAMissingLayer", [](LevelInfo& l) { l.cellInfos[11].blockId = 2; },
                   "lies on layer 2, but the level has 2 layers"},
        BrokenCase{"LayerIdIsNotItsPosition", [](LevelInfo& l) { l.blockInfos[1].id = 5; },
                   "layer 1 has the id 5"},
        BrokenCase{"EmptyLayer",
                   [](LevelInfo& l) {
                       // The new layer gets its position as id and blockCount is raised with it,
                       // so the missing tiles are the only fault.
                       l.blockInfos.push_back({2, 0});
                       l.blockCount = 3;
                   },
                   "layer 2 has no tiles"},
        BrokenCase{"CellCountDiffers", [](LevelInfo& l) { l.cellCount = 11; }, "\"cellCount\" is 11"},
        BrokenCase{"BlockCountDiffers", [](LevelInfo& l) { l.blockCount = 3; }, "\"blockCount\" is 3"},
        BrokenCase{"LevelNumberDiffersFromTheFile", [](LevelInfo& l) { l.level = 3; },
                   "but the file is level"},
        BrokenCase{"FreeTilesDoNotFillTheSets",
                   [](LevelInfo& l) {
                       // Now 2 + 1 + 2 = 5 sets ask for 15 tiles, but the level has 12.
                       l.spawnGroups = {2, 1, 2};
                   },
                   "the faces cannot be dealt"},
        BrokenCase{"FixedGroupNotWholeSets", [](LevelInfo& l) { l.cellInfos[10].id = 1; },
                   "tile group 1 has 4 tiles"},
        BrokenCase{"MoreGroupsThanFaces",
                   [](LevelInfo& l) {
                       // Together with group 1 on tiles 6 to 8 this makes four groups of three.
                       // Each is a whole set, so only the number of groups is wrong.
                       for (int i : {0, 1, 2}) l.cellInfos[i].id = 2;
                       for (int i : {3, 4, 5}) l.cellInfos[i].id = 3;
                       for (int i : {9, 10, 11}) l.cellInfos[i].id = 4;
                   },
                   "4 fixed tile groups, but spawnGroups has only 3"}),
    [](const testing::TestParamInfo<BrokenCase>& param) { return param.param.name; });

// The first level's top layer: whole triples of fixed groups, at most three of them.
LevelInfo FirstPlay() {
    LevelInfo level = Base();
    level.level = LevelCheck::FirstPlayLevel;
    for (int i = 6; i < 12; ++i) level.cellInfos[i].id = i < 9 ? 1 : 2;
    return level;
}

TEST(LevelCheck, FirstLevelWithATopLayerOfFixedTriplesPasses) {
    const LevelInfo level = FirstPlay();
    engine::Result<void> checked = LevelCheck::Check(level, level.level);
    EXPECT_TRUE(checked.Ok()) << checked.ErrorMessage();
}

TEST(LevelCheck, FirstLevelRefusesAFreeTileOnTop) {
    // Base's top layer holds free tiles; elsewhere that is fine, on the first level it is not.
    LevelInfo level = Base();
    level.level = LevelCheck::FirstPlayLevel;
    engine::Result<void> checked = LevelCheck::Check(level, level.level);
    ASSERT_FALSE(checked.Ok());
    EXPECT_NE(checked.ErrorMessage().find("top layer holds a free tile at (3, 1)"), std::string::npos)
        << checked.ErrorMessage();
}

TEST(LevelCheck, FirstLevelRefusesTriplesSplitOverTwoLayers) {
    // Both groups are whole sets, but four tiles of group 1 and two of group 2 lie on top: the guide's
    // layer alone cannot empty the bar.
    LevelInfo level = FirstPlay();
    // Group 1 ends up with six tiles, 6, 7, 8 and 11 on top and 0 and 1 below; group 2 has three,
    // 9 and 10 on top and 2 below.
    level.cellInfos[11].id = 1;
    level.cellInfos[0].id = 1;
    level.cellInfos[1].id = 1;
    level.cellInfos[2].id = 2;
    engine::Result<void> checked = LevelCheck::Check(level, level.level);
    ASSERT_FALSE(checked.Ok());
    EXPECT_NE(checked.ErrorMessage().find("4 tiles of group 1, not whole triples"), std::string::npos)
        << checked.ErrorMessage();
}

TEST(LevelCheck, FirstLevelRefusesMoreThanThreeFacesOnTop) {
    LevelInfo level;
    level.level = LevelCheck::FirstPlayLevel;
    level.blockInfos = {{0, 0}};
    // Groups 1 to 4 get three tiles each, set out two steps apart in rows of seven and five. Tile
    // 8 gets group 8 / 3 + 1 = 3 and lies at (-6 + 2 x 1, 2) = (-4, 2).
    for (int i = 0; i < 12; ++i) level.cellInfos.push_back({i / 3 + 1, 0, {-6 + 2 * (i % 7), i < 7 ? 0 : 2}});
    // One set for each of four faces accounts for the 12 tiles, which leaves the four groups on
    // top as the fault.
    level.spawnGroups = {1, 1, 1, 1};
    level.cellCount = 12;
    level.blockCount = 1;
    engine::Result<void> checked = LevelCheck::Check(level, level.level);
    ASSERT_FALSE(checked.Ok());
    EXPECT_NE(checked.ErrorMessage().find("holds 4 fixed groups"), std::string::npos)
        << checked.ErrorMessage();
}

TEST(LevelCheck, ReadsTheSourceFormAndRefusesBrokenJson) {
    engine::Result<LevelInfo> read = LevelCheck::Read(
        R"({"level": 2, "blockInfos": [{"id": 0, "direction": 1}],
            "cellInfos": [{"id": 0, "blockId": 0, "key": {"x": 2, "y": -1}}], "spawnGroups": [1]})");
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    // The text names no capacity, so 7 is the value a level gets by default.
    EXPECT_EQ(read.Value().resultCapacity, 7);
    EXPECT_EQ(read.Value().cellInfos.at(0).key, (Vector2Int{2, -1}));
    EXPECT_FALSE(LevelCheck::Read(R"({"cellInfos": [{"key": {"x": 2}}]})").Ok());
    EXPECT_FALSE(LevelCheck::Read(R"({"level": 2,)").Ok());
}

// What the build seals must keep every rule under the number its file name gives.
TEST(LevelCheck, EveryShippedLevelSourcePasses) {
    const std::filesystem::path folder = std::filesystem::path(TEST_SOURCE_DIR) / "../content/levels";
    int checkedFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        engine::Result<LevelInfo> level = LevelCheck::Read(text.str());
        // An unreadable file ends the test here, while a level that breaks a rule is reported and
        // the loop goes on.
        ASSERT_TRUE(level.Ok()) << level.ErrorMessage();
        // The file name must start with a number: 12.json is checked as level 12, and std::stoi
        // throws on a name without one.
        engine::Result<void> checked =
            LevelCheck::Check(level.Value(), std::stoi(entry.path().stem().string()));
        EXPECT_TRUE(checked.Ok()) << checked.ErrorMessage();
        ++checkedFiles;
    }
    // Without this the test would pass on an empty folder.
    EXPECT_GE(checkedFiles, 10);
}

}  // namespace
