#include "tools/levelgen/CurvePlot.h"

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tools/levelgen/DifficultyCurve.h"

namespace {

int PixelsNear(const engine::Bitmap& bitmap, int r, int g, int b) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t* p = bitmap.Pixel(x, y);
            if (std::abs(p[0] - r) < 12 && std::abs(p[1] - g) < 12 && std::abs(p[2] - b) < 12) ++count;
        }
    return count;
}

TEST(CurvePlotTest, DrawsTheSharesOfEveryLevel) {
    std::vector<LevelFigures> figures(300);
    std::vector<double> targets;
    for (int i = 0; i < 300; ++i) {
        LevelFigures& f = figures[i];
        f.level = i + 1;
        f.deals = 100;
        f.playerDeals = 100;
        f.playerWon = 100 - i / 4;
        f.playerWithPropsWon = 99;
        // A solver that gives up on a third of the deals and loses a tenth.
        f.solverWon = 57;
        f.solverLost = 10;
        f.solverUnknown = 33;
        targets.push_back(DifficultyCurve::TargetPlayerShare(i + 1));
    }
    engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "curve.png";
    ASSERT_TRUE(CurvePlot::Write(figures, targets, file));
    engine::Result<engine::Bitmap> read = engine::PngFile::Read(file);
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_EQ(read.Value().Width(), 1600);
    EXPECT_EQ(read.Value().Height(), 1060);
    // The player's line and the props line are there in their colours.
    EXPECT_GT(PixelsNear(read.Value(), 33, 102, 172), 500);
    EXPECT_GT(PixelsNear(read.Value(), 230, 130, 20), 500);
    // Deals the solver gave up on have a line of their own, apart from the lost ones.
    EXPECT_GT(PixelsNear(read.Value(), 200, 40, 200), 500);
    EXPECT_GT(PixelsNear(read.Value(), 90, 90, 90), 500);
}

TEST(CurvePlotTest, NothingToPlotIsAnError) {
    engine::TemporaryFolder folder;
    EXPECT_FALSE(CurvePlot::Write({}, {}, folder.Path() / "none.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "none.png"));
}

}  // namespace
