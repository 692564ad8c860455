/*
 * Checks that a level's clone shares none of its lists, and that a level survives the way to JSON
 * text and back. One helper builds the same level afresh on each call, so a copy that was changed
 * or parsed can be held against an untouched one.
 */
#include "game/board/LevelInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonRecords.h"

namespace {

LevelInfo TwoLayers() {
    LevelInfo level;
    level.level = 4;
    level.blockInfos = {{0, 2}, {1, 3}};
    level.cellInfos = {{5, 0, {0, 0}}, {5, 0, {2, 0}}, {5, 1, {1, 0}}};
    level.spawnGroups = {1};
    return level;
}

TEST(LevelInfoTest, CloneSharesNoList) {
    const LevelInfo original = TwoLayers();
    LevelInfo clone = original.Clone();
    EXPECT_EQ(clone, original);

    // The edits change an element's field, a list's length and two further lists, so a clone that
    // shared a list would show up in the original.
    clone.cellInfos[0].id = 17;
    clone.cellInfos.pop_back();
    clone.blockInfos[1].direction = 0;
    clone.spawnGroups.push_back(2);
    EXPECT_EQ(original, TwoLayers());
}

TEST(LevelInfoTest, AbsentKeysKeepTheirDefaults) {
    engine::Result<LevelInfo> level = engine::JsonRecords::ParseRecord<LevelInfo>(
        R"({"cellInfos": [{}, {"id": 3, "key": {"x": -2, "y": 4}}], "blockInfos": [{"direction": 1}]})");
    ASSERT_TRUE(level.Ok()) << level.ErrorMessage();
    EXPECT_EQ(level.Value().level, 0);
    EXPECT_EQ(level.Value().resultCapacity, 7);
    EXPECT_TRUE(level.Value().spawnGroups.empty());
    EXPECT_EQ(level.Value().blockInfos, (std::vector<BlockInfo>{{0, 1}}));
    // An empty object still makes a cell, with zeros throughout.
    EXPECT_EQ(level.Value().cellInfos, (std::vector<CellInfo>{{0, 0, {0, 0}}, {3, 0, {-2, 4}}}));
}

TEST(LevelInfoTest, WritesTheKeyAsAnObjectThatReadsBack) {
    const std::string text = engine::JsonRecords::ToJsonText(TwoLayers());
    EXPECT_NE(text.find(R"("key":{"x":2,"y":0})"), std::string::npos) << text;
    engine::Result<LevelInfo> back = engine::JsonRecords::ParseRecord<LevelInfo>(text);
    ASSERT_TRUE(back.Ok()) << back.ErrorMessage();
    EXPECT_EQ(back.Value(), TwoLayers());
}

}  // namespace
