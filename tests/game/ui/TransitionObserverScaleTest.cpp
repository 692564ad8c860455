/*
 * Checks how a TransitionObserverScale scales its target node when the pointer enters, leaves,
 * presses and releases a button. The tests send pointer events to the scene, step frames of 0.05 s
 * and compare the child's scale with the expected point of the blend. A new event starts from the
 * scale reached so far, and a release is over in half the time that entering or leaving takes.
 */
#include "game/ui/TransitionObserverScale.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::Node;
using engine::PointerTestScene;
using engine::Vector3;

// Only x and y take part in the scaling, so z has to stay exactly 1.
void ExpectScaleNear(Vector3 actual, float xy) {
    EXPECT_NEAR(actual.x, xy, 1e-5);
    EXPECT_NEAR(actual.y, xy, 1e-5);
    EXPECT_EQ(actual.z, 1);
}

// A button that scales its child "Icon" with the default fields.
Node* AddButton(PointerTestScene& ui) {
    return AddControl(ui, R"({"name": "Play", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "TransitionSubject"}, {"type": "TransitionObserverScale", "trTarget": "Icon"}],
        "children": [{"name": "Icon"}]})");
}

TEST(TransitionObserverScaleTest, AQuickReleaseBlendsBackFromWhereverTheShrinkHadReached) {
    PointerTestScene ui;
    Node* button = AddButton(ui);
    ASSERT_NE(button, nullptr);
    Node* icon = button->Find("Icon");
    ui.Down(kInside);
    ui.runner.Step(1, 0.05);
    ExpectScaleNear(icon->LocalScale(), 0.95f);
    ui.Up(kInside);
    ui.runner.Step(1, 0.05);
    // The way back starts at 0.95 and takes two frames, so after one it is halfway to 1.
    // Restarting from the full shrink would give another value.
    ExpectScaleNear(icon->LocalScale(), 0.975f);
    // Half the default duration after the release.
    ui.runner.Step(1, 0.05);
    EXPECT_EQ(icon->LocalScale(), Vector3::One());
    // The magnification the pointer's arrival started was taken over by the press and stays stopped.
    ui.runner.Step(10, 0.05);
    EXPECT_EQ(icon->LocalScale(), Vector3::One());
    // The observer sits on the button but scales only its target, the child.
    EXPECT_EQ(button->LocalScale(), Vector3::One());
}

TEST(TransitionObserverScaleTest, EnterAndExitTakeTheWholeDuration) {
    PointerTestScene ui;
    Node* button = AddButton(ui);
    ASSERT_NE(button, nullptr);
    Node* icon = button->Find("Icon");
    ui.Move(kInside);
    ui.runner.Step(1, 0.05);
    // A quarter of the way to the default magnification of 1.1: 1 + 0.1 * 0.25.
    ExpectScaleNear(icon->LocalScale(), 1.025f);
    ui.runner.Step(1, 0.05);
    ExpectScaleNear(icon->LocalScale(), 1.05f);
    ui.Move(kOutside);
    ui.runner.Step(1, 0.05);
    // Leaving starts from the 1.05 reached, not from 1.1: a quarter of the way back to 1 takes off
    // 0.0125.
    ExpectScaleNear(icon->LocalScale(), 1.0375f);
    ui.runner.Step(4, 0.05);
    EXPECT_EQ(icon->LocalScale(), Vector3::One());
}

TEST(TransitionObserverScaleTest, WithoutATargetItIsLoggedAndNothingScales) {
    PointerTestScene ui;
    Node* button = AddControl(ui, R"({"name": "Play", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "TransitionSubject"}, {"type": "TransitionObserverScale"}]})");
    ASSERT_NE(button, nullptr);
    // Capturing begins once the button is built, so the message is expected from the press or the
    // frames after it.
    engine::LogCapture log;
    ui.Down(kInside);
    ui.Step(20);
    EXPECT_TRUE(log.Contains("TransitionObserverScale on Canvas/Play has no target"));
    EXPECT_EQ(button->LocalScale(), Vector3::One());
}

}  // namespace
