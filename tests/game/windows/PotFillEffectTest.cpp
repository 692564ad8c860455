// The pot's material on a plain picture: the drawn part ends at the fill level, its texture cut to match,
// and its surface tilts only while it moves.

#include "game/windows/PotFillEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

namespace {

// A picture 100 pixels wide and 200 high as the image draws it: bottom left, top left, top right,
// bottom right, screen y down, its texture the frame from v 0.75 (bottom) to 0.25 (top).
std::vector<engine::DrawVertex> PotQuad() {
    const engine::Color white = engine::Color::White();
    return {{{10, 300}, {0.1f, 0.75f}, white},
            {{10, 100}, {0.1f, 0.25f}, white},
            {{110, 100}, {0.3f, 0.25f}, white},
            {{110, 300}, {0.3f, 0.75f}, white}};
}

// How far up the picture a top corner stands, from its position and from its texture.
float CornerHeight(const engine::DrawVertex& v) {
    return (300 - v.position.y) / 200;
}
float CornerTextureHeight(const engine::DrawVertex& v) {
    return (0.75f - v.uv.y) / 0.5f;
}

class PotFillEffectTest : public testing::Test {
protected:
    void SetUp() override {
        runner.Step();
        node = runner.GetScene().CreateRoot("Pot");
        image = node->AddComponent<engine::Image>();
        effect = node->AddComponent<PotFillEffect>();
    }
    std::vector<engine::DrawVertex> Draw(float progress, float waveSpeed) {
        image->SetFloat("_Progress", progress);
        image->SetFloat("_WaveSpeed", waveSpeed);
        std::vector<engine::DrawVertex> vertices = PotQuad();
        effect->ModifyMesh(vertices, *image);
        return vertices;
    }

    engine::HeadlessRunner runner;
    engine::Node* node = nullptr;
    engine::Image* image = nullptr;
    PotFillEffect* effect = nullptr;
};

struct FillLevel {
    float progress;
    float drawn;
};

class PotFillLevelTest : public PotFillEffectTest, public testing::WithParamInterface<FillLevel> {};

TEST_P(PotFillLevelTest, ARestingFillIsDrawnUpToItsLevelWithTheTextureCutAlike) {
    const std::vector<engine::DrawVertex> v = Draw(GetParam().progress, 0);
    const std::vector<engine::DrawVertex> whole = PotQuad();
    EXPECT_EQ(v[0], whole[0]);
    EXPECT_EQ(v[3], whole[3]);
    for (int top : {1, 2}) {
        EXPECT_FLOAT_EQ(CornerHeight(v[top]), GetParam().drawn) << "corner " << top;
        EXPECT_FLOAT_EQ(CornerTextureHeight(v[top]), GetParam().drawn) << "corner " << top;
        EXPECT_FLOAT_EQ(v[top].position.x, whole[top].position.x);
        EXPECT_FLOAT_EQ(v[top].uv.x, whole[top].uv.x);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, PotFillLevelTest,
                         testing::Values(FillLevel{0, 0}, FillLevel{1 / 3.0f, 1 / 3.0f},
                                         FillLevel{0.5f, 0.5f}, FillLevel{1, 1}, FillLevel{-0.5f, 0},
                                         FillLevel{1.5f, 1}));

TEST_F(PotFillEffectTest, AMovingSurfaceTiltsAboutItsLevelAndStaysInsideThePicture) {
    runner.Step(20);
    for (float progress : {0.02f, 0.5f, 0.98f}) {
        const std::vector<engine::DrawVertex> v = Draw(progress, 5);
        const float left = CornerHeight(v[1]), right = CornerHeight(v[2]);
        EXPECT_NE(left, right) << "at " << progress;
        EXPECT_NEAR((left + right) / 2, progress, 1e-5f);
        EXPECT_GE(std::min(left, right), 0);
        EXPECT_LE(std::max(left, right), 1);
        EXPECT_NEAR(CornerTextureHeight(v[1]), left, 1e-5f);
        EXPECT_NEAR(CornerTextureHeight(v[2]), right, 1e-5f);
    }
}

TEST_F(PotFillEffectTest, AMeshOtherThanOnePlainQuadIsLeftAsItIs) {
    image->SetFloat("_Progress", 0.5f);
    std::vector<engine::DrawVertex> sliced = PotQuad();
    const std::vector<engine::DrawVertex> more = PotQuad();
    sliced.insert(sliced.end(), more.begin(), more.end());
    const std::vector<engine::DrawVertex> before = sliced;
    effect->ModifyMesh(sliced, *image);
    EXPECT_EQ(sliced, before);
}

}  // namespace
