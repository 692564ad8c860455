/*
 * Checks the Extensions helpers for text formatting, list handling, calendar and angle arithmetic,
 * random deltas, node transforms, child lookup, animator lengths and rectangle overlap. The
 * formatting and overlap rules are mostly written as rows of input and expected output that
 * parameterized suites run one at a time. The node and animator tests build a small hierarchy in
 * the scene of the runner owned by ExtensionsNodeTest, call a helper and read the nodes back. They
 * step the runner only where the result depends on a frame having passed, as with animator states
 * and replaced components.
 */
#include "game/localization/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"

namespace {

// Stands for an input that has no numeric answer; the time and percentage helpers are both
// expected to write it as zero.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// One input with both of its texts. The short text has no hours field and drops whole hours
// instead of carrying them into the minutes, so 3725 seconds is "02:05" short and "1:02:05" long.
struct FloatTimeRow {
    float seconds;
    std::string shortText;
    std::string longText;
};

class ExtensionsFloatTimeTest : public testing::TestWithParam<FloatTimeRow> {};

TEST_P(ExtensionsFloatTimeTest, TruncatesAndWritesMinutesAndSeconds) {
    EXPECT_EQ(Extensions::ToShortTimeString(GetParam().seconds), GetParam().shortText);
    EXPECT_EQ(Extensions::ToTimeString(GetParam().seconds), GetParam().longText);
}

// The empty first argument gives the suite no name prefix. The rows cover truncation (59.9 stays
// 59 and never rounds up to a minute), the wrap of the short text at 3600, hours wider than two
// digits, and negative or NaN input, which is written as zero.
INSTANTIATE_TEST_SUITE_P(
    , ExtensionsFloatTimeTest,
    testing::Values(FloatTimeRow{0, "00:00", "0:00:00"}, FloatTimeRow{59.9f, "00:59", "0:00:59"},
                    FloatTimeRow{61.5f, "01:01", "0:01:01"}, FloatTimeRow{3599.99f, "59:59", "0:59:59"},
                    FloatTimeRow{3600, "00:00", "1:00:00"}, FloatTimeRow{3725, "02:05", "1:02:05"},
                    FloatTimeRow{360000, "00:00", "100:00:00"}, FloatTimeRow{-0.5f, "00:00", "0:00:00"},
                    FloatTimeRow{-75, "00:00", "0:00:00"}, FloatTimeRow{nan, "00:00", "0:00:00"}));

// Ties the integer helper to the float one, so the expected texts live only in the float rows.
// These values are far below 2^24, so the cast to float is exact and cannot cause a mismatch.
// 90061 is 25 hours, 1 minute and 1 second, which tests the short text beyond a full day.
TEST(ExtensionsTimeTest, WholeSecondTextsMatchTheFloatOnes) {
    for (std::int64_t s : {0, 7, 59, 60, 3599, 3600, 3725, 86399, 90061})
        EXPECT_EQ(Extensions::SecondsToShortTimeString(s),
                  Extensions::ToShortTimeString(static_cast<float>(s)))
            << s;
    // Checked apart from the loop with a literal text, so that negative input is pinned to zero
    // for the integer helper itself and not merely to whatever the float one gives.
    EXPECT_EQ(Extensions::SecondsToShortTimeString(-1), "00:00");
}

// The second argument goes before and after the colons, so an empty one gives the plain form.
// Minutes and seconds keep two digits while the hours are not padded, and a negative count is
// clamped to zero.
TEST(ExtensionsTimeTest, PutsTheSeparatorOnBothSidesOfEachColon) {
    EXPECT_EQ(Extensions::SecondsToTimeString(3725, " "), "1 : 02 : 05");
    EXPECT_EQ(Extensions::SecondsToTimeString(3725, ""), "1:02:05");
    EXPECT_EQ(Extensions::SecondsToTimeString(0, "-"), "0-:-00-:-00");
    EXPECT_EQ(Extensions::SecondsToTimeString(-30, ""), "0:00:00");
    // Milliseconds are cut to whole seconds, not rounded: 3725999 counts as 3725 seconds, and 999
    // in the next check as none.
    EXPECT_EQ(Extensions::MillisecondToTimeString(3725999, " "), "1 : 02 : 05");
    EXPECT_EQ(Extensions::MillisecondToTimeString(999, ""), "0:00:00");
    // 8,640,000,000,000 ms is 8,640,000,000 s, or 2,400,000 hours. Even the count of seconds is
    // too large for 32 bits, so a narrowed intermediate value would fail here.
    EXPECT_EQ(Extensions::MillisecondToTimeString(8'640'000'000'000LL, ""), "2400000:00:00");
}

// The helper takes a date with or without a time of day and drops leading zeros, so month 03
// becomes 3. It reports unreadable text through its result object, with its own name in the
// message.
TEST(ExtensionsTimeTest, ToJapanTimeWritesYearMonthAndDayUnpadded) {
    auto text = Extensions::ToJapanTime("2024-03-05 14:30:00");
    // Stops the test with the parser's message when the result holds an error, before Value is
    // asked for below.
    ASSERT_TRUE(text) << text.ErrorMessage();
    EXPECT_EQ(text.Value(), "2024年3月5日");
    EXPECT_EQ(Extensions::ToJapanTime("1999-12-31").Value(), "1999年12月31日");
    auto bad = Extensions::ToJapanTime("yesterday");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("ToJapanTime"), std::string::npos);
}

