#include "tools/levelgen/LayoutPreview.h"

#include <gtest/gtest.h>

#include "engine/render/PngFile.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tools/levelgen/LayoutGenerator.h"

namespace {

TEST(LayoutPreviewTest, OneBoardAreaPerLevelInRows) {
    LevelParams params;
    params.level = 9;
    params.shape = LevelParams::Shape::Pyramid;
    params.layers = 3;
    params.width = 8;
    params.height = 9;
    params.faces = 12;
    const LevelInfo level = LayoutGenerator::Generate(params).Value();
    engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "sheet.png";
    ASSERT_TRUE(LayoutPreview::Write({level, level, level}, {"a", "b", "c"}, 2, file));
    engine::Result<engine::Bitmap> read = engine::PngFile::Read(file);
    ASSERT_TRUE(read) << read.ErrorMessage();
    // Two columns and two rows of the board area at a quarter of its size, with gaps and captions.
    EXPECT_GT(read.Value().Width(), 2 * LayoutPreview::AreaWidth / 4);
    EXPECT_LT(read.Value().Width(), 2 * LayoutPreview::AreaWidth / 4 + 60);
    EXPECT_GT(read.Value().Height(), 2 * LayoutPreview::AreaHeight / 4);
    // The widest layout fills the board area: the outline of its leftmost tiles lies just inside the
    // area's left edge (a gap of 14 pixels, then 28 canvas units at a quarter).
    const engine::Bitmap& sheet = read.Value();
    int leftmost = sheet.Width();
    for (int y = 0; y < sheet.Height() / 2; ++y)
        for (int x = 0; x < sheet.Width() / 2; ++x) {
            const std::uint8_t* p = sheet.Pixel(x, y);
            if (p[0] == 60 && p[1] == 50 && p[2] == 40) leftmost = std::min(leftmost, x);
        }
    EXPECT_GE(leftmost, 14 + 28 / 4 - 1);
    EXPECT_LE(leftmost, 14 + 28 / 4 + 1);
    EXPECT_FALSE(LayoutPreview::Write({}, {}, 1, folder.Path() / "none.png"));
}

}  // namespace
