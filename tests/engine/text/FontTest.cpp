/*
 * Opens real font files at several sizes and faces and compares what they measure and draw.
 * Drawing is judged by the number of inked pixels, which avoids stored pictures while still
 * showing a wrong size or a wrong glyph. Much of it is about sharing: fonts of one file or face
 * are used in turn, closed and opened again, and each must act as if it were alone. The rest gives
 * Font::Open missing, damaged or unsuitable input and reads the error it returns.
 */
#include "engine/text/Font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/text/FontCache.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

const std::filesystem::path kFontTestLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::filesystem::path kFontTestCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

// How many pixels of the run carry ink, drawn at the top-left of a bitmap that holds it.
int InkOf(const Font& font, std::string_view text) {
    // Two pixels more each way, with the text drawn at (1, 1), leave a border of one pixel on
    // every side, so a glyph that reaches slightly past its measured box is still counted.
    Bitmap target(font.Width(text) + 2, font.Height() + 2);
    font.Draw(text, Color::White(), target, 1, 1);
    int ink = 0;
    // Channel 3 is alpha. The comparison adds 1 for a pixel more than half covered and 0
    // otherwise, which leaves out the faint edges of smoothed glyphs.
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) ink += target.Pixel(x, y)[3] > 128;
    return ink;
}

// Reports the reason as a test failure and returns null. ASSERT macros cannot be used in a
// function that returns a value, so callers have to assert the pointer themselves before they use
// it.
std::shared_ptr<Font> OpenOrFail(const FontFace& face, int size) {
    Result<std::shared_ptr<Font>> font = Font::Open(face, size);
    EXPECT_TRUE(font) << font.ErrorMessage();
    return font ? font.Value() : nullptr;
}

TEST(FontTest, SizesOfOneFileEachDrawAtTheirOwnSize) {
    std::shared_ptr<Font> small = OpenOrFail({kFontTestLatin, 0}, 20);
    std::shared_ptr<Font> large = OpenOrFail({kFontTestLatin, 0}, 60);
    ASSERT_TRUE(small && large);
    const int smallInk = InkOf(*small, "Hello");
    const int largeInk = InkOf(*large, "Hello");
    EXPECT_GT(smallInk, 0);
    // Ink grows with the area: three times the size gives about nine times the pixels. A factor of
    // four leaves room for rounding and thin strokes, yet fails if both fonts draw at one size.
    EXPECT_GT(largeInk, smallInk * 4);
    EXPECT_GT(large->Height(), small->Height() * 2);
}

// The sizes of a face share the opened face, each setting its size as it is used: whichever size was used
// last, every one measures and draws as it did alone.
TEST(FontTest, SizesOfOneFaceUsedInTurnKeepTheirOwnFigures) {
    struct Figures {
        int width, height, ascent, lineSkip, ink;
        bool operator==(const Figures&) const = default;
    };
    // Takes every figure in one go, so a size left behind by another font shows up in whichever of
    // them it spoils.
    auto figuresOf = [](const Font& font) {
        return Figures{font.Width("Turns"), font.Height(), font.Ascent(), font.LineSkip(), InkOf(font, "Turns")};
    };
    std::vector<std::shared_ptr<Font>> fonts;
    std::vector<Figures> alone;
    for (int size : {18, 30, 52}) {
        fonts.push_back(OpenOrFail({kFontTestLatin, 0}, size));
        ASSERT_TRUE(fonts.back());
        alone.push_back(figuresOf(*fonts.back()));
    }
    // The widths must differ to begin with; if all sizes gave equal figures, the comparison below
    // would pass without proving anything.
    EXPECT_LT(alone[0].width, alone[1].width);
    EXPECT_LT(alone[1].width, alone[2].width);
    // The order moves up and down between the sizes and uses index 2 twice running, so both a
    // change of size and a repeated use without one are covered. The index is printed on failure.
    for (std::size_t i : {2u, 0u, 1u, 0u, 2u, 2u, 1u}) EXPECT_TRUE(figuresOf(*fonts[i]) == alone[i]) << i;
}

TEST(FontTest, ASizeStillDrawsAfterTheOtherSizesOfItsFileAreClosed) {
    std::shared_ptr<Font> first = OpenOrFail({kFontTestLatin, 0}, 24);
    std::shared_ptr<Font> second = OpenOrFail({kFontTestLatin, 0}, 32);
    ASSERT_TRUE(first && second);
    const int before = InkOf(*second, "Wave");
    // This drops the last reference to the first size while the second is still in use; what the
    // two share has to outlive it.
    first.reset();
    EXPECT_EQ(InkOf(*second, "Wave"), before);
    // Opened again once none is left, from a fresh read of the file.
    second.reset();
    std::shared_ptr<Font> again = OpenOrFail({kFontTestLatin, 0}, 32);
    ASSERT_TRUE(again);
    EXPECT_EQ(InkOf(*again, "Wave"), before);
}

