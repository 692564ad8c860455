/*
 * Round-trips a small bitmap through a PNG file, then feeds the reader missing, damaged, oversized
 * and truncated input and checks the errors it returns. Tests that touch the disk make their own
 * temporary folder, while the decoding tests hand bytes straight to Decode, either built by
 * PngHeader or loaded by Fixture from the test data. Decode takes a name along with the bytes, and
 * the tests look for that name in the error text.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

TEST(PngFileTest, WrittenBitmapReadsBackTheSameIncludingAlpha) {
    TemporaryFolder folder;
    Bitmap bitmap(3, 2);
    const std::uint8_t pixels[6][4] = {{255, 0, 0, 255}, {0, 255, 0, 128},    {0, 0, 255, 0},
                                       {10, 20, 30, 40}, {200, 100, 50, 255}, {1, 2, 3, 4}};
    // Index i runs along the rows: i = 4 goes to column 4 % 3 = 1 of row 4 / 3 = 1. One pixel has
    // blue 255 under alpha 0, which would be lost if colour were multiplied by alpha on the way.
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
    // The signature is intact, so the failure has to come from what follows it. The unnamed stream
    // is destroyed at the end of the statement, which flushes and closes the file before it is
    // read.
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
    // Eight signature bytes, then the chunk's length of 13, its four-letter type, width and
    // height, five more header bytes and four in the checksum's place: 33 bytes in all.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    bytes.insert(bytes.end(), chunk, chunk + 4);
    // PNG stores numbers with the high byte first, so 1,000,000 (0x0F4240) is pushed as 00, 0F,
    // 42, 40.
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(std::uint8_t(value >> shift));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST(PngFileTest, OnlyPngPicturesOfABoundedSizeAreDecoded) {
    std::vector<std::uint8_t> bitmapFile = {'B', 'M'};
    // Padded to 64 bytes, beyond the 33 of a signature and header, so its refusal rests on the
    // content and not on the length.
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

using DecodedPixel = std::array<std::uint8_t, 4>;

std::vector<DecodedPixel> PixelsOf(const Bitmap& bitmap) {
    std::vector<DecodedPixel> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const std::uint8_t* p = bitmap.Pixel(x, y);
            pixels.push_back({p[0], p[1], p[2], p[3]});
        }
    return pixels;
}

const std::vector<DecodedPixel> Colours = {{255, 0, 0, 255},  {0, 255, 0, 255},    {0, 0, 255, 255},
                                           {10, 20, 30, 255}, {200, 100, 50, 255}, {255, 255, 255, 255}};

// Binary mode keeps line-ending bytes as they are. A file that cannot be opened gives an empty
// vector and no error here, so the callers' own checks have to catch it.
std::vector<std::uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/engine/render/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The same 3 x 2 picture in each layout a PNG file may have.
TEST(PngFileTest, EveryPixelLayoutReadsAsStraightRgba) {
    const struct {
        const char* file;
        std::vector<DecodedPixel> pixels;
    } cases[] = {
        {"Rgb8.png", Colours},
        {"Rgb16.png", Colours},
        {"Palette.png", Colours},
        {"Interlaced.png", Colours},
        {"KeyedRed.png", {{255, 0, 0, 0}, Colours[1], Colours[2], Colours[3], Colours[4], Colours[5]}},
        {"Gray8.png",
         {{0, 0, 0, 255},
          {64, 64, 64, 255},
          {128, 128, 128, 255},
          {192, 192, 192, 255},
          {255, 255, 255, 255},
          {7, 7, 7, 255}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Result<Bitmap> decoded = PngFile::Decode(Fixture(c.file), c.file);
        ASSERT_TRUE(decoded.Ok()) << decoded.ErrorMessage();
        ASSERT_EQ(decoded.Value().Width(), 3);
        ASSERT_EQ(decoded.Value().Height(), 2);
        EXPECT_EQ(PixelsOf(decoded.Value()), c.pixels);
    }
}

// A file cut anywhere or damaged anywhere ends the decode, with a picture or an error, never a hang or a
// read past the bytes (the sanitizer build checks the latter).
TEST(PngFileTest, EveryCutAndEveryFlippedBitEndsTheDecode) {
    for (const char* file : {"Rgb8.png", "Interlaced.png", "Palette.png"}) {
        SCOPED_TRACE(file);
        const std::vector<std::uint8_t> whole = Fixture(file);
        ASSERT_GT(whole.size(), 33u);
        // A PNG ends in an empty IEND chunk of 12 bytes, so each of these cuts also loses at least
        // one byte of the chunk before it. The size check above keeps the subtraction from
        // wrapping around.
        for (std::size_t length = 0; length < whole.size() - 12; ++length) {
            const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            const Result<Bitmap> decoded = PngFile::Decode(cut, "cut.png");
            EXPECT_FALSE(decoded.Ok()) << "cut at " << length;
        }
        for (std::size_t bit = 0; bit < whole.size() * 8; ++bit) {
            std::vector<std::uint8_t> flipped = whole;
            // Bit 19, for example, is mask 1 << 3 in byte 2. Each pass starts from a fresh copy,
            // so a single bit differs from the fixture.
            flipped[bit / 8] ^= std::uint8_t(1u << (bit % 8));
            const Result<Bitmap> decoded = PngFile::Decode(flipped, "flipped.png");
            if (decoded.Ok()) {
                EXPECT_EQ(decoded.Value().Width(), 3);
            } else {
                EXPECT_NE(decoded.ErrorMessage().find("flipped.png"), std::string::npos);
            }
        }
    }
}

TEST(PngFileTest, EmptyBitmapOrUnwritablePathIsAnError) {
    TemporaryFolder folder;
    EXPECT_FALSE(PngFile::Write(Bitmap(), folder.Path() / "empty.png").Ok());
    EXPECT_FALSE(PngFile::Write(Bitmap(1, 1), folder.Path() / "no-such-folder" / "frame.png").Ok());
}

}  // namespace
}  // namespace engine
