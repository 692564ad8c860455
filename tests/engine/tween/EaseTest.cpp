/*
 * Checks the easing curves by properties they share, run once for each family, and by one known
 * value for each In curve. Out is tested as the mirror of In, and InOut by its middle and the side
 * of the straight line it lies on, so a single reference number per family is enough.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct Family {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    // Robert Penner's value of the In curve half way.
    float inAtHalf;
};

class TweenEaseTest : public ::testing::TestWithParam<Family> {};

// The ends are compared exactly, without tolerance. The usual exponential formula, 2^(10(t - 1)),
// gives 1/1024 at 0, so such a curve needs its ends set apart. Times outside 0 to 1 are held to
// the nearer end.
TEST_P(TweenEaseTest, StartsAtZeroEndsAtOneAndKeepsWithinThoseOutsideTheTween) {
    for (Ease ease : {GetParam().in, GetParam().out, GetParam().inOut}) {
        EXPECT_EQ(ApplyEase(ease, 0), 0) << static_cast<int>(ease);
        EXPECT_EQ(ApplyEase(ease, 1), 1) << static_cast<int>(ease);
        EXPECT_EQ(ApplyEase(ease, -0.5f), 0) << static_cast<int>(ease);
        EXPECT_EQ(ApplyEase(ease, 1.5f), 1) << static_cast<int>(ease);
    }
}

TEST_P(TweenEaseTest, FollowsItsCurve) {
    const Family& f = GetParam();
    EXPECT_NEAR(ApplyEase(f.in, 0.5f), f.inAtHalf, 1e-5f);
    // For Quad at 0.25 this gives 1 - 0.75² = 0.4375.
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
        EXPECT_NEAR(ApplyEase(f.out, t), 1 - ApplyEase(f.in, 1 - t), 1e-5f) << "Out mirrors In at " << t;
    EXPECT_NEAR(ApplyEase(f.inOut, 0.5f), 0.5f, 1e-5f);
    // InOut starts slowly and catches up: it runs below the time in the first half and above it in
    // the second. Quad is at 0.125 after a quarter.
    EXPECT_LT(ApplyEase(f.inOut, 0.25f), 0.25f);
    EXPECT_GT(ApplyEase(f.inOut, 0.75f), 0.75f);
}

// The numbers follow from the formulas at 0.5: Cubic is 0.5³ = 0.125, Expo is 2^-5 = 0.03125.
// Elastic and Back are negative there, since they first swing backwards.
INSTANTIATE_TEST_SUITE_P(
    TweenCurves, TweenEaseTest,
    ::testing::Values(Family{"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine, 1 - std::sqrt(0.5f)},
                      Family{"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, 0.25f},
                      Family{"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, 0.125f},
                      Family{"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, 0.0625f},
                      Family{"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, 0.03125f},
                      Family{"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, 0.03125f},
                      Family{"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, 1 - std::sqrt(0.75f)},
                      Family{"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, -0.015625f},
                      Family{"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack, -0.0876975f},
                      Family{"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, 0.234375f}),
    [](const ::testing::TestParamInfo<Family>& param) { return std::string(param.param.name); });

TEST(TweenEaseTest, LinearIsTheTimeItself) {
    for (float t : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) EXPECT_FLOAT_EQ(ApplyEase(Ease::Linear, t), t);
}

// Clamping applies to the time, not to the result: between the ends these curves may leave the
// range 0 to 1, and callers must allow for it. OutElastic at 0.1 reaches about 1.25.
TEST(TweenEaseTest, BackAndElasticOvershootOnTheWay) {
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.7f), 1);
    EXPECT_LT(ApplyEase(Ease::InBack, 0.3f), 0);
    EXPECT_GT(ApplyEase(Ease::OutElastic, 0.1f), 1);
}

}  // namespace
}  // namespace engine
