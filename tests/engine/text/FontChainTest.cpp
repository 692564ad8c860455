/*
 * Checks the choice of fonts against real font files: a language's chain opens two fonts, the
 * first that has a code point is picked, and code points that neither has are listed. It also
 * checks that the cache shares one font per face and size and logs a face that fails to open only
 * once. FontLibrary and FontCache are reached through shared instances, so state can carry over
 * from one test to another. The cache tests name DejaVu and Noto CJK files by absolute path and
 * need them installed.
 */
#include "engine/text/FontChain.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

struct Sample {
    const char* language;
    const char* text;
};

// Each text mixes letters and punctuation of its language, since punctuation such as 「 or 。 can be
// missing from a font that has the letters.
const Sample kSamples[] = {
    {"en", "The quick brown fox jumps over the lazy dog. 0123456789 !?.,:;'\"()&%+-=/@#*"},
    {"ja", "日本語のテキスト、ひらがな・カタカナ「かぎ括弧」ー！？。"},
    {"ko", "한국어 텍스트를 보여 줍니다. 다람쥐 헌 쳇바퀴에 타고파"},
    {"zh-Hans", "中文简体：这是一个测试，显示汉字。"},
    {"zh-Hant", "中文繁體：這是一個測試，顯示漢字。"},
    {"ru", "Русский текст: Съешь же ещё этих мягких французских булок, да выпей чаю. Ёё"},
    {"id", "Bahasa Indonesia: Saya suka bermain teka-teki setiap hari."},
};

class EveryScriptTest : public ::testing::TestWithParam<Sample> {};

// The check that no glyph falls through to a missing-glyph box.
TEST_P(EveryScriptTest, SomeFontOfTheChainHasEveryCodePoint) {
    const Sample& sample = GetParam();
    std::vector<std::shared_ptr<Font>> fonts = FontLibrary::Instance().Chain(sample.language, false).Open(36);
    ASSERT_EQ(fonts.size(), 2u);
    // Decoded first, because a character such as 日 is three bytes in UTF-8 but one code point,
    // U+65E5.
    for (char32_t c : Utf8::Decode(sample.text)) {
        bool provided = false;
        for (const auto& font : fonts) provided = provided || font->Provides(c);
        // The cast makes the stream print a number, in hexadecimal because of std::hex, rather
        // than treat the value as a character.
        EXPECT_TRUE(provided) << sample.language << ": U+" << std::hex << std::uppercase << std::uint32_t(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, EveryScriptTest, ::testing::ValuesIn(kSamples));

TEST(FontChainTest, EachCodePointTakesTheFirstFontThatHasIt) {
    std::vector<std::shared_ptr<Font>> fonts = FontLibrary::Instance().Chain("ko", false).Open(36);
    ASSERT_EQ(fonts.size(), 2u);
    // The number is the position in the chain: Latin, Cyrillic and the space come from the first
    // font, Chinese, Japanese and Korean characters from the second.
    const std::pair<char32_t, int> expected[] = {{U'A', 0},  {U'Ж', 0},  {U'é', 0},  {U' ', 0},
                                                 {U'日', 1}, {U'あ', 1}, {U'한', 1}, {U'。', 1}};
    for (auto [c, index] : expected) EXPECT_EQ(FontChain::Pick(fonts, c), fonts[index]) << std::uint32_t(c);
    // Nobody has a private-use code point: the first font draws its missing-glyph box.
    EXPECT_EQ(FontChain::Pick(fonts, 0xE000), fonts[0]);
    // An empty chain has no first font to fall back on, so the answer is null.
    EXPECT_EQ(FontChain::Pick({}, U'A'), nullptr);
}

TEST(FontChainTest, MissingListsTheCodePointsNoFontHasOnceEachInOrder) {
    std::vector<std::shared_ptr<Font>> fonts = FontLibrary::Instance().Chain("ja", false).Open(24);
    ASSERT_EQ(fonts.size(), 2u);
    struct Case {
        const char32_t* text;
        std::u32string missing;
    };
    // U+E000 and U+E001 are private use, U+10FFFD the last code point: no font has them. A line break is
    // laid out, never drawn.
    const Case cases[] = {
        {U"Level 5 レベル 레벨 уровень 关卡", U""},
        {U"\n\n", U""},
        {U"", U""},
        {U"a\uE000b\uE001c\uE000", U"\uE000\uE001"},
        {U"\U0010FFFD日本", U"\U0010FFFD"},
    };
    // In the fourth case U+E000 occurs twice but is listed once, at its first place, ahead of
    // U+E001.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(FontChain::Missing(fonts, cases[i].text) == cases[i].missing) << "case " << i;
    // With no font at all, every drawn code point is missing.
    EXPECT_EQ(FontChain::Missing({}, U"ab\na"), U"ab");
}

TEST(FontCacheTest, SharesOneFontPerFaceAndPixelSize) {
    FontFace dejavu{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0};
    auto a = FontCache::Instance().Get(dejavu, 20);
    ASSERT_NE(a, nullptr);
    // Compares pointers, so an equal font opened a second time would fail.
    EXPECT_EQ(FontCache::Instance().Get(dejavu, 20), a);
    auto b = FontCache::Instance().Get(dejavu, 40);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->PixelSize(), 40);
    EXPECT_GT(b->Width("Hello"), a->Width("Hello"));
    // A .ttc file holds several faces, so the index must be part of the cache key: same file and
    // size, but two different fonts.
    auto korean =
        FontCache::Instance().Get({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1}, 20);
    auto japanese =
        FontCache::Instance().Get({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0}, 20);
    ASSERT_TRUE(korean && japanese);
    EXPECT_NE(korean, japanese);
}

TEST(FontCacheTest, AFontThatDoesNotOpenIsNullAndLoggedOnce) {
    LogCapture log;
    FontFace missing{"/nonexistent/folder/Missing.ttf", 0};
    EXPECT_EQ(FontCache::Instance().Get(missing, 20), nullptr);
    EXPECT_TRUE(log.Contains("cannot open face 0 of font /nonexistent/folder/Missing.ttf"));
    log.Clear();
    // Asks for another size on purpose: the failure is remembered for the face, so a new size
    // brings no second report.
    EXPECT_EQ(FontCache::Instance().Get(missing, 30), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
}  // namespace engine
