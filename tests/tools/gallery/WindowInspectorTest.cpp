/*
 * Builds a small scene with one window, puts labels on it and compares the faults and notes
 * WindowInspector reports with those expected. The fixture makes the canvas, window and panel; a
 * test adds its labels and then calls Inspect, which sets up a new checker and inspector over the
 * shared language table. Rows a test needs must be in that table before the call. Notes and the
 * count of texts are read from the inspector afterwards, as it is null until then.
 */
#include "tools/gallery/WindowInspector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace {

// A 540 x 960 screen showing a 1080 x 1920 canvas, and on it a window with a panel of 800 x 600 at the
// centre that carries one label.
struct LabelCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    engine::Vector2 position;
    engine::Vector2 size;
    engine::HorizontalWrapMode overflow;
    // Adds a RectMask to the panel, which turns the fault for the same overflowing text from "past
    // its frame" into "cut off by a mask".
    bool maskedPanel;
    // A part of the one fault expected; empty for none.
    const char* fault;
};

class WindowInspectorTest : public ::testing::TestWithParam<LabelCase> {
protected:
    WindowInspectorTest() {
        canvasNode = scene.CreateRoot("UIRoot");
        // Half a screen pixel per canvas unit: 1080 x 0.5 = 540 and 1920 x 0.5 = 960. Positions
        // and sizes in these tests are in canvas units.
        canvasNode->AddComponent<engine::Canvas>()->SetMetrics({1080, 1920}, 0.5f, {540, 960});
        window = canvasNode->AddChild("SomeWindow");
        // Anchors at opposite corners with no size delta stretch the window over the whole canvas,
        // so text beside the panel can still be inside the window.
        window->SetAnchorMin({0, 0});
        window->SetAnchorMax({1, 1});
        window->SetSizeDelta({0, 0});
        panel = window->AddChild("Panel");
        panel->SetSizeDelta({800, 600});
        panel->AddComponent<engine::Image>();
    }
    // Returns the text so that a test can change its overflow, alpha or enabled state before
    // inspecting. The scene keeps the node; callers must not delete it.
    engine::Text* AddLabel(engine::Node* parent, const std::string& content, engine::Vector2 position,
                           engine::Vector2 size) {
        engine::Node* node = parent->AddChild("Label");
        node->SetAnchoredPosition(position);
        node->SetSizeDelta(size);
        auto* text = node->AddComponent<engine::Text>();
        text->SetFontSize(48);
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->SetText(content);
        return text;
    }
    // Each call replaces the checker and the inspector, so the notes and the count are those of
    // the latest run. Both are members because tests read the inspector after this returns.
    std::vector<std::string> Inspect(Language language = Language::English) {
        check = std::make_unique<TranslationCheck>(table, language);
        inspector = std::make_unique<WindowInspector>(*check, engine::Vector2{540, 960});
        return inspector->Inspect(*canvasNode, *window);
    }

    // Declared first and so destroyed last, after the inspector, the checker and the table. The
    // three node pointers below point into it and own nothing.
    engine::Scene scene;
    engine::Node* canvasNode = nullptr;
    engine::Node* window = nullptr;
    engine::Node* panel = nullptr;
    LanguageData::Dictionary table;
    std::unique_ptr<TranslationCheck> check;
    std::unique_ptr<WindowInspector> inspector;
};

TEST_P(WindowInspectorTest, ALabelDrawsWithinItsFrameUncutAndOnScreen) {
    const LabelCase& c = GetParam();
    if (c.maskedPanel) panel->AddComponent<engine::RectMask>();
    AddLabel(panel, c.text, c.position, c.size)->SetHorizontalOverflow(c.overflow);
    const std::vector<std::string> faults = Inspect();
    // Made a std::string to compare the contents, not the pointer. The message with front() is
    // evaluated just when the expectation fails, when the list has an entry.
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(faults.empty()) << faults.front();
    } else {
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        // rfind from position 0 can match at the very start alone, so this is a prefix test. The
        // path begins below the window, without "UIRoot" or "SomeWindow".
        EXPECT_EQ(faults[0].rfind("Panel/Label \"", 0), 0u) << faults[0];
    }
    EXPECT_EQ(inspector->TextsSeen(), 1);
}

constexpr auto Wrap = engine::HorizontalWrapMode::Wrap;
constexpr auto Overflow = engine::HorizontalWrapMode::Overflow;

