/*
 * Checks how a ContentSizeFitter sizes its node from the minimum and preferred sizes that another
 * component on that node reports. FitterScene supplies a panel with a label carrying
 * WrappingContent, whose height depends on its current width, so the order in which the axes are
 * fitted shows in the result. A test adds the fitter, sets its modes and calls Step, and then
 * reads the node's rectangle. The last test builds the component from template text instead and
 * needs no scene.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

using FitMode = ContentSizeFitter::FitMode;

// Content of a fixed area that wraps: the narrower the node, the taller it wants to be.
class WrappingContent : public Component, public ILayoutElement {
public:
    float MinWidth() const override { return minWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredWidth() const override { return preferredWidth; }
    // Reads the width the node has at the moment of the call, so the answer is right only once the
    // width is fitted: 2400 / 120 = 20, but 2400 / 100 = 24 at the unfitted width.
    float PreferredHeight() const override { return area / GetNode()->GetRect().width; }

    float minWidth = 30, minHeight = 10, preferredWidth = 120, area = 2400;
};

// Lets template text name this type, which the template test below relies on.
ENGINE_COMPONENT(WrappingContent);

// The node and content pointers refer into the runner's scene, so they are valid only while this
// object lives.
struct FitterScene {
    FitterScene() {
        node = runner.GetScene().CreateRoot("Panel")->AddChild("Label");
        content = node->AddComponent<WrappingContent>();
    }
    HeadlessRunner runner;
    Node* node;
    WrappingContent* content;
};

TEST(ContentSizeFitterTest, FitsEachAxisAsAskedWidthFirst) {
    struct Case {
        FitMode horizontal, vertical;
        Vector2 size;
    };
    // The label starts at 100 by 100, and an unconstrained axis keeps that value. In the first row
    // a height fitted before the width would come out as 24 instead of 20.
    const Case cases[] = {
        {FitMode::PreferredSize, FitMode::PreferredSize, {120, 20}},
        {FitMode::Unconstrained, FitMode::PreferredSize, {100, 24}},
        {FitMode::PreferredSize, FitMode::Unconstrained, {120, 100}},
        {FitMode::MinSize, FitMode::MinSize, {30, 10}},
        {FitMode::Unconstrained, FitMode::Unconstrained, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << "x" << c.size.y);
        FitterScene s;
        auto* fitter = s.node->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(c.horizontal);
        fitter->SetVerticalFit(c.vertical);
        s.runner.Step();
        EXPECT_EQ(s.node->GetRect().Size(), c.size);
    }
}

TEST(ContentSizeFitterTest, ThePreferredSizeIsNeverBelowTheMinimum) {
    FitterScene s;
    // Puts the preferred width of 10 under the minimum of 30, so the fitter has to take the larger
    // of the two.
    s.content->preferredWidth = 10;
    auto* fitter = s.node->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 30);
}

TEST(ContentSizeFitterTest, ResizesAgainOnlyWhenMarkedForRebuild) {
    FitterScene s;
    auto* fitter = s.node->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(FitMode::PreferredSize);
    s.runner.Step();
    // Writing the field directly tells the layout nothing, so the next step leaves the width at
    // 120.
    s.content->preferredWidth = 200;
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 120);
    // Marking resizes nothing by itself here; the new width of 200 is checked after the following
    // step.
    LayoutRebuilder::MarkLayoutForRebuild(*s.node);
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 200);
}

TEST(ContentSizeFitterTest, KeepsTheAnchorsItIsGiven) {
    FitterScene s;
    // With anchors at 0 and 1 the width is the parent's 300 plus the size delta, so reaching 120
    // takes a delta of 120 - 300 = -180.
    s.node->Parent()->SetSizeDelta({300, 300});
    s.node->SetAnchorMin({0, 0.5f});
    s.node->SetAnchorMax({1, 0.5f});
    s.node->AddComponent<ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 120);
    EXPECT_EQ(s.node->SizeDelta().x, -180);
    EXPECT_EQ(s.node->AnchorMax(), Vector2(1, 0.5f));
}

TEST(ContentSizeFitterTest, AnInactiveNodeWaitsUntilItIsActiveAgain) {
    FitterScene s;
    s.node->SetActive(false);
    s.node->AddComponent<ContentSizeFitter>()->SetHorizontalFit(FitMode::PreferredSize);
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 100);
    // Activation alone is enough to get the pending fit done at the next step, with no explicit
    // mark for rebuild.
    s.node->SetActive(true);
    s.runner.Step();
    EXPECT_EQ(s.node->GetRect().width, 120);
}

TEST(ContentSizeFitterTest, TemplatesNameTheFitModes) {
    auto built = Template::Parse(R"({"name": "Label", "components": [{"type": "WrappingContent"},
        {"type": "ContentSizeFitter", "horizontalFit": "MinSize", "verticalFit": "PreferredSize"}]})",
                                 "label.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    auto* fitter = built.Value()->GetComponent<ContentSizeFitter>();
    EXPECT_EQ(fitter->HorizontalFit(), FitMode::MinSize);
    EXPECT_EQ(fitter->VerticalFit(), FitMode::PreferredSize);

    // "Preferred" is no mode name, so parsing fails as a whole and the message has to quote the
    // rejected word.
    auto bad = Template::Parse(R"({"name": "Label", "components": [{"type": "ContentSizeFitter",
        "verticalFit": "Preferred"}]})",
                               "label.json");
    ASSERT_FALSE(bad.Ok());
    EXPECT_NE(bad.ErrorMessage().find("Preferred"), std::string::npos) << bad.ErrorMessage();
}

}  // namespace
}  // namespace engine
