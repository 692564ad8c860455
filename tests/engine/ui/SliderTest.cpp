/*
 * Checks how a slider clamps and rounds its value, tells its listeners, and places its fill and
 * handle by the value's share of the range. The first three tests call setters directly and need
 * no frame. The last two use SliderScene and feed pointer input, which takes effect when a frame
 * is stepped.
 */
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/PointerTestScene.h"

namespace engine {
namespace {

TEST(SliderTest, TheValueStaysInItsRange) {
    struct Case {
        float minValue, maxValue;
        bool wholeNumbers;
        float set, value, normalized;
    };
    // The normalized value comes from the rounded one: 3.4 becomes 3, and 3 of 10 is 0.3. An empty
    // range such as 5..5 gives 0 instead of dividing by zero.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f},
        {0, 1, false, 1.5f, 1, 1},
        {0, 1, false, -2, 0, 0},
        {0, 10, true, 3.4f, 3, 0.3f},
        {0, 10, true, 3.6f, 4, 0.4f},
        {2, 4, false, 3, 3, 0.5f},
        {5, 5, false, 7, 5, 0},
    };
    PointerTestScene ui;
    auto* slider = ui.canvasRoot->AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minValue << ".." << c.maxValue << " set " << c.set);
        // Widens the range before each case so that nothing carries over. Going straight from 2..4
        // to 5..5, for example, would put the minimum above the old maximum for a moment.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(-100);
        slider->SetMaxValue(100);
        slider->SetValue(-100);
        slider->SetMinValue(c.minValue);
        slider->SetMaxValue(c.maxValue);
        slider->SetWholeNumbers(c.wholeNumbers);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_FLOAT_EQ(slider->NormalizedValue(), c.normalized);
    }
}

TEST(SliderTest, ListenersHearChangesOnlyAndANarrowerRangeClampsTheValue) {
    PointerTestScene ui;
    auto* slider = ui.canvasRoot->AddComponent<Slider>();
    slider->SetMaxValue(10);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->SetValue(8);
    slider->SetValue(8);
    slider->SetValueWithoutNotify(9);
    // The silent 9 is above the new maximum, so it is clamped to 5, and that change is reported.
    slider->SetMaxValue(5);
    EXPECT_EQ(heard, (std::vector<float>{8, 5}));
}

TEST(SliderTest, TheFillAndTheHandleFollowTheValue) {
    PointerTestScene ui;
    Node* node = ui.AddRect("Volume", {100, 190}, {200, 20});
    Node* fill = ui.AddRect(node, "Fill", {100, 190}, {200, 20});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    Node* handle = ui.AddRect(node, "Handle", {190, 185}, {20, 30});
    auto* slider = node->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetMaxValue(4);
    slider->SetValue(1);
    EXPECT_EQ(fill->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->AnchorMax(), Vector2(0.25f, 1));
    EXPECT_EQ(handle->AnchorMin(), Vector2(0.25f, 0.5f));
    EXPECT_EQ(handle->AnchorMax(), Vector2(0.25f, 0.5f));
    // The value stays 1, but its share of the range grows from 1/4 to 1/2, so the fill has to
    // move.
    slider->SetMaxValue(2);
    EXPECT_EQ(fill->AnchorMax(), Vector2(0.5f, 1));
}

// The slider spans x 100..300; its handle moves in an area inset by 20 on each side (x 120..280).
struct SliderScene {
    SliderScene() {
        node = ui.AddRect("Volume", {100, 190}, {200, 20});
        Node* area = ui.AddRect(node, "HandleArea", {120, 190}, {160, 20});
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({1, 1});
        // With the anchors stretched over the slider, these offsets give the inset of 20 on each
        // side.
        area->SetOffsetMin({20, 0});
        area->SetOffsetMax({-20, 0});
        handle = ui.AddRect(area, "Handle", {110, 185}, {20, 30});
        slider = node->AddComponent<Slider>();
        slider->SetHandleRect(handle);
        slider->SetMaxValue(100);
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
    // Declared before the scene, so it outlives the slider whose listener writes to it.
    std::vector<float> heard;
    PointerTestScene ui;
    Node* node;
    Node* handle;
    Slider* slider;
};

TEST(SliderTest, PressingAndDraggingSetTheValueAlongTheHandlesArea) {
    SliderScene s;
    // The area runs from x 120 to 280, so 160 is (160 - 120) / 160 = 0.25 of the way, or 25 of
    // 100.
    s.ui.Down({160, 200});
    s.ui.Step();
    EXPECT_FLOAT_EQ(s.slider->Value(), 25);
    // A slider follows at once, without waiting for the drag threshold; beyond the ends it stops.
    s.ui.Move({164, 200});
    // Both moves fall in one frame, yet each is reported: 164 gives 27.5 and 390 stops at 100. The
    // height does not matter, even outside the slider.
    s.ui.Move({390, 300});
    s.ui.Step();
    s.ui.Move({10, 0});
    s.ui.Up({10, 0});
    s.ui.Step();
    EXPECT_EQ(s.heard, (std::vector<float>{25, 27.5f, 100, 0}));
    EXPECT_EQ(s.handle->AnchorMin().x, 0);
}

TEST(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    SliderScene s;
    s.slider->SetInteractable(false);
    s.ui.Down({160, 200});
    s.ui.Move({250, 200});
    s.ui.Up({250, 200});
    s.ui.Step();
    EXPECT_TRUE(s.heard.empty());
}

}  // namespace
}  // namespace engine
