/*
 * Checks that the orthographic size follows the screen shape so that the visible world stays 10.8
 * units wide. The size is half the visible height, which makes it 5.4 * height / width: 1080 by
 * 1920 gives 9.6. The screen size is global, so the fixture saves it before each case and puts it
 * back afterwards.
 */
#include "game/effects/CameraScaler.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/Screen.h"
#include "engine/scene/Scene.h"

namespace {

struct Shape {
    int width;
    int height;
    float halfHeight;
};

class CameraScalerTest : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        width = engine::Screen::Width();
        height = engine::Screen::Height();
    }
    void TearDown() override { engine::Screen::Set(width, height); }

    int width = 0;
    int height = 0;
};

TEST_P(CameraScalerTest, KeepsTheVisibleWorldTenPointEightUnitsWide) {
    const Shape& shape = GetParam();
    engine::Screen::Set(shape.width, shape.height);
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().CreateRoot("Main Camera");
    auto* camera = node->AddComponent<engine::Camera>();
    auto* scaler = node->AddComponent<CameraScaler>();
    // No frame has run yet, so adding the scaler must already have set the size on the camera
    // added before it.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), shape.halfHeight);
    EXPECT_FLOAT_EQ(camera->OrthographicSize() * 2 * shape.width / shape.height, 10.8f);

    // Swapping the sides turns 1080 by 1920 into 1920 by 1080, and the direct call must then give
    // 5.4 * 1080 / 1920 = 3.0375.
    engine::Screen::Set(shape.height, shape.width);
    scaler->AdjustOrthographic();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), shape.width * 5.4f / shape.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraScalerTest,
                         testing::Values(Shape{1080, 1920, 9.6f}, Shape{720, 1600, 12},
                                         Shape{1000, 1000, 5.4f}));

}  // namespace
