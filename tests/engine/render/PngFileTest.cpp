#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

TEST(PngFileTest, WrittenBitmapReadsBackTheSameIncludingAlpha) {
    TemporaryFolder folder;
    Bitmap bitmap(3, 2);
    const std::uint8_t pixels[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128},    {0, 0, 255, 0},
                                       {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    for (int i = 0; i < 6; ++i) std::copy(pixels[i], pixels[i] + 4, bitmap.Pixel(i % 3, i / 3));
    auto path = folder.Path() / "frame.png";
    auto written = PngFile::Write(bitmap, path);
    ASSERT_TRUE(written.Ok()) << written.ErrorMessage();
    auto read = PngFile::Read(path);
    ASSERT_TRUE(read.Ok()) << read.ErrorMessage();
    ASSERT_EQ(read.Value().Width(), 3);
    ASSERT_EQ(read.Value().Height(), 2);
    EXPECT_TRUE(std::equal(bitmap.Data(), bitmap.Data() + 3 * 2 * 4, read.Value().Data()));
}

TEST(PngFileTest, MissingOrCorruptFileIsAnErrorNamingIt) {
    TemporaryFolder folder;
    auto corrupt = folder.Path() / "corrupt.png";
    std::ofstream(corrupt) << "\x89PNG\r\n\x1a\n not really";
    for (const auto& path : {folder.Path() / "missing.png", corrupt}) {
        auto read = PngFile::Read(path);
        ASSERT_FALSE(read.Ok()) << path;
        EXPECT_NE(read.ErrorMessage().find(path.filename().string()), std::string::npos)
            << read.ErrorMessage();
    }
}

TEST(PngFileTest, EmptyBitmapOrUnwritablePathIsAnError) {
    TemporaryFolder folder;
    EXPECT_FALSE(PngFile::Write(Bitmap(), folder.Path() / "empty.png").Ok());
    EXPECT_FALSE(PngFile::Write(Bitmap(1, 1), folder.Path() / "no-such-folder" / "frame.png").Ok());
}

}  // namespace
}  // namespace engine
