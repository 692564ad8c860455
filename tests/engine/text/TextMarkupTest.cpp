/*
 * Parses marked-up text into styled characters and checks which characters remain, with what size
 * and colour, and which code points come from damaged UTF-8. A well-formed size or colour tag
 * vanishes and changes the style of what follows; whatever does not qualify stays in the text as
 * typed. The table of cases compares the shown text alone, and the separate tests look at the
 * styles character by character.
 */
#include "engine/text/TextMarkup.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Encodes the code points back to UTF-8 and drops the styles, so results can be compared with
// ordinary string literals.
std::string Plain(const std::vector<StyledChar>& chars) {
    std::string out;
    for (const StyledChar& c : chars) Utf8::Append(out, c.codePoint);
    return out;
}

struct PlainCase {
    const char* markup;
    bool richText;
    const char* shown;
};

class TextMarkupShownTest : public ::testing::TestWithParam<PlainCase> {};

TEST_P(TextMarkupShownTest, ShowsWhatIsNotAWellFormedTag) {
    const PlainCase& c = GetParam();
    EXPECT_EQ(Plain(TextMarkup::Parse(c.markup, 36, c.richText)), c.shown) << c.markup;
}

// Several cases mark the limits. Sizes 0, -3 and 1001 are refused, as is a number with letters
// behind it. A closing tag with nothing open is text, while an opening tag needs no closing one.
// In "<<size=40>x" the first bracket is shown and the tag is still found at the second, giving
// "<x".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextMarkupShownTest,
    ::testing::Values(
        PlainCase{"Hello", true, "Hello"}, PlainCase{"<size=72>A</size>", true, "A"},
        PlainCase{"<color=#FF0000>red</color> and <color=#00FF0080>green</color>", true, "red and green"},
        PlainCase{"<size=50><color=#123456>x</color></size>", true, "x"},
        PlainCase{"<b>bold</b>", true, "<b>bold</b>"},
        PlainCase{"<color=#12>x</color>", true, "<color=#12>x</color>"},
        PlainCase{"<color=#GG0000>x", true, "<color=#GG0000>x"},
        PlainCase{"<color=red>x", true, "<color=red>x"}, PlainCase{"<size=0>x", true, "<size=0>x"},
        PlainCase{"<size=-3>x", true, "<size=-3>x"}, PlainCase{"<size=1001>x", true, "<size=1001>x"},
        PlainCase{"<size=4x>x", true, "<size=4x>x"}, PlainCase{"a </size> b", true, "a </size> b"},
        PlainCase{"1 < 2 > 0", true, "1 < 2 > 0"}, PlainCase{"no end <size=40", true, "no end <size=40"},
        PlainCase{"<<size=40>x", true, "<x"}, PlainCase{"<size=72>A</size>", false, "<size=72>A</size>"},
        PlainCase{"<size=40>unclosed", true, "unclosed"}, PlainCase{"<<<a<size=40>b", true, "<<<ab"},
        PlainCase{"a<b<c>d<size=40>e<", true, "a<b<c>de<"}, PlainCase{"x<<<", true, "x<<<"}));

// Closing a size goes back to the one around it, not to the base: after c at 60 comes d at 50, and
// only e returns to 36.
TEST(TextMarkupTest, SizesNestAndCloseInOrder) {
    auto chars = TextMarkup::Parse("a<size=50>b<size=60>c</size>d</size>e", 36, true);
    ASSERT_EQ(Plain(chars), "abcde");
    const int expected[] = {36, 50, 60, 50, 36};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chars[i].size, expected[i]) << i;
}

TEST(TextMarkupTest, ColoursNestAndTheRestKeepsTheTextsOwn) {
    auto chars = TextMarkup::Parse("a<color=#FF0000>b<color=#00ff0080>c</color>d</color>e", 36, true);
    ASSERT_EQ(Plain(chars), "abcde");
    // No value means the markup set no colour, which differs from any colour it could name; the
    // drawing code supplies one later.
    EXPECT_FALSE(chars[0].color.has_value());
    EXPECT_EQ(chars[1].color, Color(1, 0, 0, 1));
    // Lower-case hex digits count as well, and the optional last pair is alpha: 80 is 128 in
    // decimal.
    EXPECT_EQ(chars[2].color, Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(chars[3].color, Color(1, 0, 0, 1));
    EXPECT_FALSE(chars[4].color.has_value());
}

TEST(TextMarkupTest, SizeAndColourTagsCloseIndependently) {
    // The tags overlap instead of nesting. Ending the size leaves the colour in force, so b is
    // blue at 36.
    auto chars = TextMarkup::Parse("<size=50><color=#0000FF>a</size>b</color>c", 36, true);
    ASSERT_EQ(Plain(chars), "abc");
    EXPECT_EQ(chars[0].size, 50);
    EXPECT_EQ(chars[1].size, 36);
    EXPECT_EQ(chars[1].color, Color(0, 0, 1, 1));
    EXPECT_FALSE(chars[2].color.has_value());
}

// A text a player can change (the language table) with a great many '<' and one '>' far behind them.
TEST(TextMarkupTest, ReadsAnyNumberOfOpenBracketsAsText) {
    // The sum is 200000 brackets, the x and the last '>', so 200002 characters. A search for '>'
    // started afresh at every bracket would take some 200000 × 200000 / 2 = 20 billion steps,
    // which the length of this text would make plain.
    const std::string text = std::string(200000, '<') + "<size=40>x</size>>";
    auto chars = TextMarkup::Parse(text, 36, true);
    ASSERT_EQ(chars.size(), 200002u);
    EXPECT_EQ(chars[199999].codePoint, U'<');
    EXPECT_EQ(chars[199999].size, 36);
    EXPECT_EQ(chars[200000].codePoint, U'x');
    EXPECT_EQ(chars[200000].size, 40);
    EXPECT_EQ(chars[200001].codePoint, U'>');
}

TEST(TextMarkupTest, DecodesUtf8AndReplacesBrokenBytes) {
    // Each broken byte becomes one U+FFFD: two for the cut-off sequence, then the A survives, then
    // two and four more. The literal is split before the A because C++ would otherwise read it as
    // another hex digit of \x81.
    auto chars = TextMarkup::Parse(
        "日本\xE3\x81"
        "A\xC0\xAF\xF4\x90\x80\x80",
        36, true);
    std::u32string codePoints;
    for (const StyledChar& c : chars) codePoints.push_back(c.codePoint);
    // A cut-off sequence, an overlong slash and a code point beyond U+10FFFF.
    EXPECT_EQ(codePoints, U"日本\uFFFD\uFFFDA\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace engine
