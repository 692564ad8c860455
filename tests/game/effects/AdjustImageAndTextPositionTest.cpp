/*
 * Builds a node from JSON with images of known widths, runs one frame and checks that the
 * component has set them in a row centred on the node. Each Row holds the widths, the gap between
 * neighbours and the local x expected for each item's centre. Inactive images and bare nodes are
 * mixed in as children, so a layout that counted them would miss the expected numbers.
 */
#include "game/effects/AdjustImageAndTextPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

struct Row {
    std::vector<float> widths;
    float space;
    std::vector<float> xs;
};

class AdjustImageAndTextPositionTest : public testing::TestWithParam<Row> {};

TEST_P(AdjustImageAndTextPositionTest, CentresTheVisibleItemsOnTheNode) {
    const Row& row = GetParam();
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < row.widths.size(); ++i) {
        // Hidden images and nodes with nothing to show sit between the items and take no room.
        children.push_back({{"name", "Hidden"},
                            {"active", false},
                            {"sizeDelta", {500, 10}},
                            {"components", {{{"type", "Image"}}}}});
        // This node is active but has no component to draw with, so being active is not enough to
        // earn a place in the row.
        children.push_back({{"name", "Empty"}, {"sizeDelta", {700, 10}}});
        // The x of 999 must be overwritten by the layout, while the y of 7 must come through
        // unchanged.
        children.push_back({{"name", "Item" + std::to_string(i)},
                            {"sizeDelta", {row.widths[i], 40}},
                            {"anchoredPosition", {999, 7}},
                            {"components", {{{"type", "Image"}}}}});
    }
    nlohmann::json tree = {{"name", "Reward"},
                           {"anchoredPosition", {200, 300}},
                           {"components", {{{"type", "AdjustImageAndTextPosition"}, {"space", row.space}}}},
                           {"children", children}};
    auto built = engine::Template::Parse(tree.dump(), "reward.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().AdoptRoot(std::move(built).Value());
    runner.Step();
    ASSERT_EQ(row.widths.size(), row.xs.size());
    for (std::size_t i = 0; i < row.xs.size(); ++i) {
        engine::Node* item = node->FindChild("Item" + std::to_string(i));
        EXPECT_FLOAT_EQ(item->LocalPosition().x, row.xs[i]) << i;
        EXPECT_FLOAT_EQ(item->LocalPosition().y, 7) << i;
    }
}

// For widths 40 and 60 with a gap of 10 the row is 110 wide and starts at -55, so the centres are
// -55 + 20 = -35 and -55 + 40 + 10 + 30 = 25.
INSTANTIATE_TEST_SUITE_P(Rows, AdjustImageAndTextPositionTest,
                         testing::Values(Row{{50}, 10, {0}}, Row{{40, 60}, 10, {-35, 25}},
                                         Row{{20, 20, 20}, 5, {-25, 0, 25}},
                                         Row{{30, 80, 10}, 0, {-45, 10, 55}}));

}  // namespace