TEST(FontTest, FacesOfOneCollectionShareItsFileAndKeepTheirOwnGlyphForms) {
    // The CJK collection may be absent on a machine, and then the test is skipped instead of
    // failed.
    if (!std::filesystem::exists(kFontTestCjk)) GTEST_SKIP() << kFontTestCjk << " is not installed";
    // The Japanese and the simplified Chinese faces draw this character differently.
    std::shared_ptr<Font> japanese = OpenOrFail({kFontTestCjk, 0}, 48);
    std::shared_ptr<Font> chinese = OpenOrFail({kFontTestCjk, 2}, 48);
    std::shared_ptr<Font> chineseSmall = OpenOrFail({kFontTestCjk, 2}, 16);
    ASSERT_TRUE(japanese && chinese && chineseSmall);
    EXPECT_TRUE(japanese->Provides(U'\u8FD4'));
    EXPECT_GT(InkOf(*chineseSmall, "\u8FD4"), 0);
    // Different counts prove that the face index reached the font: with the index ignored, both
    // would draw the same glyph and count the same.
    EXPECT_NE(InkOf(*japanese, "\u8FD4"), InkOf(*chinese, "\u8FD4"));
}

struct BadFontCase {
    const char* name;
    // Makes the bad file at the path; nothing leaves it missing.
    std::function<void(const std::filesystem::path&)> make;
    // A part of the expected message, enough to tell one cause of failure from another.
    const char* says;
};

class BadFontTest : public ::testing::TestWithParam<BadFontCase> {};

TEST_P(BadFontTest, IsAClearErrorNamingTheFile) {
    TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "Broken.ttf";
    // An empty std::function converts to false, so the "Missing" case creates nothing and the path
    // stays free.
    if (GetParam().make) GetParam().make(file);
    Result<std::shared_ptr<Font>> font = Font::Open({file, 0}, 24);
    ASSERT_FALSE(font);
    // The path and the cause are looked for separately, which leaves the rest of the wording free
    // to change.
    EXPECT_NE(font.ErrorMessage().find(file.string()), std::string::npos) << font.ErrorMessage();
    EXPECT_NE(font.ErrorMessage().find(GetParam().says), std::string::npos) << font.ErrorMessage();
    // A good font opens as before after the bad one.
    EXPECT_TRUE(OpenOrFail({kFontTestLatin, 0}, 24));
}

// Binary mode keeps the bytes as given on every platform, and the temporary stream is closed on
// return, so the file is complete when the font is opened.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The last argument names each case, giving for example
// Files/BadFontTest.IsAClearErrorNamingTheFile/Empty. GoogleTest wants these names unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFontTest,
    ::testing::Values(BadFontCase{"Missing", {}, "No such file"},
                      BadFontCase{"Empty", [](const auto& file) { WriteText(file, ""); }, "empty"},
                      BadFontCase{"Folder", [](const auto& file) { std::filesystem::create_directory(file); },
                                  "not a file"},
                      BadFontCase{"NotAFont",
                                  [](const auto& file) { WriteText(file, std::string(4096, 'x')); },
                                  "cannot open face 0"},
                      // A real font's first kilobytes: its table directory points past the end.
                      BadFontCase{"Truncated",
                                  [](const auto& file) {
                                      std::ifstream in(kFontTestLatin, std::ios::binary);
                                      // The string has its full length of 2048 before the read and
                                      // is written out by length, so zero bytes within the font
                                      // data do not cut it short.
                                      std::string head(2048, '\0');
                                      in.read(head.data(), static_cast<std::streamsize>(head.size()));
                                      WriteText(file, head);
                                  },
                                  "cannot open face 0"}),
    [](const auto& tested) { return std::string(tested.param.name); });

// DejaVuSans.ttf is a valid font without a face 7, so the error must come from the index and name
// it.
TEST(FontTest, AFaceTheFileLacksIsAnError) {
    Result<std::shared_ptr<Font>> font = Font::Open({kFontTestLatin, 7}, 24);
    ASSERT_FALSE(font);
    EXPECT_NE(font.ErrorMessage().find("face 7"), std::string::npos) << font.ErrorMessage();
}

}  // namespace
}  // namespace engine