// An amount in cents with its text, bare and with the dollar sign. In negative amounts the minus
// stands before the sign, as in "-$0.05".
struct CashRow {
    int cents;
    std::string dollars;
    std::string dollarsWithUnit;
};

class ExtensionsCashTest : public testing::TestWithParam<CashRow> {};

// ToCashString and ToEnglishDiamond are held to the same rows, so a change to the format of one
// must be made in the other too.
TEST_P(ExtensionsCashTest, WritesDollarsWithTwoDecimals) {
    const CashRow& row = GetParam();
    EXPECT_EQ(Extensions::ToCashString(row.cents, false), row.dollars);
    EXPECT_EQ(Extensions::ToCashString(row.cents, true), row.dollarsWithUnit);
    EXPECT_EQ(Extensions::ToEnglishDiamond(row.cents, false), row.dollars);
    EXPECT_EQ(Extensions::ToEnglishDiamond(row.cents, true), row.dollarsWithUnit);
}

// The row for -5 matters because -5 / 100 is 0 in integer division, which loses the minus unless
// it is written separately. The last row is the smallest int, whose negation does not fit an int;
// it is spelled as a subtraction because 2147483648 is not an int literal.
INSTANTIATE_TEST_SUITE_P(, ExtensionsCashTest,
                         testing::Values(CashRow{0, "0.00", "$0.00"}, CashRow{5, "0.05", "$0.05"},
                                         CashRow{7, "0.07", "$0.07"}, CashRow{100, "1.00", "$1.00"},
                                         CashRow{1234, "12.34", "$12.34"}, CashRow{-5, "-0.05", "-$0.05"},
                                         CashRow{-1234, "-12.34", "-$12.34"},
                                         CashRow{2147483647, "21474836.47", "$21474836.47"},
                                         CashRow{-2147483647 - 1, "-21474836.48", "-$21474836.48"}));

// The same cents in three currencies, bare and with the unit. The won and yen units follow the
// number, while the rouble sign precedes it and also the minus.
struct LocalCashRow {
    int cents;
    std::string korean, koreanWithUnit, russian, russianWithUnit, japanese, japaneseWithUnit;
};

class ExtensionsLocalCashTest : public testing::TestWithParam<LocalCashRow> {};

TEST_P(ExtensionsLocalCashTest, ConvertsAtTheFixedRates) {
    const LocalCashRow& row = GetParam();
    EXPECT_EQ(Extensions::ToKoreanDiamond(row.cents, false), row.korean);
    EXPECT_EQ(Extensions::ToKoreanDiamond(row.cents, true), row.koreanWithUnit);
    EXPECT_EQ(Extensions::ToRussianDiamond(row.cents, false), row.russian);
    EXPECT_EQ(Extensions::ToRussianDiamond(row.cents, true), row.russianWithUnit);
    EXPECT_EQ(Extensions::ToJapaneseDiamond(row.cents, false), row.japanese);
    EXPECT_EQ(Extensions::ToJapaneseDiamond(row.cents, true), row.japaneseWithUnit);
}

// Won are cents times 10, yen equal the cents, and roubles are cents times 0.7 cut to a whole
// number: 5 gives 3.5 and so 3. The negative row comes out as -5 in all three, without conversion.
// In the largest row the won need more than 32 bits, and the rouble figure 1503238528 is a
// multiple of 128, the spacing of floats of that size, so it pins single precision arithmetic;
// doubles would give 1503238552.
INSTANTIATE_TEST_SUITE_P(, ExtensionsLocalCashTest,
                         testing::Values(LocalCashRow{0, "0", "0원", "0", "₽0", "0", "0円"},
                                         LocalCashRow{5, "50", "50원", "3", "₽3", "5", "5円"},
                                         LocalCashRow{10, "100", "100원", "7", "₽7", "10", "10円"},
                                         LocalCashRow{3, "30", "30원", "2", "₽2", "3", "3円"},
                                         LocalCashRow{250, "2500", "2500원", "175", "₽175", "250", "250円"},
                                         LocalCashRow{-5, "-5", "-5원", "-5", "₽-5", "-5", "-5円"},
                                         LocalCashRow{2147483647, "21474836470", "21474836470원",
                                                      "1503238528", "₽1503238528", "2147483647",
                                                      "2147483647円"}));

TEST(ExtensionsPriceTest, WritesTheCoinPriceAfterThreeBlanks) {
    EXPECT_EQ(Extensions::ToCoinPrice(100), "c   100");
    EXPECT_EQ(Extensions::ToCoinPrice(0), "c   0");
    EXPECT_EQ(Extensions::ToCoinPrice(-3), "c   -3");
}

// A 64-bit amount and its shortened text, so that the rows can reach both ends of the range.
struct PriceRow {
    std::int64_t num;
    std::string expected;
};

class ExtensionsPriceStringTest : public testing::TestWithParam<PriceRow> {};

TEST_P(ExtensionsPriceStringTest, KeepsOneTruncatedDecimal) {
    EXPECT_EQ(Extensions::ToPriceString(GetParam().num), GetParam().expected);
}