// The panel reaches from -300 to 300 in height and the canvas from -960 to 960. BesideThePanel
// spans -420 to -340, clear of the panel but on screen; OffTheScreen spans -1040 to -960, wholly
// below the edge. The overflowing labels are 600 wide in a panel of 800, so it is their drawn text
// that goes past, not their rectangle.
INSTANTIATE_TEST_SUITE_P(
    Labels, WindowInspectorTest,
    ::testing::Values(LabelCase{"Fits", "Watch a video", {0, 0}, {600, 100}, Wrap, false, ""},
                      LabelCase{"WrapsWithinThePanel",
                                "A longer sentence that wraps over lines",
                                {0, 0},
                                {600, 300},
                                Wrap,
                                false,
                                ""},
                      LabelCase{"RunsPastThePanel",
                                "A sentence that does not wrap at all here",
                                {0, 0},
                                {600, 100},
                                Overflow,
                                false,
                                "past its frame Panel"},
                      LabelCase{"CutByTheMask",
                                "A sentence that does not wrap at all here",
                                {0, 0},
                                {600, 100},
                                Overflow,
                                true,
                                "cut off by a mask"},
                      // A caption set under the panel, with the window's screen under it.
                      LabelCase{"BesideThePanel", "Loading", {0, -380}, {600, 80}, Wrap, false, ""},
                      LabelCase{
                          "OffTheScreen", "Loading", {0, -1000}, {600, 80}, Wrap, false, "off the screen"},
                      LabelCase{"MissingGlyphs",
                                "Coins \uE000\uE001",
                                {0, 0},
                                {600, 100},
                                Wrap,
                                false,
                                "no font has a glyph for U+E000, U+E001"}),
    [](const ::testing::TestParamInfo<LabelCase>& labelCase) { return std::string(labelCase.param.name); });

TEST_F(WindowInspectorTest, OnlyVisibleTextsAreLookedAt) {
    // A missing glyph that nobody sees is nobody's problem: a faded group, a clear colour, an inactive node,
    // a disabled label and blank text.
    engine::Node* faded = panel->AddChild("Faded");
    faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    AddLabel(faded, "\uE000", {0, 0}, {300, 100});
    AddLabel(panel, "\uE000", {0, 0}, {300, 100})->SetAlpha(0);
    AddLabel(panel, "\uE000", {0, 0}, {300, 100})->GetNode()->SetActive(false);
    AddLabel(panel, "\uE000", {0, 0}, {300, 100})->SetEnabled(false);
    AddLabel(panel, " \n ", {0, 0}, {300, 100});
    // Outside the window.
    AddLabel(canvasNode, "\uE000", {0, 0}, {300, 100});
    EXPECT_TRUE(Inspect().empty());
    // The blank label has no missing glyph to report, so this count is what shows that it was
    // skipped too.
    EXPECT_EQ(inspector->TextsSeen(), 0);
}

// Four labels, one note: "Continue" does not fit in 120 units, while each word of "Go on now" fits
// in 300.
TEST_F(WindowInspectorTest, AWordWiderThanItsLabelIsNotedNotFaulted) {
    AddLabel(panel, "Continue", {0, 200}, {120, 200});
    AddLabel(panel, "Go on now", {0, 0}, {300, 200});
    // Japanese breaks between any two characters, and a label that does not wrap breaks nothing.
    AddLabel(panel, "続けてください", {0, -100}, {120, 200});
    AddLabel(panel, "Continue", {0, -200}, {700, 80})
        ->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    EXPECT_TRUE(Inspect().empty());
    ASSERT_EQ(inspector->Notes().size(), 1u);
    EXPECT_NE(inspector->Notes()[0].find("the word \"Continue\" is wider than the label"), std::string::npos)
        << inspector->Notes()[0];
}

// The key is a fault in both languages, but "Start" is one in Japanese alone. Faults are expected
// in the order the labels were added.
TEST_F(WindowInspectorTest, EachTextIsCheckedInThePlayersLanguage) {
    XlsxInfo::LanguageInfo row;
    row.Key = "开始按钮";
    row.English = "Start";
    row.Japanese = "スタート";
    table.emplace(row.Key, row);
    AddLabel(panel, "Start", {0, 100}, {600, 100});
    AddLabel(panel, "スタート", {0, 0}, {600, 100});
    AddLabel(panel, "开始按钮", {0, -100}, {600, 100});
    EXPECT_EQ(Inspect(Language::English).size(), 1u);
    const std::vector<std::string> faults = Inspect(Language::Japanese);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("\"Start\": has words that no Japanese text uses"), std::string::npos)
        << faults[0];
    EXPECT_NE(faults[1].find("shows the language-table key"), std::string::npos) << faults[1];
}

}  // namespace
