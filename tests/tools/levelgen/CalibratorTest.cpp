/*
 * Runs Calibrator for an opening level and a hard one, and checks the chosen parameters and
 * figures against the limits of DifficultyCurve. A further test takes the shape of each level
 * directly, without calibrating. The seed stays at its default throughout, so results can be
 * repeated.
 */
#include "tools/levelgen/Calibrator.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/levelgen/DifficultyCurve.h"

namespace {

Calibrator::Options Quick() {
    Calibrator::Options options;
    options.deals = 60;
    options.playerDeals = 60;
    options.searchDeals = 40;
    options.shapes = 1;
    return options;
}

TEST(CalibratorTest, FirstLevelSuitsTheGuide) {
    BoardSolver solver;
    const Calibrator::Choice choice = Calibrator::Calibrate(1, Quick(), solver);
    EXPECT_EQ(choice.params.level, 1);
    EXPECT_EQ(choice.params.groups, LevelParams::Groups::Top);
    EXPECT_LE(choice.params.faces, 3);
    EXPECT_EQ(choice.figures.deals, 60);
    // Equal to the 60 deals, so the modelled player, like the solver below, must win every one.
    EXPECT_EQ(choice.figures.playerWon, 60);
    EXPECT_EQ(choice.figures.solverWon, 60);
}

TEST(CalibratorTest, HardLevelStaysWithinTheLimits) {
    const int level = 54;
    // Guards the choice of 54: if the curve changes and the level is no longer hard, the test
    // stops here.
    ASSERT_EQ(DifficultyCurve::KindOf(level), DifficultyCurve::Kind::Hard);
    BoardSolver solver;
    const Calibrator::Choice choice = Calibrator::Calibrate(level, Quick(), solver);
    EXPECT_EQ(choice.params.level, level);
    EXPECT_EQ(choice.target, DifficultyCurve::TargetPlayerShare(level));
    EXPECT_GE(choice.figures.PlayerWithPropsShare(), DifficultyCurve::MinShareWithProps);
    EXPECT_GE(choice.figures.SolverShare(), DifficultyCurve::MinSolverShare);
    // Hard, as asked: well below an ordinary level's share.
    EXPECT_LT(choice.figures.PlayerShare(), DifficultyCurve::TargetPlayerShare(level - 3));
    // The same seed chooses the same; another attempt, for a layout that repeats, draws another.
    EXPECT_EQ(Calibrator::Calibrate(level, Quick(), solver).params, choice.params);
    EXPECT_NE(Calibrator::Calibrate(level, Quick(), solver, 1).params, choice.params);
}

TEST(CalibratorTest, EveryFamilyOnceInTwelveAndNeverTwiceInARow) {
    const std::uint32_t seed = Calibrator::Options{}.seed;
    constexpr int Families = 12;
    // Takes whole blocks, 1 to 12, then 13 to 24; a shorter block at the end is left out, as it
    // could not hold twelve shapes.
    for (int start = 1; start + Families - 1 <= DifficultyCurve::Levels; start += Families) {
        std::set<LevelParams::Shape> shapes;
        for (int level = start; level < start + Families; ++level)
            shapes.insert(Calibrator::ShapeOf(level, seed));
        EXPECT_EQ(shapes.size(), std::size_t{Families}) << "levels " << start << " to " << start + Families - 1;
    }
    // Also covers neighbours in different blocks, such as 12 and 13, which the sets above cannot
    // compare.
    for (int level = 2; level <= DifficultyCurve::Levels; ++level)
        EXPECT_NE(Calibrator::ShapeOf(level, seed), Calibrator::ShapeOf(level - 1, seed))
            << "level " << level;
}

}  // namespace