// A suffix starts strictly above its threshold: 1000 stays "1000" and 1001 becomes "1.0k", and
// 1'000'000 is still "1000.0k". The decimal is cut, so 1999 gives "1.9k" and 25'550 gives "25.5k".
// Negative amounts are written in full, which also covers the smallest value without negating it.
INSTANTIATE_TEST_SUITE_P(
    , ExtensionsPriceStringTest,
    testing::Values(PriceRow{-2000, "-2000"}, PriceRow{0, "0"}, PriceRow{1000, "1000"},
                    PriceRow{1001, "1.0k"}, PriceRow{1999, "1.9k"}, PriceRow{25'550, "25.5k"},
                    PriceRow{1'000'000, "1000.0k"}, PriceRow{1'000'001, "1.0m"}, PriceRow{7'890'000, "7.8m"},
                    PriceRow{1'000'000'000, "1000.0m"}, PriceRow{1'000'000'001, "1.0g"},
                    PriceRow{std::numeric_limits<std::int64_t>::max(), "9223372036.8g"},
                    PriceRow{std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"}));

// The integer is already in hundredths of a percent, so 10000 is the whole. As with cash, -5 needs
// its minus written apart from the zero before the point.
TEST(ExtensionsPercentageTest, WritesHundredthsOfAPercent) {
    EXPECT_EQ(Extensions::ToPercentageW(1234), "12.34%");
    EXPECT_EQ(Extensions::ToPercentageW(5), "0.05%");
    EXPECT_EQ(Extensions::ToPercentageW(0), "0.00%");
    EXPECT_EQ(Extensions::ToPercentageW(10000), "100.00%");
    EXPECT_EQ(Extensions::ToPercentageW(-5), "-0.05%");
}

// The fraction is scaled by 10000 and rounded, unlike the prices, which are cut: 0.66666 becomes
// 6666.6 and then 6667, or "66.67%". NaN has no integer value and is expected as zero.
TEST(ExtensionsPercentageTest, RoundsAFractionToHundredthsOfAPercent) {
    EXPECT_EQ(Extensions::ToPercentage(0.5f), "50.00%");
    EXPECT_EQ(Extensions::ToPercentage(1), "100.00%");
    EXPECT_EQ(Extensions::ToPercentage(0), "0.00%");
    EXPECT_EQ(Extensions::ToPercentage(0.1234f), "12.34%");
    EXPECT_EQ(Extensions::ToPercentage(0.33333f), "33.33%");
    EXPECT_EQ(Extensions::ToPercentage(0.66666f), "66.67%");
    EXPECT_EQ(Extensions::ToPercentage(-0.25f), "-25.00%");
    EXPECT_EQ(Extensions::ToPercentage(nan), "0.00%");
}

// Counts characters, not bytes: "é" takes two bytes in UTF-8 and still counts three. "a?中" gives 1
// + 1 + 3 = 5, so a real question mark counts as plain ASCII.
TEST(ExtensionsTextTest, CountsOneForAsciiAndThreeForOtherCharacters) {
    EXPECT_EQ(Extensions::LengthASCIIEncoding(""), 0);
    EXPECT_EQ(Extensions::LengthASCIIEncoding("a?中"), 5);
    EXPECT_EQ(Extensions::LengthASCIIEncoding("abc"), 3);
    EXPECT_EQ(Extensions::LengthASCIIEncoding("é"), 3);
    EXPECT_EQ(Extensions::LengthASCIIEncoding("한글"), 6);
}

struct PrefixRow {
    std::string text;
    int len;
    std::string expected;
};

class ExtensionsPrefixTest : public testing::TestWithParam<PrefixRow> {};

TEST_P(ExtensionsPrefixTest, CutsAtTheWidth) {
    EXPECT_EQ(Extensions::SubASCIIEncodingString(GetParam().text, GetParam().len), GetParam().expected);
}

// The width used here is not the one LengthASCIIEncoding reports: the rows fit a width of 2 for
// "中" and 1 for "é", where that helper counts 3 for both. So "ab中" fills 4 exactly, and "中文" cut
// at 3 keeps one character because the second would reach 4. A character that does not fit is left
// out whole, and a zero or negative width gives empty text.
INSTANTIATE_TEST_SUITE_P(, ExtensionsPrefixTest,
                         testing::Values(PrefixRow{"", 3, ""}, PrefixRow{"中文字", 3, "中"},
                                         PrefixRow{"abcdef", 3, "abc"}, PrefixRow{"abc", 3, "abc"},
                                         PrefixRow{"ab中", 4, "ab中"}, PrefixRow{"ab中d", 3, "ab"},
                                         PrefixRow{"中文", 4, "中文"}, PrefixRow{"中文", 3, "中"},
                                         PrefixRow{"éé", 3, "éé"}, PrefixRow{"ééé", 2, "éé"},
                                         PrefixRow{"中", 1, ""}, PrefixRow{"abc", 0, ""},
                                         PrefixRow{"abc", -1, ""}, PrefixRow{"中文字", 100, "中文字"}));

TEST(ExtensionsTextTest, SplitsAtEverySeparatorAndDropsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // The parentheses keep the preprocessor from taking the commas inside the braces as macro
    // argument separators.
    EXPECT_EQ(Extensions::SplitChar("a,b,,c,", ','), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(Extensions::SplitChar(",,,", ','), Pieces{});
    EXPECT_EQ(Extensions::SplitChar("", ','), Pieces{});
    EXPECT_EQ(Extensions::SplitChar("abc", ','), Pieces{"abc"});
    // The separator is a whole code point, given as a U literal, because this one takes several
    // bytes in UTF-8 and does not fit a char.
    EXPECT_EQ(Extensions::SplitChar("甲、乙、、丙", U'、'), (Pieces{"甲", "乙", "丙"}));
}

TEST(ExtensionsShuffleTest, TheSameSeedGivesTheSameOrderAndAPermutation) {
    std::vector<int> original(30);
    std::iota(original.begin(), original.end(), 0);
    std::vector<int> first = original, second = original, other = original;
    // Two lists share a seed and the third has another, so the comparisons below show that the
    // order depends on the seed and on nothing left over from the call before.
    Extensions::Shuffle(first, 1234);
    Extensions::Shuffle(second, 1234);
    Extensions::Shuffle(other, 4321);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    EXPECT_NE(first, other);
    // Sorting comes last because it destroys the shuffled order compared above. Getting the
    // original back proves that no element was lost or duplicated.
    std::ranges::sort(first);
    EXPECT_EQ(first, original);
}

// Three items have 6 orders, so 6000 seeds should give about 1000 of each. For a fair shuffle the
// standard deviation is near 29, so the margin of 150 is about five of them, yet narrow enough to
// catch a biased choice of swap positions. The seeds are fixed, which makes the outcome
// repeatable.
TEST(ExtensionsShuffleTest, EveryOrderOfThreeIsAboutEquallyLikely) {
    std::map<std::vector<char>, int> seen;
    for (int seed = 0; seed < 6000; ++seed) {
        std::vector<char> items{'a', 'b', 'c'};
        Extensions::Shuffle(items, seed);
        ++seen[items];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, 1000, 150) << std::string(order.begin(), order.end());
}

// Lists of zero and one element must pass through unchanged, with or without a seed. Two unseeded
// shuffles of 40 elements would agree by chance only once in 40! tries, so equal results mean that
// the seed was repeated.
TEST(ExtensionsShuffleTest, ShortListsStayAndUnseededShufflesDiffer) {
    std::vector<int> none, one{7};
    Extensions::Shuffle(none);
    Extensions::Shuffle(one, 3);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> original(40);
    std::iota(original.begin(), original.end(), 0);
    std::vector<int> a = original, b = original;
    Extensions::Shuffle(a);
    Extensions::Shuffle(b);
    EXPECT_NE(a, b);
    std::ranges::sort(a);
    EXPECT_EQ(a, original);
}

// Equal values are kept, as the two threes show, and the helper works for strings as well as for
// numbers.
TEST(ExtensionsSortTest, SortsLargestFirst) {
    std::vector<int> numbers{3, 1, 2, 3, -4};
    Extensions::SortDescend(numbers);
    EXPECT_EQ(numbers, (std::vector<int>{3, 3, 2, 1, -4}));
    std::vector<std::string> words{"b", "c", "a"};
    Extensions::SortDescend(words);
    EXPECT_EQ(words, (std::vector<std::string>{"c", "b", "a"}));
}

// Days are cut toward zero: noon on 31 December 1969 is half a day before the start and still
// gives 0, while 30 December gives -2. The year 2000 checks leap days, 30 * 365 + 7 = 10957.
// Months count from 1, not 0, as (year - 1970) * 12 + month, so January 1971 is 13 and December
// 1969 is 0.
TEST(ExtensionsCalendarTest, CountsWholeDaysAndMonthsSince1970) {
    EXPECT_EQ(Extensions::DaySince1970(DateTime(1970, 1, 1)), 0);
    EXPECT_EQ(Extensions::DaySince1970(DateTime(1970, 1, 2, 12)), 1);
    EXPECT_EQ(Extensions::DaySince1970(DateTime(1970, 1, 1, 23, 59, 59)), 0);
    EXPECT_EQ(Extensions::DaySince1970(DateTime(1969, 12, 31, 12)), 0);
    EXPECT_EQ(Extensions::DaySince1970(DateTime(1969, 12, 30)), -2);
    EXPECT_EQ(Extensions::DaySince1970(DateTime(2000, 1, 1)), 10957);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1970, 1, 1)), 1);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1970, 2, 1)), 2);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1970, 2, 28, 23, 59)), 2);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1970, 12, 31)), 12);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1971, 1, 1)), 13);
    EXPECT_EQ(Extensions::MonthSince1970(DateTime(1969, 12, 1)), 0);
}

