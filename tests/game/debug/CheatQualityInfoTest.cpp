/*
 * Checks how CheatQualityInfo maps the frame rate a loop aims at to one of three quality levels
 * and back. CurrentLevel derives the level from the loop's target and SetLevel writes a target, so
 * the loop itself holds the setting.
 */
#include "game/debug/CheatQualityInfo.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"

namespace {

struct QualityCase {
    int targetFrameRate;
    std::size_t level;
    const char* text;
};

class CheatQualityInfoTest : public testing::TestWithParam<QualityCase> {};

TEST_P(CheatQualityInfoTest, TheLevelIsTheFrameRateTheLoopKeeps) {
    engine::HeadlessRunner runner;
    runner.Loop().SetTargetFrameRate(GetParam().targetFrameRate);
    const std::size_t level = CheatQualityInfo::CurrentLevel(runner.Loop());
    EXPECT_EQ(level, GetParam().level);
    EXPECT_EQ(CheatQualityInfo::LevelText(level), GetParam().text);
}

// The first three rows are the levels' own rates. Between or below them, 90 counts as 60 and 20 as
// 30, while 0 gives the highest level, not the lowest.
INSTANTIATE_TEST_SUITE_P(
    Targets, CheatQualityInfoTest,
    testing::Values(QualityCase{30, 0, "Low (30 FPS) [最低]"}, QualityCase{60, 1, "Medium (60 FPS)"},
                    QualityCase{120, 2, "High (120 FPS) [最高]"}, QualityCase{20, 0, "Low (30 FPS) [最低]"},
                    QualityCase{90, 1, "Medium (60 FPS)"}, QualityCase{0, 2, "High (120 FPS) [最高]"}));

TEST(CheatQualityInfo, SettingALevelSetsTheLoopsFrameRate) {
    engine::HeadlessRunner runner;
    CheatQualityInfo::SetLevel(runner.Loop(), 0);
    EXPECT_EQ(runner.Loop().TargetFrameRate(), 30);
    CheatQualityInfo::SetLevel(runner.Loop(), 2);
    EXPECT_EQ(runner.Loop().TargetFrameRate(), 120);
    // No level beyond the highest.
    CheatQualityInfo::SetLevel(runner.Loop(), 3);
    EXPECT_EQ(runner.Loop().TargetFrameRate(), 120);
}

}  // namespace
