/*
 * Steps an image through a list of sprites at a fixed interval and checks which one is showing.
 * Build makes a node with an Image and the flip book from JSON, using an interval of 0.1 s. The
 * tests then advance frames of 0.06 s and compare the sprite reference with the index.
 */
#include "game/effects/RotateAndFlyImage.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

struct RotateAndFlyImageTest : testing::Test {
    // This logging switch is global, so TearDown has to turn it back on for later tests.
    void SetUp() override { engine::Log::SetStandardError(false); }
    void TearDown() override { engine::Log::SetStandardError(true); }

    engine::HeadlessRunner runner;
    engine::Node* node = nullptr;
    engine::Image* image = nullptr;
    RotateAndFlyImage* flipBook = nullptr;

    void Build(nlohmann::json sprites) {
        nlohmann::json tree = {{"name", "Coin"},
                               {"components",
                                {{{"type", "Image"}},
                                 {{"type", "RotateAndFlyImage"}, {"interval", 0.1}, {"sprites", sprites}}}}};
        auto built = engine::Template::Parse(tree.dump(), "coin.json");
        ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
        node = runner.GetScene().AdoptRoot(std::move(built).Value());
        image = node->GetComponent<engine::Image>();
        flipBook = node->GetComponent<RotateAndFlyImage>();
    }
};

TEST_F(RotateAndFlyImageTest, OneSpriteKeepsShowing) {
    Build({"Coins:spin0"});
    // The 1.2 s cover many intervals, so the index has to wrap back to 0 again and again.
    for (int i = 0; i < 20; ++i) {
        runner.Step(1, 0.06);
        EXPECT_EQ(image->SpriteReference(), "Coins:spin0");
    }
}

TEST_F(RotateAndFlyImageTest, StepsToTheNextSpriteOnceTheIntervalIsPassed) {
    Build({"Coins:spin0", "Coins:spin1", "Coins:spin2"});
    runner.Step(1, 0.06);
    // The test does not assume which sprite comes first; it takes the index it finds, checks the
    // range and counts on from there.
    int start = flipBook->Index();
    ASSERT_GE(start, 0);
    ASSERT_LT(start, 3);
    EXPECT_EQ(image->SpriteReference(), "Coins:spin" + std::to_string(start));
    // 0.06 s a frame passes the 0.1 s interval every second frame.
    for (int turn = 1; turn <= 6; ++turn) {
        // Twelve frames add up to 0.72 s but must give just six steps, so the 0.02 s left over at
        // each step is not carried forward.
        runner.Step(1, 0.06);
        runner.Step(1, 0.06);
        int expected = (start + turn) % 3;
        EXPECT_EQ(flipBook->Index(), expected);
        EXPECT_EQ(image->SpriteReference(), "Coins:spin" + std::to_string(expected));
    }
}

TEST_F(RotateAndFlyImageTest, NoSpritesLeavesTheImageAlone) {
    Build(nlohmann::json::array());
    // The frames last 0.6 s, long enough for a step to fall due while there is no sprite to pick.
    runner.Step(10, 0.06);
    EXPECT_EQ(image->SpriteReference(), "");
}

}  // namespace