// Only angles above 180 are folded, by taking off a full turn: 190 - 360 = -170. Exactly 180
// stays, and so does -190, so callers cannot rely on a lower bound of -180.
TEST(ExtensionsAngleTest, FoldsAnglesAbove180) {
    EXPECT_EQ(Extensions::GetAngleBelow180(190), -170);
    EXPECT_EQ(Extensions::GetAngleBelow180(180), 180);
    EXPECT_EQ(Extensions::GetAngleBelow180(540), 180);
    EXPECT_EQ(Extensions::GetAngleBelow180(-190), -190);
}

TEST(ExtensionsDeltaTest, StaysWithinTheRangeAndCoversBothSides) {
    float low = 100, high = 100;
    for (int i = 0; i < 20000; ++i) {
        float v = Extensions::Delta(100, 5);
        ASSERT_GE(v, 95);
        ASSERT_LE(v, 105);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The outer tenths of the range, below 96 and above 104, must both be hit. With 20000 even
    // draws a miss is practically impossible, so a failure points to a one-sided or narrowed
    // range.
    EXPECT_LT(low, 96);
    EXPECT_GT(high, 104);
    EXPECT_EQ(Extensions::Delta(3, 0), 3);
    for (int i = 0; i < 1000; ++i) {
        float v = Extensions::DeltaPercent(200, 0.1f);
        ASSERT_GE(v, 180);
        ASSERT_LE(v, 220);
    }
}

// Node helpers run on a small scene stepped by the headless runner.
class ExtensionsNodeTest : public testing::Test {
protected:
    // A test gets a new fixture object and with it a new runner, so nodes made by one test are not
    // there in the next.
    engine::HeadlessRunner runner;
};

// Compares with a tolerance because positions pass through rotation and scale in floating point,
// where exact equality would fail on rounding.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ExtensionsNodeTest, SetsWorldCoordinatesUnderAScaledTurnedParent) {
    engine::Node* parent = runner.GetScene().CreateRoot("Parent");
    parent->SetAnchoredPosition({100, 50});
    parent->SetLocalScale({2, 2, 1});
    parent->SetLocalEulerAngles({0, 0, 90});
    engine::Node* child = parent->AddChild("Child");
    child->SetLocalPosition({10, 0, 3});
    // The local offset (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and
    // added to the parent at (100, 50). The tests below therefore tell world from local
    // coordinates on both axes.
    ExpectNear(child->Position(), {100, 70, 3});

    Extensions::SetX(*child, 130);
    ExpectNear(child->Position(), {130, 70, 3});
    Extensions::SetY(*child, 40);
    ExpectNear(child->Position(), {130, 40, 3});
    Extensions::SetZ(*child, -1);
    ExpectNear(child->Position(), {130, 40, -1});
    Extensions::SetPosition2D(*child, {90, 60});
    ExpectNear(child->Position(), {90, 60, -1});
    // Runs the conversion backwards: the world offset from the parent is (-10, 10), turned back by
    // 90 degrees it is (10, 10), and halved it is (5, 5). The depth stays at -1 because the 2D
    // setter leaves z alone.
    ExpectNear(child->LocalPosition(), {5, 5, -1});
}

