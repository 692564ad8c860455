/*
 * Checks a component that looks up its neighbours on the same node and remembers them. A found
 * component is kept, a missing one is looked for again at the next call, and a destroyed one is
 * replaced by its successor.
 */
#include "game/resources/OptimizedComponent.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"

namespace {

class Probe : public OptimizedComponent {};

// The members initialise in declaration order and each uses the one before it, so runner, node and
// probe must stay in this order.
struct OptimizedComponentTest : testing::Test {
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().CreateRoot("Coin");
    Probe* probe = node->AddComponent<Probe>();
};

TEST_F(OptimizedComponentTest, ThePlacementAndRectangleAreTheNodeItself) {
    EXPECT_EQ(probe->CachedTransform(), node);
    EXPECT_EQ(probe->CachedRectTransform(), node);
}

TEST_F(OptimizedComponentTest, KeepsWhatItFoundAndLooksAgainForWhatWasMissing) {
    // Asking before the image exists is the point: had the null been remembered, the next lookup
    // would fail.
    EXPECT_EQ(probe->CachedImage(), nullptr);
    engine::Image* image = node->AddComponent<engine::Image>();
    EXPECT_EQ(probe->CachedImage(), image);
    auto* canvas = node->AddComponent<engine::Canvas>();
    auto* animator = node->AddComponent<engine::Animator>();
    EXPECT_EQ(probe->CachedCanvas(), canvas);
    EXPECT_EQ(probe->CachedAnimator(), animator);
}

TEST_F(OptimizedComponentTest, AfterTheCachedOneIsDestroyedFindsItsSuccessor) {
    engine::Image* first = node->AddComponent<engine::Image>();
    EXPECT_EQ(probe->CachedImage(), first);
    engine::Destroy(first);
    // The destroyed image is gone from the lookup once a frame has run, so the step has to come
    // before the null check.
    runner.Step();
    EXPECT_EQ(probe->CachedImage(), nullptr);
    engine::Image* second = node->AddComponent<engine::Image>();
    EXPECT_EQ(probe->CachedImage(), second);
}

}  // namespace
