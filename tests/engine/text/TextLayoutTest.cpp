/*
 * Lays out marked-up text with the installed fonts and checks the lines and runs that result:
 * widths, wrapping, alignment, spacing, scale and the font chosen for each stretch of text. Each
 * text goes through TextMarkup::Parse to styled characters and, with a font chain, through
 * TextLayout::Build to a layout. Expected sizes are mostly taken from other layouts, not written
 * as pixel counts, so the tests do not hang on exact font metrics. LineTexts turns a layout back
 * into strings to show where lines break and that no character was lost.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/text/FontChain.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMarkup.h"

namespace engine {
namespace {

// Text is parsed at a base size of 36 and set in the regular weight. The language affects just
// which CJK face the chain falls back to.
TextLayout Lay(std::string_view text, TextLayoutSettings settings = {}, bool richText = true,
               std::string_view language = "") {
    return TextLayout::Build(TextMarkup::Parse(text, 36, richText),
                             FontLibrary::Instance().Chain(language, false), settings);
}

TextLayoutSettings WrappedAt(int width) {
    TextLayoutSettings settings;
    settings.wrapWidth = width;
    return settings;
}

// A line names its runs by first index and count within the layout's single list of runs. A line
// without runs gives an empty string, so blank lines still show in the result.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const TextLine& line : layout.Lines()) {
        std::string text;
        for (int i = line.firstRun; i < line.firstRun + line.runCount; ++i) text += layout.Runs()[i].utf8;
        texts.push_back(text);
    }
    return texts;
}

// The separator goes in once there is text before it: {"a", "b"} with " " gives "a b". Leading
// empty parts therefore get none.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

TEST(TextLayoutTest, WidthGrowsWithTheText) {
    EXPECT_GT(Lay("Hello").Width(), 0);
    EXPECT_GT(Lay("Hello, world").Width(), Lay("Hello").Width());
    // 72 is twice the base size of 36, so the result should be about double; asking for more than
    // one and a half times leaves room for rounding.
    EXPECT_GT(Lay("<size=72>A</size>").Width(), Lay("A").Width() * 3 / 2);
    EXPECT_GT(Lay("<size=72>A</size>").Height(), Lay("A").Height() * 3 / 2);
}

TEST(TextLayoutTest, WellFormedTagsTakeNoWidth) {
    int plain = Lay("Hello").Width();
    EXPECT_EQ(Lay("<color=#FF0000>Hello</color>").Width(), plain);
    // Size 36 equals the base size, and the colour splits the word in two. The pieces must add up
    // to the width of the whole word.
    EXPECT_EQ(Lay("<size=36>Hel</size><color=#00FF0080>lo</color>").Width(), plain);
}

TEST(TextLayoutTest, UnknownMalformedOrDisabledTagsAreShownAsText) {
    // The third text is a well-formed tag, but rich text is off. Had its size been applied, the
    // line would be taller, which the height check below would catch.
    for (auto [text, richText] : {std::pair{"<b>Hello</b>", true}, std::pair{"<color=#12>Hello", true},
                                  std::pair{"<size=72>Hello</size>", false}}) {
        TextLayout layout = Lay(text, {}, richText);
        EXPECT_EQ(LineTexts(layout), std::vector<std::string>{text});
        EXPECT_GT(layout.Width(), Lay("Hello").Width()) << text;
        EXPECT_EQ(layout.Height(), Lay("Hello").Height()) << text;
    }
}

TEST(TextLayoutTest, MixedScriptsTakeTheirGlyphsFromTheRightFonts) {
    TextLayout layout = Lay("English 日本語 한국어 中文 Русский Bahasa");
    ASSERT_EQ(layout.Lines().size(), 1u);
    const std::string dejavu = "DejaVuSans.ttf", noto = "NotoSansCJK-Regular.ttc";
    std::vector<std::pair<std::string, std::string>> runs;
    for (const TextRun& run : layout.Runs())
        runs.emplace_back(run.utf8, run.font->Face().file.filename().string());
    // Each character goes to the first face of the chain that has it. That is why the spaces
    // between CJK words return to DejaVu and make runs of their own, and why Cyrillic and Latin at
    // the end share one run.
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, std::string>>{{"English ", dejavu},
                                                                      {"日本語", noto},
                                                                      {" ", dejavu},
                                                                      {"한국어", noto},
                                                                      {" ", dejavu},
                                                                      {"中文", noto},
                                                                      {" Русский Bahasa", dejavu}}));
    // Runs follow each other without gaps or overlaps.
    int x = 0;
    for (const TextRun& run : layout.Runs()) {
        EXPECT_EQ(run.x, x);
        x += run.width;
    }
    EXPECT_EQ(layout.Width(), x);
}

// A fallback face is opened at a size only for a glyph the faces before it lack: one that cannot be opened
// says so only when a text needs it.
TEST(TextLayoutTest, AFallbackFaceIsOpenedOnlyForTheGlyphsThatNeedIt) {
    const std::vector<FontFace>& faces = FontLibrary::Instance().Chain("", false).Faces();
    ASSERT_FALSE(faces.empty());
    // The chain is put together by hand, without the library's search, so it can hold a face whose
    // file does not exist.
    const FontFace unopenable{testing::TempDir() + "no-such-font.ttf", 0};
    const FontChain chain({faces.front(), unopenable});
    LogCapture capture;

    TextLayout latin = TextLayout::Build(TextMarkup::Parse("Hello", 36, false), chain, {});
    EXPECT_GT(latin.Width(), 0);
    // This has to be checked before the second layout, which writes the very message into the same
    // capture.
    EXPECT_FALSE(capture.Contains("no-such-font.ttf"));

    TextLayout cjk = TextLayout::Build(TextMarkup::Parse("Hello 中文", 36, false), chain, {});
    EXPECT_TRUE(capture.Contains("no-such-font.ttf"));
    ASSERT_FALSE(cjk.Runs().empty());
    // With the fallback out of reach, the Chinese characters are kept and given to the first face
    // instead of being dropped.
    for (const TextRun& run : cjk.Runs()) EXPECT_EQ(run.font->Face(), faces.front()) << run.utf8;
}

TEST(TextLayoutTest, WrapsBetweenWordsWithinTheWidth) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog and keeps on running far away";
    TextLayout layout = Lay(sentence, WrappedAt(250));
    std::vector<std::string> lines = LineTexts(layout);
    EXPECT_GE(lines.size(), 4u);
    for (const TextLine& line : layout.Lines()) EXPECT_LE(line.width, 250);
    // No word is cut and no space is kept where a line breaks.
    EXPECT_EQ(Joined(lines, " "), sentence);
    // Each line is as long as it can be: its next word would not have fitted.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // Adds the next line's first word to this line and measures the result without wrapping.
        // If the next line is a single word, find returns npos and substr takes all of it.
        std::string longer = lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(Lay(longer).Width(), 250) << longer;
    }
}

// Neither script here has spaces in the text, so every break falls between two characters. Joining
// the lines with nothing in between must give back the input, which shows that none was lost or
// added.
TEST(TextLayoutTest, CjkWrapsBetweenAnyCharacters) {
    const std::string text = "日本語の文章は空白なしで折り返されます한국어도줄바꿈됩니다";
    TextLayout layout = Lay(text, WrappedAt(200), true, "ja");
    std::vector<std::string> lines = LineTexts(layout);
    EXPECT_GE(lines.size(), 5u);
    for (const TextLine& line : layout.Lines()) EXPECT_LE(line.width, 200);
    EXPECT_EQ(Joined(lines, ""), text);
}

// Five characters fill the width exactly, so the full stop does not fit. It may not open the
// second line, so the fifth character moves down with it: four on the first line, then "五。六七".
TEST(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    int fiveWide = Lay("一二三四五").Width();
    std::vector<std::string> lines = LineTexts(Lay("一二三四五。六七", WrappedAt(fiveWide)));
    EXPECT_EQ(lines, (std::vector<std::string>{"一二三四", "五。六七"}));
}

TEST(TextLayoutTest, AWordLongerThanTheWidthBreaksBetweenCharacters) {
    const std::string word = "Supercalifragilisticexpialidocious";
    TextLayout layout = Lay(word, WrappedAt(150));
    std::vector<std::string> lines = LineTexts(layout);
    EXPECT_GE(lines.size(), 4u);
    for (const TextLine& line : layout.Lines()) EXPECT_LE(line.width, 150);
    EXPECT_EQ(Joined(lines, ""), word);
    // Only a word that does not fit on a line of its own is cut.
    EXPECT_EQ(LineTexts(Lay("a " + word, WrappedAt(150))).front(), "a");
}

// Three pixels are too few for a W at size 36. A line must take at least one character all the
// same, or wrapping could not get on through the text.
TEST(TextLayoutTest, EvenOneCharacterWiderThanTheWidthTakesALine) {
    std::vector<std::string> lines = LineTexts(Lay("WW", WrappedAt(3)));
    EXPECT_EQ(lines, (std::vector<std::string>{"W", "W"}));
}

TEST(TextLayoutTest, NewlinesBreakLinesAndEmptyLinesKeepTheirHeight) {
    TextLayout one = Lay("a");
    TextLayout layout = Lay("a\nbb\n\nc");
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"a", "bb", "", "c"}));
    EXPECT_EQ(layout.Height(), 4 * one.Height());
    for (std::size_t i = 0; i < layout.Lines().size(); ++i)
        EXPECT_EQ(layout.Lines()[i].y, int(i) * one.Height());
    // An empty line takes the size in force where it is.
    EXPECT_EQ(Lay("a\n<size=72>\n</size>c").Height(), 2 * one.Height() + Lay("<size=72>a</size>").Height());
}

// The factor applies to the steps between lines, not to the last line's own height. Three lines at
// spacing 2 start at 0, 2 and 4 skips, and the last adds one: 5 in all, not 6.
TEST(TextLayoutTest, LineSpacingMultipliesTheDistanceBetweenLines) {
    TextLayoutSettings doubled;
    doubled.lineSpacing = 2;
    int skip = Lay("a").Height();
    EXPECT_EQ(Lay("a\nb\nc").Height(), 3 * skip);
    EXPECT_EQ(Lay("a\nb\nc", doubled).Height(), 5 * skip);
    EXPECT_EQ(Lay("a\nb\nc", doubled).Lines()[2].y, 4 * skip);
}

TEST(TextLayoutTest, AlignsLinesWithinTheWidest) {
    // The share is the part of the free space that goes to the left of the narrower line: none,
    // half or all of it. Half of an odd number is no whole pixel, hence the tolerance of 0.5.
    for (auto [alignment, share] :
         {std::pair{HorizontalAlignment::Left, 0.0f}, std::pair{HorizontalAlignment::Center, 0.5f},
          std::pair{HorizontalAlignment::Right, 1.0f}}) {
        TextLayoutSettings settings;
        settings.alignment = alignment;
        TextLayout layout = Lay("a much longer line\nshort", settings);
        const TextLine& wide = layout.Lines()[0];
        const TextLine& narrow = layout.Lines()[1];
        EXPECT_EQ(wide.x, 0);
        EXPECT_EQ(wide.width, layout.Width());
        EXPECT_NEAR(narrow.x, (layout.Width() - narrow.width) * share, 0.5f);
        // Runs carry positions within the whole layout, so the line's shift must already be in
        // them.
        EXPECT_EQ(layout.Runs()[narrow.firstRun].x, narrow.x);
    }
}

TEST(TextLayoutTest, PixelScaleScalesTheLayout) {
    TextLayoutSettings doubled;
    doubled.pixelScale = 2;
    TextLayout once = Lay("Hello, world 日本語");
    TextLayout twice = Lay("Hello, world 日本語", doubled);
    EXPECT_EQ(twice.Runs().front().font->PixelSize(), 72);
    // Figures are whole pixels at each size, so the doubled layout need not be exactly twice as
    // wide or high.
    EXPECT_NEAR(twice.Width(), 2 * once.Width(), 0.05 * once.Width());
    EXPECT_NEAR(twice.Height(), 2 * once.Height(), 2);
}

}  // namespace
}  // namespace engine