// The setters replace one axis and the movers add to it. Giving the axes different values exposes
// a helper that writes the wrong axis or resets its neighbours.
TEST_F(ExtensionsNodeTest, SetsAndMovesLocalValues) {
    engine::Node* node = runner.GetScene().CreateRoot("Parent")->AddChild("Node");
    node->SetLocalPosition({1, 2, 3});
    Extensions::SetLocalX(*node, 10);
    Extensions::SetLocalY(*node, 20);
    Extensions::SetLocalZ(*node, 30);
    ExpectNear(node->LocalPosition(), {10, 20, 30});
    Extensions::MoveLocalX(*node, 1);
    Extensions::MoveLocalY(*node, -2);
    Extensions::MoveLocalZ(*node, 3);
    ExpectNear(node->LocalPosition(), {11, 18, 33});
    Extensions::MoveLocalXYZ(*node, -11, 2, -3);
    ExpectNear(node->LocalPosition(), {0, 20, 30});

    Extensions::SetLocalScaleX(*node, 2);
    Extensions::SetLocalScaleY(*node, 3);
    Extensions::SetLocalScaleZ(*node, 4);
    EXPECT_EQ(node->LocalScale(), (engine::Vector3{2, 3, 4}));
    Extensions::SetLocalEulerAngleX(*node, 10);
    Extensions::SetLocalEulerAngleY(*node, 20);
    Extensions::SetLocalEulerAngleZ(*node, 30);
    EXPECT_EQ(node->LocalEulerAngles(), (engine::Vector3{10, 20, 30}));
}

// The parent is turned by 30 degrees so that a helper writing the angle as a local one would be
// off by 30. Adding 30 to the local z below gives the world angle.
TEST_F(ExtensionsNodeTest, LookAt2DTurnsTheWorldRotationTowardsTheTarget) {
    engine::Node* parent = runner.GetScene().CreateRoot("Parent");
    parent->SetLocalEulerAngles({0, 0, 30});
    engine::Node* arrow = parent->AddChild("Arrow");
    arrow->SetLocalEulerAngles({5, 0, 0});
    Extensions::SetPosition2D(*arrow, {10, 10});

    Extensions::LookAt2D(*arrow, engine::Vector2{20, 20}, 0);
    // The target lies at 45 degrees from the arrow, and the result is that direction minus 90 plus
    // the offset: 45 - 90 + 0 = -45. The arrow's own up axis thus points at the target.
    EXPECT_NEAR(arrow->LocalEulerAngles().z + 30, -45, 1e-3f);
    EXPECT_EQ(arrow->LocalEulerAngles().x, 5);

    engine::Node* target = runner.GetScene().CreateRoot("Target");
    target->SetAnchoredPosition({10, 0});
    Extensions::LookAt2D(*arrow, *target, 90);
    // The target is now straight below, at -90 degrees, and the offset of 90 cancels the built-in
    // quarter turn: -90 - 90 + 90 = -90.
    EXPECT_NEAR(arrow->LocalEulerAngles().z + 30, -90, 1e-3f);
}

