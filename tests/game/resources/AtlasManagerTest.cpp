/*
 * Checks looking up a sprite by atlas path and frame name, from files in the package folder. SetUp
 * writes one 16 by 8 page with two frames side by side, and the log capture shows whether a lookup
 * complained.
 */
#include "game/resources/AtlasManager.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/game/resources/PackageFolder.h"

namespace {

class AtlasManagerTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStandardError(false);
        package.Write("Atlas/Square.png", package.Png(16, 8));
        package.Write("Atlas/Square.json",
                      R"({"frames": [{"name": "Tile_01", "x": 0, "y": 0, "w": 8, "h": 8},
                                     {"name": "Tile_02", "x": 8, "y": 0, "w": 8, "h": 8, "pivot": [0, 1]}]})");
    }
    void TearDown() override { engine::Log::SetStandardError(true); }

    PackageFolder package;
    engine::LogCapture capture;
};

TEST_F(AtlasManagerTest, GivesTheFrameOfTheAtlasAtThatPath) {
    auto sprite = AtlasManager::GetSprite("Atlas/Square", "Tile_02");
    ASSERT_TRUE(sprite);
    // Tile_02 is the right half of the page, from x = 8, and the only frame with a pivot of its
    // own.
    EXPECT_EQ(sprite->x, 8);
    EXPECT_EQ(sprite->pivot, engine::Vector2(0, 1));
    EXPECT_EQ(sprite->Reference(), "Atlas/Square:Tile_02");
}

TEST_F(AtlasManagerTest, ReadsEachAtlasOnce) {
    auto first = AtlasManager::GetSprite("Atlas/Square", "Tile_01");
    package.Remove("Atlas/Square.png");
    package.Remove("Atlas/Square.json");
    // With both files gone, the same pointer can come only from what the first call kept.
    EXPECT_EQ(AtlasManager::GetSprite("Atlas/Square", "Tile_01"), first);
    EXPECT_TRUE(AtlasManager::GetSprite("Atlas/Square", "Tile_02"));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(AtlasManagerTest, AMissingAtlasOrFrameIsLoggedAndGivesNothing) {
    EXPECT_FALSE(AtlasManager::GetSprite("Atlas/Reward", "Coin"));
    EXPECT_TRUE(capture.Contains("Resource not found Atlas/Reward"));
    // Here the atlas exists and only the frame is missing, so the log must name the frame.
    EXPECT_FALSE(AtlasManager::GetSprite("Atlas/Square", "Tile_99"));
    EXPECT_TRUE(capture.Contains("Tile_99"));
}

}  // namespace
