/*
 * Draws finished layouts into bitmaps and checks the pixels. Text is parsed and laid out,
 * Rasterize paints its runs with a default colour for those without one, and Strongest then picks
 * the most opaque pixel of an area, where the colour is least blurred by smoothed edges. The
 * offsets in the result tell where the bitmap lies in the layout, so they are subtracted from
 * layout positions before pixels are read. Empty and oversized texts must come back without a
 * bitmap.
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/render/PngFile.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMarkup.h"

namespace engine {
namespace {

// The scale multiplies the size of 36 before glyphs are drawn, so 1.5 gives glyphs at 54 pixels,
// not an enlarged picture.
TextLayout LayScaled(std::string_view text, float pixelScale = 1) {
    TextLayoutSettings settings;
    settings.pixelScale = pixelScale;
    return TextLayout::Build(TextMarkup::Parse(text, 36, true), FontLibrary::Instance().Chain("", false),
                             settings);
}

// The strongest pixel of a column range of the bitmap.
const std::uint8_t* Strongest(const Bitmap& bitmap, int fromX, int toX, int fromY = 0, int toY = -1) {
    // A negative toY stands for the bottom of the bitmap. An empty range returns null, and equal
    // pixels leave the first one found. The pointer goes into the bitmap's own memory, so it is
    // good for as long as the bitmap is.
    if (toY < 0) toY = bitmap.Height();
    const std::uint8_t* best = nullptr;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x)
            if (!best || bitmap.Pixel(x, y)[3] > best[3]) best = bitmap.Pixel(x, y);
    return best;
}

TEST(TextRasterizerTest, BakesEachRunInItsColour) {
    TextLayout layout = LayScaled("<color=#FF0000>HH</color>HH<color=#00FF0080>HH</color>");
    RasterizedText image = TextRasterizer::Rasterize(layout, Color(0, 0, 1));
    ASSERT_TRUE(image.bitmap);
    ASSERT_EQ(layout.Runs().size(), 3u);
    EXPECT_EQ(image.bitmap->Width(), layout.Width());
    // The middle run has no tag and takes the blue passed to Rasterize. The last keeps green at
    // 255 beside an alpha of 128, so colours are stored without being multiplied by alpha.
    const std::uint8_t expected[3][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 128}};
    for (int i = 0; i < 3; ++i) {
        const TextRun& run = layout.Runs()[i];
        // With an offset of 3, for example, layout column 10 would be column 7 of the bitmap.
        const std::uint8_t* pixel =
            Strongest(*image.bitmap, run.x - image.offsetX, run.x + run.width - image.offsetX);
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], expected[i][c], 2) << "run " << i << " channel " << c;
    }
}

TEST(TextRasterizerTest, NothingToDrawGivesNoBitmap) {
    // The empty text has no characters; the newlines do make lines with height but leave nothing
    // to paint. Callers must check for a bitmap in both cases.
    EXPECT_FALSE(TextRasterizer::Rasterize(LayScaled(""), Color::White()).bitmap);
    EXPECT_FALSE(TextRasterizer::Rasterize(LayScaled("\n\n"), Color::White()).bitmap);
}

TEST(TextRasterizerTest, RefusesABitmapNoDeviceTakes) {
    LogCapture log;
    // Size 1000 at scale 3 asks for letters at 3000 pixels, four of them side by side. The refusal
    // is logged and returns no bitmap instead of throwing.
    RasterizedText image = TextRasterizer::Rasterize(LayScaled("<size=1000>WWWW</size>", 3), Color::White());
    EXPECT_FALSE(image.bitmap);
    EXPECT_TRUE(log.Contains("too large to draw"));
}

// Also leaves the picture in the temporary folder, to be looked at.
TEST(TextRasterizerTest, DrawsEveryScriptOnItsOwnLine) {
    const char* lines[] = {
        "English: The quick brown fox jumps over the lazy dog.",
        "日本語：ひらがな、カタカナ「括弧」と漢字。",
        "한국어: 다람쥐 헌 쳇바퀴에 타고파.",
        "中文：这是一个测试，显示汉字。",
        "Русский: Съешь же ещё этих мягких французских булок.",
        "Bahasa Indonesia: Saya suka bermain teka-teki.",
        "<color=#FFCC00>Mixed</color> <size=48>日本語</size> 한국어 中文 <color=#66CCFF>Ёжик</color>"};
    std::string text;
    for (const char* line : lines) text += (text.empty() ? "" : "\n") + std::string(line);
    TextLayout layout = LayScaled(text, 1.5f);
    // No wrap width is set, so there must be one line for each entry of the array.
    ASSERT_EQ(layout.Lines().size(), std::size(lines));
    RasterizedText image = TextRasterizer::Rasterize(layout, Color::White());
    ASSERT_TRUE(image.bitmap);
    for (const TextLine& line : layout.Lines()) {
        // The search is held to the line's own band, from y to y + advance, so a script that
        // failed to draw cannot pass on a neighbour's ink.
        const std::uint8_t* pixel =
            Strongest(*image.bitmap, line.x - image.offsetX, line.x + line.width - image.offsetX,
                      line.y - image.offsetY, line.y + line.advance - image.offsetY);
        EXPECT_GT(pixel[3], 200) << "line at " << line.y;
    }

    // On a dark background, as the game shows its texts.
    Bitmap& bitmap = *image.bitmap;
    // Blends the text over dark grey in place. This comes after the checks because it makes every
    // pixel opaque. White at alpha 128 has a = 0.502 and becomes 0.502 + 0.15 × 0.498 = 0.577, or
    // 147; an empty pixel becomes 38.
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint8_t* p = bitmap.Pixel(x, y);
            float a = p[3] / 255.0f;
            for (int c = 0; c < 3; ++c) p[c] = Color::ToByte(p[c] / 255.0f * a + 0.15f * (1 - a));
            p[3] = 255;
        }
    // The name is fixed, so later runs write to the same path and do not pile up pictures.
    std::filesystem::path file = std::filesystem::temp_directory_path() / "engine-text-scripts.png";
    auto written = PngFile::Write(bitmap, file);
    EXPECT_TRUE(written.Ok()) << written.ErrorMessage();
    std::printf("all scripts drawn to %s\n", file.c_str());
}

}  // namespace
}  // namespace engine