// The last argument chooses between keeping the world position and clearing the local placement.
// The new parent has another position and scale, so an unchanged local position would land
// elsewhere.
TEST_F(ExtensionsNodeTest, ResetParentKeepsTheWorldPlacementOrNormalizes) {
    engine::Node* from = runner.GetScene().CreateRoot("From");
    from->SetAnchoredPosition({10, 20});
    engine::Node* to = runner.GetScene().CreateRoot("To");
    to->SetAnchoredPosition({100, 100});
    to->SetLocalScale({2, 2, 1});
    to->AddChild("Earlier");
    engine::Node* child = from->AddChild("Child");
    child->SetLocalPosition({5, 5, 1});
    child->SetLocalScale({3, 3, 1});
    child->SetLocalEulerAngles({0, 0, 45});
    // Has to be read before the move, since afterwards only the new placement is available.
    engine::Vector3 world = child->Position();

    Extensions::ResetParent(*child, to, false);
    EXPECT_EQ(child->Parent(), to);
    // The moved node goes behind the children already there, and "Earlier" holds index 0.
    EXPECT_EQ(child->GetSiblingIndex(), 1);
    ExpectNear(child->Position(), world);

    Extensions::ResetParent(*child, from, true);
    EXPECT_EQ(child->Parent(), from);
    EXPECT_EQ(child->AnchoredPosition(), engine::Vector2::Zero());
    EXPECT_EQ(child->LocalPosition().z, 0);
    EXPECT_EQ(child->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(child->LocalEulerAngles(), engine::Vector3::Zero());
}

// A node cannot become a child of its own descendant. The move is refused and logged, and although
// normalizing was asked for, the scale must stay at 3, since it may only be reset once the move
// has taken place.
TEST_F(ExtensionsNodeTest, ResetParentLeavesARefusedMoveAlone) {
    engine::Node* parent = runner.GetScene().CreateRoot("Parent");
    parent->SetLocalScale({3, 3, 1});
    engine::Node* child = parent->AddChild("Child");
    engine::LogCapture log;
    Extensions::ResetParent(*parent, child, true);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(parent->LocalScale(), (engine::Vector3{3, 3, 1}));
    EXPECT_FALSE(log.Entries().empty());
}

// Root
//   A
//     Deep
//       Target   "first in the walk"
//     Target     "child of A"
//     Named      "deeper"
//   B
//     Target     "under B"
//   Named        "direct"
class ExtensionsFindTest : public ExtensionsNodeTest {
protected:
    // Nodes with the same name get different tags, so a lookup shows which one it reached. The
    // order of the AddChild calls is the sibling order that the depth-first walk follows, so
    // reordering them changes the expected results.
    void SetUp() override {
        root = runner.GetScene().CreateRoot("Root");
        engine::Node* a = root->AddChild("A");
        a->AddChild("Deep")->AddChild("Target")->SetTag("first in the walk");
        a->AddChild("Target")->SetTag("child of A");
        root->AddChild("B")->AddChild("Target")->SetTag("under B");
        root->AddChild("Named")->SetTag("direct");
        a->AddChild("Named")->SetTag("deeper");
    }

    // Turns the lookup result into text, so that a miss compares as "none" and a null node is
    // never dereferenced.
    std::string Found(std::string_view name) {
        engine::Node* node = Extensions::FindChildRecursive(*root, name);
        return node ? node->Tag() : "none";
    }

    engine::Node* root = nullptr;
};

// "Named" under A comes earlier in the walk, yet the direct child wins. "Target" has no direct
// match, and the walk enters Deep before it reaches A's own Target. A path with a slash works as a
// name, while an empty name finds nothing and the starting node is not a match for itself.
TEST_F(ExtensionsFindTest, PrefersADirectChildThenWalksDepthFirst) {
    EXPECT_EQ(Found("Named"), "direct");
    EXPECT_EQ(Found("Target"), "first in the walk");
    EXPECT_EQ(Found("B/Target"), "under B");
    EXPECT_EQ(Found("Missing"), "none");
    EXPECT_EQ(Found(""), "none");
    EXPECT_EQ(Found("Root"), "none");
}

// A bare component for the lookups; value tells apart several of them on one node.
class Marker : public engine::Component {
public:
    int value = 0;
};

class OtherMarker : public engine::Component {};

TEST_F(ExtensionsFindTest, FindsComponentsOnTheFoundChild) {
    // Picks the Target that a recursive search reaches first. A marker on one of the others would
    // not be found by name.
    engine::Node* target = root->Find("A/Deep/Target");
    Marker* marker = target->AddComponent<Marker>();
    EXPECT_EQ(Extensions::FindComponentRecursive<Marker>(*root, "Target"), marker);
    EXPECT_EQ(Extensions::GetComponentInChildren<Marker>(*root, "Target"), marker);
    EXPECT_EQ(Extensions::FindComponentRecursive<OtherMarker>(*root, "Target"), nullptr);
    EXPECT_EQ(Extensions::FindComponentRecursive<Marker>(*root, "Missing"), nullptr);
    EXPECT_EQ(Extensions::GetComponentInChildren<Marker>(*root, "Missing"), nullptr);
}

// The child starts with two markers and an unrelated component. The call must leave exactly one
// marker, the one it returns, without touching the other type, and give null when the child is not
// there.
TEST_F(ExtensionsFindTest, AddSingleComponentToChildLeavesOneNewComponent) {
    engine::Node* target = root->Find("A/Deep/Target");
    target->AddComponent<Marker>()->value = 1;
    target->AddComponent<OtherMarker>();
    target->AddComponent<Marker>()->value = 2;

    Marker* added = Extensions::AddSingleComponentToChild<Marker>(*root, "Target");
    ASSERT_NE(added, nullptr);
    added->value = 3;
    // The count is taken after a frame, so the test asks for a single marker once the step is done
    // and not straight after the call.
    runner.Step();

    std::vector<Marker*> markers;
    target->GetComponentsInChildren(markers);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], added);
    EXPECT_NE(target->GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(Extensions::AddSingleComponentToChild<Marker>(*root, "Missing"), nullptr);
}

