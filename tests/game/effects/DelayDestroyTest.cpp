/*
 * Drives a timed destruction with fixed frames of 0.05 s and counts how often the callback runs.
 * The cases cover the delay running out, the node or the component being destroyed first, an
 * inactive node and an absent callback. The Ref named alive turns false once the node is gone,
 * which the raw pointer cannot show.
 */
#include "game/effects/DelayDestroy.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"

namespace {

// Members are initialised in the order they are declared, so the runner must stay first, then the
// node, then its component.
struct DelayDestroyTest : testing::Test {
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().CreateRoot("Spark");
    DelayDestroy* delay = node->AddComponent<DelayDestroy>();
    int destroyed = 0;
};

TEST_F(DelayDestroyTest, DestroysTheNodeAfterTheDelayAndTellsOnce) {
    engine::Ref<engine::Node> alive(node);
    delay->Init(0.5f, [this] { ++destroyed; });
    // Eight frames make 0.4 s, short of the 0.5 s delay; the next four reach 0.6 s.
    runner.Step(8, 0.05);
    EXPECT_TRUE(alive);
    EXPECT_EQ(destroyed, 0);
    runner.Step(4, 0.05);
    EXPECT_FALSE(alive);
    EXPECT_EQ(destroyed, 1);
    runner.Step(10, 0.05);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DelayDestroyTest, KeepsTheScheduleWhileTheNodeIsInactive) {
    engine::Ref<engine::Node> alive(node);
    delay->Init(0.2f, nullptr);
    node->SetActive(false);
    runner.Step(10, 0.05);
    EXPECT_FALSE(alive);
}

TEST_F(DelayDestroyTest, TellsOnceWhenTheNodeIsDestroyedEarly) {
    delay->Init(10, [this] { ++destroyed; });
    engine::Destroy(node);
    runner.Step(1, 0.05);
    EXPECT_EQ(destroyed, 1);
    // These frames add 12.5 s, which passes the original 10 s delay and would expose a second call
    // from a schedule left running.
    runner.Step(250, 0.05);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(DelayDestroyTest, TellsWhenOnlyTheComponentIsDestroyed) {
    engine::Ref<engine::Node> alive(node);
    delay->Init(10, [this] { ++destroyed; });
    engine::Destroy(delay);
    runner.Step(1, 0.05);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(alive);
}

TEST_F(DelayDestroyTest, WithoutACallbackItOnlyDestroys) {
    engine::Ref<engine::Node> alive(node);
    delay->Init(0, nullptr);
    runner.Step(2, 0.05);
    EXPECT_FALSE(alive);
}

}  // namespace
