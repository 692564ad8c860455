#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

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

// A PNG signature and a header chunk of the given size, and nothing after them.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height, const char* chunk = "IHDR") {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    bytes.insert(bytes.end(), chunk, chunk + 4);
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST(PngFileTest, OnlyPngPicturesOfABoundedSizeAreDecoded) {
    std::vector<std::uint8_t> bitmapFile = {'B', 'M'};
    bitmapFile.resize(64, 0);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"a BMP named .png", bitmapFile, "not a PNG file"},
        {"too short for a header", {0x89, 'P', 'N', 'G'}, "not a PNG file"},
        {"terabytes asked for", PngHeader(1'000'000, 1'000'000), "larger than the game reads"},
        {"one side too long", PngHeader(100'000, 1), "larger than the game reads"},
        {"no width", PngHeader(0, 16), "an empty picture"},
        {"no header chunk first", PngHeader(16, 16, "IEND"), "header chunk"},
        {"a header and nothing else", PngHeader(16, 16), "Cannot read page.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Bitmap> decoded = PngFile::Decode(c.bytes, "page.png");
        ASSERT_FALSE(decoded.Ok());
        EXPECT_NE(decoded.ErrorMessage().find("page.png"), std::string::npos) << decoded.ErrorMessage();
        EXPECT_NE(decoded.ErrorMessage().find(c.error), std::string::npos) << decoded.ErrorMessage();
    }
}

TEST(PngFileTest, EmptyBitmapOrUnwritablePathIsAnError) {
    TemporaryFolder folder;
    EXPECT_FALSE(PngFile::Write(Bitmap(), folder.Path() / "empty.png").Ok());
    EXPECT_FALSE(PngFile::Write(Bitmap(1, 1), folder.Path() / "no-such-folder" / "frame.png").Ok());
}

}  // namespace
}  // namespace engine