class ExtensionsAnimatorTest : public ExtensionsNodeTest {
protected:
    // Builds a box whose states differ from their clips: "opening" plays the 0.5 s clip "open" at
    // speed 2, "closed" has no clip, and "closing" runs "open" backwards. Triggers lead out of
    // "closed" and "shaking", while "opening" and "closing" move on by exit time.
    engine::Animator* Animated() {
        engine::Node* node = runner.GetScene().CreateRoot("Box");
        auto* animator = node->AddComponent<engine::Animator>();
        animator->SetController(nlohmann::json::parse(R"({
          "parameters": ["open", "close"],
          "defaultState": "closed",
          "states": [
            {"name": "closed"},
            {"name": "opening", "clip": "open", "speed": 2},
            {"name": "shaking", "clip": "shake", "loop": true},
            {"name": "closing", "clip": "open", "speed": -1}
          ],
          "transitions": [
            {"from": "closed", "to": "opening", "trigger": "open"},
            {"from": "opening", "to": "shaking", "exitTime": 1},
            {"from": "shaking", "to": "closing", "trigger": "close"},
            {"from": "closing", "to": "closed", "exitTime": 1}
          ],
          "clips": {
            "open": {"length": 0.5, "curves": {"": {"scale": [[0, [0, 0, 1]], [0.5, [1, 1, 1]]]}}},
            "shake": {"length": 1.5, "curves": {"": {"rotation": [[0, 0], [1.5, 10]]}}}
          }
        })"));
        return animator;
    }
};

// The controller lists its parameters as bare names, which count as triggers, so asking for the
// same name as another kind is false.
TEST_F(ExtensionsAnimatorTest, HasParameterKnowsTriggersOnly) {
    engine::Animator* animator = Animated();
    using Kind = AnimatorControllerParameterType;
    EXPECT_TRUE(Extensions::HasParameter(*animator, "open", Kind::Trigger));
    EXPECT_FALSE(Extensions::HasParameter(*animator, "open", Kind::Bool));
    EXPECT_FALSE(Extensions::HasParameter(*animator, "open", Kind::Float));
    EXPECT_FALSE(Extensions::HasParameter(*animator, "spin", Kind::Trigger));
}

TEST_F(ExtensionsAnimatorTest, ReadsClipAndStateLengths) {
    engine::Animator* animator = Animated();
    EXPECT_FLOAT_EQ(Extensions::GetAnimationClipLength(*animator, "open"), 0.5f);
    EXPECT_FLOAT_EQ(Extensions::GetAnimationClipLength(*animator, "shake"), 1.5f);
    // "opening" names a state, not a clip, and the lookup goes by clip name, so the answer is 0.
    EXPECT_EQ(Extensions::GetAnimationClipLength(*animator, "opening"), 0);

    // The default state has no clip, and its only way out waits for a trigger, so there is neither
    // a current nor a next length.
    EXPECT_EQ(Extensions::GetCurAnimationClipLength(*animator), 0);
    EXPECT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0);

    animator->SetTrigger("open");
    runner.Step();
    ASSERT_EQ(animator->CurrentStateName(), "opening");
    // The current length allows for the state's speed: 0.5 s at speed 2 lasts 0.25 s. The next
    // state is known here because "opening" leaves by exit time.
    EXPECT_FLOAT_EQ(Extensions::GetCurAnimationClipLength(*animator), 0.25f);
    EXPECT_FLOAT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 1.5f);

    // Long enough to play out the 0.25 s of "opening" and enter the loop. That loop ends only by a
    // trigger, so the next length is 0 again.
    runner.Step(30);
    ASSERT_EQ(animator->CurrentStateName(), "shaking");
    EXPECT_FLOAT_EQ(Extensions::GetCurAnimationClipLength(*animator), 1.5f);
    EXPECT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0);
}

