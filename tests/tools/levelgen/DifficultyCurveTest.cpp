/*
 * Pins the shape of the target win share over the level numbers: certain wins in the tutorials, a
 * small drop per level during the climb, then waves of five with one hard level and a breather.
 * The tests compare neighbouring levels rather than fixed values, so the curve can be tuned as
 * long as the order and the outer limits hold.
 */
#include "tools/levelgen/DifficultyCurve.h"

#include <gtest/gtest.h>

namespace {

using Kind = DifficultyCurve::Kind;

TEST(DifficultyCurveTest, TutorialsAreWonByEveryone) {
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(DifficultyCurve::KindOf(level), Kind::Tutorial);
        EXPECT_EQ(DifficultyCurve::TargetPlayerShare(level), 1.0);
    }
}

TEST(DifficultyCurveTest, GentleClimbToFifty) {
    // The first step compares level 4 with the last tutorial, whose share is 1.0, so level 4 must
    // lie between 0.97 and 1.0.
    for (int level = 4; level <= DifficultyCurve::ClimbEnd; ++level) {
        EXPECT_EQ(DifficultyCurve::KindOf(level), Kind::Climb);
        const double before = DifficultyCurve::TargetPlayerShare(level - 1);
        const double now = DifficultyCurve::TargetPlayerShare(level);
        EXPECT_LT(now, before) << "level " << level;
        EXPECT_LT(before - now, 0.03) << "level " << level;
        EXPECT_GE(DifficultyCurve::TargetTiles(level), DifficultyCurve::TargetTiles(level - 1));
    }
    EXPECT_GT(DifficultyCurve::TargetPlayerShare(DifficultyCurve::ClimbEnd), 0.5);
}

// After the climb: in every five levels one hard level, straight after it a breather, and the hard one
// below its ordinary neighbours, the breather above them.
TEST(DifficultyCurveTest, WavesWithAHardLevelAndABreather) {
    // The bound start + 4 admits only whole groups of five, so a shorter rest at the end is not
    // examined.
    for (int start = DifficultyCurve::ClimbEnd + 1; start + 4 <= DifficultyCurve::Levels; start += 5) {
        int hard = 0;
        for (int level = start; level < start + 5; ++level) {
            if (DifficultyCurve::KindOf(level) != Kind::Hard) continue;
            ++hard;
            ASSERT_EQ(DifficultyCurve::KindOf(level + 1), Kind::Breather) << "level " << level;
            const double target = DifficultyCurve::TargetPlayerShare(level);
            EXPECT_LT(target, DifficultyCurve::TargetPlayerShare(level - 1));
            // With the check above, this keeps the hard level out of the first two places of its
            // five: in the second place, the level before it would be the start and would have to
            // lie below itself.
            EXPECT_LT(DifficultyCurve::TargetPlayerShare(level - 1),
                      DifficultyCurve::TargetPlayerShare(start));
            EXPECT_GT(DifficultyCurve::TargetPlayerShare(level + 1),
                      DifficultyCurve::TargetPlayerShare(start));
            EXPECT_GT(target, 0.0);
        }
        EXPECT_EQ(hard, 1) << "levels " << start << " to " << start + 4;
    }
}

TEST(DifficultyCurveTest, OrdinaryLevelsHardenSlowly) {
    // 56 and 1996 are 1940 apart, a multiple of five, so both hold the same place in their wave
    // and the difference shows the long trend alone.
    const double early = DifficultyCurve::TargetPlayerShare(56);
    const double late = DifficultyCurve::TargetPlayerShare(1996);
    EXPECT_EQ(DifficultyCurve::KindOf(56), Kind::Ordinary);
    EXPECT_EQ(DifficultyCurve::KindOf(1996), Kind::Ordinary);
    EXPECT_LT(late, early);
    EXPECT_GT(late, 0.25);
}

}  // namespace
