/*
 * Checks a singleton component that also moves its node under the one tagged GameController,
 * making that node when there is none. The move happens as the component wakes, and it needs the
 * scene that the fixture gives to GameScene.
 */
#include "game/resources/SingletonManager.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/resources/GameScene.h"

namespace {

class ManagerProbe : public SingletonManager<ManagerProbe> {};

ENGINE_COMPONENT(ManagerProbe);

class SingletonManagerTest : public testing::Test {
protected:
    void SetUp() override { GameScene::Set(&runner.GetScene()); }
    void TearDown() override { GameScene::Set(nullptr); }

    engine::HeadlessRunner runner;
};

TEST_F(SingletonManagerTest, WithNoControllerMakesOneTaggedGameControllerAndGoesUnderIt) {
    engine::Node* node = ManagerProbe::Instance().GetNode();
    engine::Node* controller = runner.GetScene().Find("GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->CompareTag("GameController"));
    EXPECT_EQ(node->Parent(), controller);
    EXPECT_EQ(node->Name(), "ManagerProbe");
    // The new controller is the only root, since the manager's node has become its child.
    EXPECT_EQ(runner.GetScene().RootCount(), 1);
}

TEST_F(SingletonManagerTest, GoesUnderTheTaggedNodeWhereverItIsWithItsPlacementReset) {
    // The controller has another name and sits below a root, so only its tag can identify it.
    engine::Node* controller = runner.GetScene().CreateRoot("Boot")->AddChild("Managers");
    controller->SetTag("GameController");
    engine::Node* node = runner.GetScene().CreateRoot("Net");
    // The placement is set before the component is added, because adding it is what resets
    // position, scale and rotation.
    node->SetLocalPosition({5, -3, 2});
    node->SetLocalScale({2, 2, 2});
    node->SetLocalEulerAngles({0, 0, 45});
    node->AddComponent<ManagerProbe>();
    EXPECT_EQ(node->Parent(), controller);
    EXPECT_EQ(node->LocalPosition(), engine::Vector3());
    EXPECT_EQ(node->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(node->LocalEulerAngles(), engine::Vector3());
    // Finding no node of this name shows that the tagged one was used and no second controller was
    // made.
    EXPECT_EQ(runner.GetScene().Find("GameController"), nullptr);
}

}  // namespace