// An animator without a controller is a valid input: the lengths are 0 and no parameter exists.
TEST_F(ExtensionsAnimatorTest, LengthsAreZeroWithoutAController) {
    auto* animator = runner.GetScene().CreateRoot("Plain")->AddComponent<engine::Animator>();
    EXPECT_EQ(Extensions::GetAnimationClipLength(*animator, "open"), 0);
    EXPECT_EQ(Extensions::GetCurAnimationClipLength(*animator), 0);
    EXPECT_EQ(Extensions::GetNextAnimatorClipInfo(*animator), 0);
    EXPECT_FALSE(Extensions::HasParameter(*animator, "open", AnimatorControllerParameterType::Trigger));
}

void ExpectRect(engine::Rect actual, engine::Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(ExtensionsNodeTest, WorldRectScalesTheSizeAndPlacesThePivot) {
    engine::Node* parent = runner.GetScene().CreateRoot("Canvas");
    parent->SetLocalScale({2, 2, 1});
    engine::Node* node = parent->AddChild("Panel");
    node->SetSizeDelta({100, 50});
    node->SetLocalScale({1.5f, 1, 1});
    node->SetPivot({0, 1});
    Extensions::SetPosition2D(*node, {10, 20});
    // The size is 100 * 1.5 * 2 = 300 by 50 * 1 * 2 = 100. The pivot (0, 1) is the upper left
    // corner, so the rectangle starts at x 10 and at y 20 - 100 = -80.
    ExpectRect(Extensions::WorldRect(*node), {10, -80, 300, 100});

    node->SetPivot({0.5f, 0.5f});
    // The position is set again after the pivot change, so the expected numbers follow from the
    // pivot alone: 10 - 150 = -140 and 20 - 50 = -30.
    Extensions::SetPosition2D(*node, {10, 20});
    ExpectRect(Extensions::WorldRect(*node), {-140, -30, 300, 100});

    Extensions::SetLocalScaleX(*node, -1.5f);
    // A mirrored node keeps its negative width. The rectangle then starts on the right, at 10 +
    // 150 = 160, and extends to the left.
    ExpectRect(Extensions::WorldRect(*node), {160, -30, -300, 100});
}

// Two rectangles with the result for their sizes as given and the result once negative sizes are
// turned upright.
struct OverlapRow {
    engine::Rect a;
    engine::Rect b;
    bool overlaps;
    bool overlapsUpright;
};

class ExtensionsOverlapsTest : public testing::TestWithParam<OverlapRow> {};

TEST_P(ExtensionsOverlapsTest, OnlyTouchingIsNoOverlap) {
    const OverlapRow& row = GetParam();
    EXPECT_EQ(Extensions::Overlaps(row.a, row.b), row.overlaps);
    EXPECT_EQ(Extensions::Overlaps(row.b, row.a), row.overlaps);
    EXPECT_EQ(Extensions::Overlaps(row.a, row.b, true), row.overlapsUpright);
}

// Shared edges and corners do not count, but a rectangle of zero size strictly inside does, as at
// (9, 9). In the last two rows a negative size makes the plain test false; turned upright, {10,
// 10, -10, -10} covers 0 to 10 and {15, 5, -10, 2} covers x from 5 to 15, so both overlap.
INSTANTIATE_TEST_SUITE_P(, ExtensionsOverlapsTest,
                         testing::Values(OverlapRow{{0, 0, 10, 10}, {5, 5, 10, 10}, true, true},
                                         OverlapRow{{0, 0, 10, 10}, {2, 2, 2, 2}, true, true},
                                         OverlapRow{{0, 0, 10, 10}, {10, 0, 10, 10}, false, false},
                                         OverlapRow{{0, 0, 10, 10}, {0, -10, 10, 10}, false, false},
                                         OverlapRow{{0, 0, 10, 10}, {20, 20, 1, 1}, false, false},
                                         OverlapRow{{0, 0, 10, 10}, {9, 9, 0, 0}, true, true},
                                         OverlapRow{{0, 0, 10, 10}, {10, 10, 0, 0}, false, false},
                                         OverlapRow{{10, 10, -10, -10}, {2, 2, 2, 2}, false, true},
                                         OverlapRow{{0, 0, 10, 10}, {15, 5, -10, 2}, false, true}));

// With centred pivots, a spans x from -5 to 5 and b from 7 to 17. Scaling a by 1.5 stretches it to
// 7.5, just past b's left edge. Mirrored it covers the same ground with a negative width, so only
// the upright comparison sees the overlap.
TEST_F(ExtensionsNodeTest, OverlapsComparesTheNodesWorldRectangles) {
    engine::Node* a = runner.GetScene().CreateRoot("A");
    engine::Node* b = runner.GetScene().CreateRoot("B");
    a->SetSizeDelta({10, 10});
    b->SetSizeDelta({10, 10});
    b->SetAnchoredPosition({12, 0});
    EXPECT_FALSE(Extensions::Overlaps(*a, *b));
    a->SetLocalScale({1.5f, 1, 1});
    EXPECT_TRUE(Extensions::Overlaps(*a, *b));
    a->SetLocalScale({-1.5f, 1, 1});
    EXPECT_FALSE(Extensions::Overlaps(*a, *b));
    EXPECT_TRUE(Extensions::Overlaps(*a, *b, true));
}

}  // namespace
