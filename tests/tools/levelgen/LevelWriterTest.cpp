// The shipped levels: every line of content/levelgen/levels.tsv makes a file that keeps the allotment
// rules, loads through the game's own loader, is the same bytes every time it is made, and is the file
// the build wrote. The checks of the whole table (ShippedLevelsTest) check data that is the same in every
// build, so the sanitizer build leaves them to the others: it runs the generator on every level as it
// builds them anyway.

#include "tools/levelgen/LevelWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/app/GameSettings.h"
#include "game/board/FaceAllotment.h"
#include "game/board/LevelFile.h"
#include "game/net/Utils.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/LayoutGenerator.h"
#include "tools/levelgen/LayoutVariety.h"
#include "tools/levelgen/LevelMeasure.h"

namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelTableTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Result<GameSettings> settings = GameSettings::Load(LEVELGEN_SETTINGS);
        ASSERT_TRUE(settings) << settings.ErrorMessage();
        CoreUtils::Utils::AESKey = settings.Value().ResourceKey;
        engine::Result<std::vector<LevelParams>> read = LevelParams::ReadTable(ReadWhole(LEVELGEN_PARAMS));
        ASSERT_TRUE(read) << read.ErrorMessage();
        table = new std::vector<LevelParams>(read.Value());
    }
    static void TearDownTestSuite() {
        delete table;
        table = nullptr;
    }

    static std::vector<LevelParams>* table;
};

std::vector<LevelParams>* LevelTableTest::table = nullptr;

class ShippedLevelsTest : public LevelTableTest {};
class LevelWriterTest : public LevelTableTest {};

TEST_F(ShippedLevelsTest, TheTableHoldsEveryLevel) {
    ASSERT_EQ(table->size(), static_cast<std::size_t>(DifficultyCurve::Levels));
}

TEST_F(ShippedLevelsTest, EveryLevelKeepsTheRulesAndLoadsThroughTheGame) {
    std::map<std::string, std::string> files;
    for (const LevelParams& params : *table) {
        engine::Result<std::string> sealed = LevelWriter::SealedText(params);
        ASSERT_TRUE(sealed) << sealed.ErrorMessage();
        files[LevelFile::Path(params.level)] = sealed.Value();
    }
    const TextResourceReader read = [&files](const std::string& path) -> engine::Result<std::string> {
        auto found = files.find(path);
        if (found == files.end()) return engine::Error{"no such resource"};
        return found->second;
    };
    for (const LevelParams& params : *table) {
        SCOPED_TRACE("level " + std::to_string(params.level));
        engine::Result<LevelInfo> loaded = LevelFile::Load(params.level, read);
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        const LevelInfo& level = loaded.Value();
        EXPECT_EQ(level, LayoutGenerator::Generate(params).Value());
        EXPECT_EQ(level.level, params.level);
        EXPECT_TRUE(LayoutGenerator::Check(level));
        for (int seed : {1, 2}) EXPECT_TRUE(FaceAllotment::AllotCellId(level, seed));
        EXPECT_LE(level.spawnGroups.size(), 20u);
    }
}

TEST_F(ShippedLevelsTest, TutorialLevelsHaveAtMostThreeFaces) {
    for (int level = 1; level <= DifficultyCurve::TutorialLevels; ++level) {
        const LevelInfo info = LayoutGenerator::Generate((*table)[level - 1]).Value();
        EXPECT_LE(info.spawnGroups.size(), 3u) << "level " << level;
    }
    EXPECT_EQ((*table)[0].groups, LevelParams::Groups::Top);
}

