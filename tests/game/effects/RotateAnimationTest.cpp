/*
 * Measures how far a node turns in half a second and compares it with the speed, direction and
 * axis it was given. Angles are read after a first frame and again ten frames later, so only the
 * difference counts and the starting angle does not matter.
 */
#include "game/effects/RotateAnimation.h"

#include <gtest/gtest.h>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace {

struct RotationCase {
    int direction;
    int axis;
    // Expected degrees per second about x, y and z; the two axes not chosen must stay still.
    engine::Vector3 perSecond;
};

class RotateAnimationTest : public testing::TestWithParam<RotationCase> {};

TEST_P(RotateAnimationTest, TurnsAboutItsAxisWithTheSignOfItsDirection) {
    const RotationCase& c = GetParam();
    engine::HeadlessRunner runner;
    nlohmann::json tree = {
        {"name", "Sun"},
        {"components",
         {{{"type", "RotateAnimation"}, {"speed", 90}, {"direction", c.direction}, {"axis", c.axis}}}}};
    auto built = engine::Template::Parse(tree.dump(), "sun.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    engine::Node* node = runner.GetScene().AdoptRoot(std::move(built).Value());
    runner.Step(1, 0.05);
    engine::Vector3 before = node->LocalEulerAngles();
    // Ten frames of 0.05 s make half a second, so a speed of 90 gives a turn of 45 degrees.
    runner.Step(10, 0.05);
    engine::Vector3 turned = node->LocalEulerAngles() - before;
    EXPECT_NEAR(turned.x, c.perSecond.x * 0.5f, 1e-3f);
    EXPECT_NEAR(turned.y, c.perSecond.y * 0.5f, 1e-3f);
    EXPECT_NEAR(turned.z, c.perSecond.z * 0.5f, 1e-3f);
}

// Direction 0 turns negative and 1 positive, while axis 0, 1 and 2 select x, y and z.
INSTANTIATE_TEST_SUITE_P(Directions, RotateAnimationTest,
                         testing::Values(RotationCase{0, 2, {0, 0, -90}}, RotationCase{1, 2, {0, 0, 90}},
                                         RotationCase{0, 0, {-90, 0, 0}}, RotationCase{1, 1, {0, 90, 0}}));

TEST(RotateAnimationDefaultsTest, TurnsClockwiseInThePlaneAtAHundredDegreesASecond) {
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().CreateRoot("Sun");
    node->AddComponent<RotateAnimation>();
    runner.Step(1, 0.05);
    float before = node->LocalEulerAngles().z;
    runner.Step(10, 0.05);
    // A component added without settings turns about z at -100 degrees a second, which is -50 in
    // half a second.
    EXPECT_NEAR(node->LocalEulerAngles().z - before, -50.0f, 1e-3f);
}

}  // namespace
