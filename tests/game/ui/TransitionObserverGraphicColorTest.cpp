/*
 * Checks how a TransitionObserverGraphicColor moves an image from its current colour to a target
 * over a given time. Each test builds a black panel through the fixture, calls ColorTo, then
 * advances the scene by frames of 0.05 s and compares the image's colour with a hand-calculated
 * blend. Colours on the way are compared with a tolerance, end colours exactly. The time scale is
 * engine-wide state, so it has to return to 1 before another test runs.
 */
#include "game/ui/TransitionObserverGraphicColor.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "tests/game/ui/ControlTemplate.h"

namespace {

using engine::AnimatorUpdateMode;
using engine::Color;
using engine::Node;
using engine::PointerTestScene;

const Color kBlack{0, 0, 0, 1};

void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5);
    EXPECT_NEAR(actual.g, expected.g, 1e-5);
    EXPECT_NEAR(actual.b, expected.b, 1e-5);
    EXPECT_NEAR(actual.a, expected.a, 1e-5);
}

class TransitionObserverGraphicColorTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so a changed time scale can't slow or stop the
    // blends of later tests.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // A black panel whose observer runs on the given time.
    TransitionObserverGraphicColor* AddPanel(AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
        // The mode goes in as its number, which is why the JSON is cut before that value and
        // closed after it.
        panel = AddControl(ui, R"({"name": "Panel", "components": [{"type": "Image", "color": [0, 0, 0, 1]},
            {"type": "TransitionObserverGraphicColor", "graphic": ".", "animatorUpdateMode": )" +
                                   std::to_string(int(mode)) + "}]}");
        // A failed build gives null here and below, so callers need to check only the returned
        // observer.
        image = panel ? panel->GetComponent<engine::Image>() : nullptr;
        return panel ? panel->GetComponent<TransitionObserverGraphicColor>() : nullptr;
    }

    PointerTestScene ui;
    Node* panel = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(TransitionObserverGraphicColorTest, BlendsLinearlyAndEndsExactlyOnTheTarget) {
    auto* observer = AddPanel();
    ASSERT_NE(observer, nullptr);
    const Color target{1, 0.5f, 0, 0};
    observer->ColorTo(target, 0.2f);
    EXPECT_EQ(image->GetColor(), kBlack);
    ui.runner.Step(1, 0.05);
    // One frame of 0.05 s is a quarter of 0.2 s, which gives (0.25, 0.125, 0, 0.75); alpha blends
    // like the other channels.
    ExpectColorNear(image->GetColor(), Color::Lerp(kBlack, target, 0.25f));
    ui.runner.Step(1, 0.05);
    ExpectColorNear(image->GetColor(), Color::Lerp(kBlack, target, 0.5f));
    // Five frames make 0.25 s, one more than the blend needs, so rounding in the summed frame
    // times can't leave it unfinished.
    ui.runner.Step(3, 0.05);
    EXPECT_EQ(image->GetColor(), target);
}

TEST_F(TransitionObserverGraphicColorTest, AZeroDurationSetsTheColourAtOnce) {
    auto* observer = AddPanel();
    ASSERT_NE(observer, nullptr);
    observer->ColorTo({0.3f, 0.6f, 0.9f, 1}, 0);
    EXPECT_EQ(image->GetColor(), Color(0.3f, 0.6f, 0.9f, 1));
}

TEST_F(TransitionObserverGraphicColorTest, GameTimeStopsAtTimeScaleZeroWhileUnscaledTimeRunsOn) {
    // The part is 2 * 0.05 s * scale / 0.2 s for Normal: scale 0.5 gives 0.25. UnscaledTime leaves
    // the scale out and gives 0.5 in both of its rows.
    const struct {
        AnimatorUpdateMode mode;
        float timeScale;
        float partAfterTwoFrames;
        bool reachesTarget;
    } rows[] = {
        {AnimatorUpdateMode::Normal, 1, 0.5f, true},
        {AnimatorUpdateMode::Normal, 0.5f, 0.25f, true},
        {AnimatorUpdateMode::Normal, 0, 0, false},
        {AnimatorUpdateMode::UnscaledTime, 0, 0.5f, true},
        {AnimatorUpdateMode::UnscaledTime, 0.5f, 0.5f, true},
        {AnimatorUpdateMode::AnimatePhysics, 1, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(int(row.mode)) + ", time scale " +
                     std::to_string(row.timeScale));
        // Each row adds a new panel to the same scene, and `panel` and `image` then point to the
        // newest one.
        auto* observer = AddPanel(row.mode);
        ASSERT_NE(observer, nullptr);
        engine::Time::SetTimeScale(row.timeScale);
        observer->ColorTo(Color::White(), 0.2f);
        ui.runner.Step(2, 0.05);
        ExpectColorNear(image->GetColor(), Color::Lerp(kBlack, Color::White(), row.partAfterTwoFrames));
        ui.runner.Step(20, 0.05);
        EXPECT_EQ(image->GetColor(), row.reachesTarget ? Color::White() : kBlack);
        engine::Time::SetTimeScale(1);
    }
}

TEST_F(TransitionObserverGraphicColorTest, ANewBlendTakesOverFromWhereTheRunningOneIs) {
    auto* observer = AddPanel();
    ASSERT_NE(observer, nullptr);
    observer->ColorTo(Color::White(), 0.4f);
    ui.runner.Step(2, 0.05);
    const Color red{1, 0, 0, 1};
    observer->ColorTo(red, 0.2f);
    ui.runner.Step(1, 0.05);
    // The first blend had run 0.1 of 0.4 s, so the second starts at grey 0.25. A quarter of the
    // way to red is (0.4375, 0.1875, 0.1875, 1).
    ExpectColorNear(image->GetColor(), Color::Lerp({0.25f, 0.25f, 0.25f, 1}, red, 0.25f));
    // Long after the first blend would have ended on white.
    ui.runner.Step(10, 0.05);
    EXPECT_EQ(image->GetColor(), red);
}

TEST_F(TransitionObserverGraphicColorTest, ABlendWhoseGraphicIsDestroyedEndsQuietly) {
    auto* observer = AddPanel();
    ASSERT_NE(observer, nullptr);
    observer->ColorTo(Color::White(), 0.2f);
    ui.runner.Step(1, 0.05);
    // `image` must not be used after this, so the last check asks the node instead. The remaining
    // frames run a blend that has lost its graphic.
    engine::Destroy(image);
    ui.runner.Step(10, 0.05);
    EXPECT_EQ(panel->GetComponent<engine::Image>(), nullptr);
}

}  // namespace