// The build's generated_levels step wrote its files in a process of its own: the same table must give
// the same bytes here.
TEST_F(ShippedLevelsTest, RegeneratedFilesMatchTheBuildByteForByte) {
    const std::filesystem::path build = LEVELGEN_BUILD_DIR;
    ASSERT_TRUE(std::filesystem::exists(LevelWriter::FileOf(build, 1)))
        << "the build's generated_levels step wrote nothing under " << build;
    engine::TemporaryFolder folder;
    engine::Result<int> written = LevelWriter::WriteAll(*table, folder.Path(), nullptr);
    ASSERT_TRUE(written) << written.ErrorMessage();
    ASSERT_EQ(written.Value(), DifficultyCurve::Levels);
    for (const LevelParams& params : *table) {
        const std::string text = ReadWhole(LevelWriter::FileOf(folder.Path(), params.level));
        ASSERT_FALSE(text.empty()) << "level " << params.level;
        EXPECT_EQ(text, ReadWhole(LevelWriter::FileOf(build, params.level))) << "level " << params.level;
    }
}

TEST_F(LevelWriterTest, TwoGenerationsAreByteIdenticalAndRewritingChangesNothing) {
    const std::vector<LevelParams> sample(table->begin(), table->begin() + 30);
    engine::TemporaryFolder first, second;
    ASSERT_TRUE(LevelWriter::WriteAll(sample, first.Path(), nullptr));
    ASSERT_TRUE(LevelWriter::WriteAll(sample, second.Path(), nullptr));
    for (const LevelParams& params : sample)
        EXPECT_EQ(ReadWhole(LevelWriter::FileOf(first.Path(), params.level)),
                  ReadWhole(LevelWriter::FileOf(second.Path(), params.level)))
            << "level " << params.level;
    // A file that already holds the text is left alone.
    const auto written = std::filesystem::last_write_time(LevelWriter::FileOf(first.Path(), 7));
    ASSERT_TRUE(LevelWriter::WriteAll(sample, first.Path(), nullptr));
    EXPECT_EQ(std::filesystem::last_write_time(LevelWriter::FileOf(first.Path(), 7)), written);
    EXPECT_FALSE(std::filesystem::exists(LevelWriter::FileOf(first.Path(), 31)));
}

// A sample of the levels, measured again on deals of their own: none is mostly lost even with the props,
// and the solver clears most deals without them.
TEST_F(ShippedLevelsTest, SampledLevelsAreMostlyWonWithProps) {
    BoardSolver solver;
    LevelMeasure::Options options;
    options.deals = 24;
    options.playerDeals = 24;
    options.dealSeed = 555;
    for (int level = 1; level <= DifficultyCurve::Levels; level += level < 10 ? 1 : 97) {
        const LevelFigures figures =
            LevelMeasure::Measure(LayoutGenerator::Generate((*table)[level - 1]).Value(), options, solver);
        ASSERT_EQ(figures.deals, options.deals) << "level " << level;
        ASSERT_EQ(figures.playerDeals, options.playerDeals) << "level " << level;
        EXPECT_GT(figures.PlayerWithPropsShare(), 0.5) << "level " << level;
        EXPECT_GT(figures.SolverShare() + figures.UnknownShare(), 0.5) << "level " << level;
        if (level <= DifficultyCurve::TutorialLevels) {
            EXPECT_EQ(figures.playerWon, figures.playerDeals) << "level " << level;
        }
    }
}

// A player who climbs far never meets a board again: no two levels share their tile positions, and no
// level is a mirror image or shift of one of the levels just before it.
TEST_F(ShippedLevelsTest, NoLevelRepeatsALayout) {
    std::vector<LayoutVariety::Layers> layouts;
    for (const LevelParams& params : *table) layouts.push_back(LayoutGenerator::Layers(params));
    EXPECT_EQ(LayoutVariety::Repeats(layouts), std::vector<int>{});
    EXPECT_EQ(LayoutVariety::Distinct(layouts), static_cast<int>(table->size()));
}

TEST(LevelWriterFileTest, FileNamesFollowTheResourcePath) {
    EXPECT_EQ(LevelWriter::FileOf("out", 7), std::filesystem::path("out/Level/00007.txt"));
    EXPECT_EQ(LevelWriter::FileOf("out", 2000), std::filesystem::path("out/Level/02000.txt"));
}

}  // namespace
