/*
 * Checks a component base that offers one instance per class through Instance. The first component
 * to wake becomes the instance; if there is none, asking makes one on a new root node named after
 * the class. New nodes go into the scene registered with GameScene, so the fixture sets it before
 * each test and clears it afterwards, while the runner still lives.
 */
#include "game/resources/SingletonComponent.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Ref.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/resources/GameScene.h"

namespace {

class SingletonProbe : public SingletonComponent<SingletonProbe> {};

ENGINE_COMPONENT(SingletonProbe);

class SingletonComponentTest : public testing::Test {
protected:
    void SetUp() override { GameScene::Set(&runner.GetScene()); }
    void TearDown() override { GameScene::Set(nullptr); }

    engine::HeadlessRunner runner;
};

TEST_F(SingletonComponentTest, WithNoneAskingMakesOneOnANodeNamedAfterTheClass) {
    SingletonProbe& instance = SingletonProbe::Instance();
    engine::Node* node = instance.GetNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "SingletonProbe");
    EXPECT_EQ(runner.GetScene().Find("SingletonProbe"), node);
    EXPECT_TRUE(node->ActiveInHierarchy());
    EXPECT_EQ(&SingletonProbe::Instance(), &instance);
    EXPECT_EQ(runner.GetScene().RootCount(), 1);
}

// The second one is neither destroyed nor moved: its node stays a root, which keeps the count at
// 2, and Instance goes on returning the first.
TEST_F(SingletonComponentTest, TheFirstToWakeIsTheInstanceAndASecondStaysIdle) {
    SingletonProbe* first = runner.GetScene().CreateRoot("Placed")->AddComponent<SingletonProbe>();
    SingletonProbe* second = runner.GetScene().CreateRoot("Another")->AddComponent<SingletonProbe>();
    EXPECT_EQ(&SingletonProbe::Instance(), first);
    EXPECT_EQ(second->GetNode()->Parent(), nullptr);
    EXPECT_EQ(runner.GetScene().RootCount(), 2);
}

TEST_F(SingletonComponentTest, OnceItsNodeIsDestroyedAskingMakesANewOne) {
    // A Ref turns false once its target is destroyed. A raw pointer could not show this, and a new
    // component might even get the same address.
    engine::Ref<SingletonProbe> old = &SingletonProbe::Instance();
    engine::Destroy(old->GetNode());
    // Lets the destruction take effect before the reference is tested.
    runner.Step();
    ASSERT_FALSE(old);
    engine::Ref<SingletonProbe> remade = &SingletonProbe::Instance();
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->GetNode()->Name(), "SingletonProbe");
    EXPECT_EQ(runner.GetScene().RootCount(), 1);
}

TEST_F(SingletonComponentTest, AnInactivePlacedOneBecomesTheInstanceOnlyWhenItWakes) {
    engine::Node* node = runner.GetScene().CreateRoot("Sleeping");
    // Switched off before the component is added, so that adding it does not wake it. Activating
    // the node then does, and Instance finds it instead of making another.
    node->SetActive(false);
    SingletonProbe* placed = node->AddComponent<SingletonProbe>();
    node->SetActive(true);
    EXPECT_EQ(&SingletonProbe::Instance(), placed);
}

}  // namespace
