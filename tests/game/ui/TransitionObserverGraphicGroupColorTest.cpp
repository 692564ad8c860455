/*
 * Checks that a TransitionObserverGraphicGroupColor tints a node's image together with those of
 * its children. The fixture builds a panel with one active and one inactive child, and the tests
 * call ColorTo directly and read the colours back by path. A target is the colour first seen on an
 * image multiplied by the tint, so repeated tints don't build up.
 */
#include "game/ui/TransitionObserverGraphicGroupColor.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::Color;
using engine::Node;
using engine::PointerTestScene;

// These repeat the colours in the template below and have to change with it. Each lowers a
// different channel, so a mix-up between images shows.
const Color kPanel{0.5f, 1, 1, 1}, kIcon{1, 0.5f, 1, 1}, kHidden{1, 1, 0.5f, 1};

class TransitionObserverGraphicGroupColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = AddControl(ui, R"({"name": "Panel", "components": [{"type": "Image", "color": [0.5, 1, 1, 1]},
            {"type": "TransitionObserverGraphicGroupColor"}], "children": [
            {"name": "Icon", "components": [{"type": "Image", "color": [1, 0.5, 1, 1]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Image", "color": [1, 1, 0.5, 1]}]}]})");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use `panel`
        // without checking it.
        ASSERT_NE(panel, nullptr);
        observer = panel->GetComponent<TransitionObserverGraphicGroupColor>();
    }

    // The path must name a node that has an Image, as neither lookup is checked; "." is the panel
    // itself.
    Color ColorOf(const char* path) { return panel->Find(path)->GetComponent<engine::Image>()->GetColor(); }

    PointerTestScene ui;
    Node* panel = nullptr;
    TransitionObserverGraphicGroupColor* observer = nullptr;
};

TEST_F(TransitionObserverGraphicGroupColorTest, EveryDrawableBlendsToItsFirstSeenColourTimesTheTint) {
    const Color tint{0.5f, 0.5f, 0.5f, 0.5f};
    observer->ColorTo(tint, 0.2f);
    ui.runner.Step(1, 0.05);
    Color panelPart = ColorOf(".");
    // Red goes from 0.5 towards 0.25 and is at 0.4375 after a quarter of the time; alpha goes from
    // 1 towards 0.5 and is at 0.875.
    Color expected = Color::Lerp(kPanel, kPanel * tint, 0.25f);
    EXPECT_NEAR(panelPart.r, expected.r, 1e-5);
    EXPECT_NEAR(panelPart.a, expected.a, 1e-5);
    ui.runner.Step(5, 0.05);
    EXPECT_EQ(ColorOf("."), kPanel * tint);
    EXPECT_EQ(ColorOf("Icon"), kIcon * tint);
    EXPECT_EQ(ColorOf("Hidden"), kHidden * tint);
}

TEST_F(TransitionObserverGraphicGroupColorTest, ItAlwaysTintsTheFirstSeenColoursNotTheCurrentOnes) {
    // White leaves the colours as they are, but from here on the observer has seen the icon's own
    // colour.
    observer->ColorTo(Color::White(), 0);
    panel->Find("Icon")->GetComponent<engine::Image>()->SetColor({0, 0, 0, 1});
    observer->ColorTo({1, 1, 1, 0.5f}, 0);
    // Gives (1, 0.5, 1, 0.5). Tinting the current black would give (0, 0, 0, 0.5).
    EXPECT_EQ(ColorOf("Icon"), kIcon * Color(1, 1, 1, 0.5f));
    observer->ColorTo(Color::White(), 0);
    EXPECT_EQ(ColorOf("Icon"), kIcon);
}

TEST_F(TransitionObserverGraphicGroupColorTest, ANewBlendStopsEveryRunningOne) {
    observer->ColorTo({0, 0, 0, 1}, 0.4f);
    // A quarter of the way to black on all three images when the next blend starts.
    ui.runner.Step(2, 0.05);
    observer->ColorTo(Color::White(), 0.1f);
    // Long after the first blends would have ended on black.
    ui.runner.Step(10, 0.05);
    EXPECT_EQ(ColorOf("."), kPanel);
    EXPECT_EQ(ColorOf("Icon"), kIcon);
    EXPECT_EQ(ColorOf("Hidden"), kHidden);
}

}  // namespace
