/*
 * Checks arithmetic, comparison and unit abbreviation on numbers held as decimal texts, and the
 * search for an e-mail address in a text. Random operands are compared with native 128-bit
 * arithmetic, and fixed rows cover what that cannot: longer numbers, malformed texts and limits.
 * The address search is likewise compared with a std::regex pattern. Generators have fixed seeds,
 * so a failing case comes back on each run.
 */
#include "game/localization/StringExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace {

// The 128-bit type is a compiler extension; __extension__ keeps pedantic builds from warning about
// it.
__extension__ typedef unsigned __int128 U128;

// Peels digits off from the right and reverses them: 120 yields '0', '2', '1' and then "120". Zero
// needs its own case, as the loop would leave the text empty.
std::string Text(U128 value) {
    if (value == 0) return "0";
    std::string digits;
    for (; value; value /= 10) digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    std::ranges::reverse(digits);
    return digits;
}

// Values of every bit length up to `maxBits`, so that short and long operands, carries across the whole
// number and zero all come up.
U128 RandomValue(std::mt19937_64& random, int maxBits) {
    // Drawing the bit length first makes short numbers as likely as long ones; plain 128-bit draws
    // would nearly all have 38 or 39 digits.
    int bits = std::uniform_int_distribution<int>(0, maxBits)(random);
    U128 value = (static_cast<U128>(random()) << 64) | random();
    // Keeps the top `bits` bits, so 20 bits shift by 108 and leave a value below 2^20. Zero bits
    // is handled apart because shifting by the full width of 128 is undefined.
    return bits == 0 ? 0 : value >> (128 - bits);
}

// Turns a failure into text as well, so one comparison covers both outcomes and a failing test
// prints the error message.
std::string Value(const engine::Result<std::string>& result) {
    return result ? result.Value() : "error: " + result.ErrorMessage();
}

TEST(StringExtensionsTest, AddSubMulAgreeWithNativeArithmetic) {
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 4000; ++i) {
        // Limited to 127 bits so that a + b stays below 2^128 and the native sum does not wrap.
        U128 a = RandomValue(random, 127);
        U128 b = RandomValue(random, 127);
        ASSERT_EQ(Value(StringExtensions::Add(Text(a), Text(b))), Text(a + b)) << Text(a) << " + " << Text(b);
        // Ordered first, because the native difference would wrap below zero while Sub answers "0"
        // there.
        U128 big = std::max(a, b), small = std::min(a, b);
        ASSERT_EQ(Value(StringExtensions::Sub(Text(big), Text(small))), Text(big - small))
            << Text(big) << " - " << Text(small);
        // Two factors below 2^64 have a product below 2^128, so the native result is exact.
        U128 x = RandomValue(random, 64), y = RandomValue(random, 64);
        ASSERT_EQ(Value(StringExtensions::Mul(Text(x), Text(y))), Text(x * y)) << Text(x) << " * " << Text(y);
    }
}

TEST(StringExtensionsTest, DivGivesTheTruncatedQuotientOrTheMinimum) {
    std::mt19937_64 random(77);
    for (int i = 0; i < 3000; ++i) {
        U128 a = RandomValue(random, 128);
        // Divisors of every length, short ones often, since they are the common case.
        U128 b = RandomValue(random, i % 2 ? 20 : 128);
        // A zero divisor is an error for Div and undefined for the native division; the fixed rows
        // cover it.
        if (b == 0) b = 1;
        // The minimum replaces the quotient only where it would be 0, that is when a < b. "7" is
        // returned even though real quotients from 1 to 6 are smaller and stay as they are.
        std::string expected = a < b ? "7" : Text(a / b);
        ASSERT_EQ(Value(StringExtensions::Div(Text(a), Text(b), "7")), expected)
            << Text(a) << " / " << Text(b);
    }
}

// A third of the pairs are equal, which separates the strict comparisons from the others; a third
// differ in one flipped bit among the lowest hundred; the rest are independent.
TEST(StringExtensionsTest, ComparisonsAgreeWithNativeOrder) {
    std::mt19937_64 random(5);
    for (int i = 0; i < 3000; ++i) {
        U128 a = RandomValue(random, 128);
        // Often a near neighbour of equal length, so that the digit-by-digit rule decides.
        U128 b = i % 3 == 0 ? a : i % 3 == 1 ? a ^ (U128{1} << (i % 100)) : RandomValue(random, 128);
        std::string x = Text(a), y = Text(b);
        ASSERT_EQ(StringExtensions::Less(x, y), a < b) << x << " < " << y;
        ASSERT_EQ(StringExtensions::Greater(x, y), a > b) << x << " > " << y;
        ASSERT_EQ(StringExtensions::LessOrEqual(x, y), a <= b) << x << " <= " << y;
        ASSERT_EQ(StringExtensions::GreaterOrEqual(x, y), a >= b) << x << " >= " << y;
    }
}

struct ArithmeticRow {
    const char* operation;
    std::string param1;
    std::string param2;
    std::string expected;  // "error" when the operation must fail
};

void PrintTo(const ArithmeticRow& row, std::ostream* out) {
    *out << row.operation << "(" << row.param1.substr(0, 30) << ", " << row.param2.substr(0, 30) << ")";
}

class StringExtensionsArithmeticTest : public testing::TestWithParam<ArithmeticRow> {};

TEST_P(StringExtensionsArithmeticTest, GivesTheResultOrFails) {
    const ArithmeticRow& row = GetParam();
    std::string op = row.operation;
    // Any name other than the first three runs Div, with "1" as its minimum.
    engine::Result<std::string> result = op == "Add"   ? StringExtensions::Add(row.param1, row.param2)
                                         : op == "Sub" ? StringExtensions::Sub(row.param1, row.param2)
                                         : op == "Mul" ? StringExtensions::Mul(row.param1, row.param2)
                                                       : StringExtensions::Div(row.param1, row.param2, "1");
    if (row.expected == "error") {
        ASSERT_FALSE(result) << result.Value();
        // The message has to name the failing operation, so a caller can tell from the log which
        // one refused its operands.
        EXPECT_NE(result.ErrorMessage().find(op), std::string::npos) << result.ErrorMessage();
    } else {
        EXPECT_EQ(Value(result), row.expected);
    }
}

// Forty digits exceed the 128-bit range, which ends at 39 digits, so results built on it have to
// be written out by hand.
const std::string Big40 = "9999999999999999999999999999999999999999";

// The square of Big40 is (10^40 - 1)^2 = 10^80 - 2 * 10^40 + 1: 39 nines, an 8, 39 zeros and a 1.
// Sub stops at "0" for 5 - 7. Div gives the minimum for 2 / 3 and 0 / 5, but 0 / 0 is an error, so
// the divisor is checked before the minimum applies. The 1000000001 row needs zeros kept inside
// the quotient.
INSTANTIATE_TEST_SUITE_P(
    , StringExtensionsArithmeticTest,
    testing::Values(ArithmeticRow{"Add", "0", "0", "0"}, ArithmeticRow{"Add", "999", "1", "1000"},
                    ArithmeticRow{"Add", Big40, "1", "1" + std::string(40, '0')},
                    ArithmeticRow{"Sub", "5", "5", "0"}, ArithmeticRow{"Sub", "1000", "1", "999"},
                    ArithmeticRow{"Sub", "1" + std::string(40, '0'), "1", Big40},
                    ArithmeticRow{"Sub", "5", "7", "0"}, ArithmeticRow{"Mul", "0", Big40, "0"},
                    ArithmeticRow{"Mul", Big40, Big40,
                                  std::string(39, '9') + "8" + std::string(39, '0') + "1"},
                    ArithmeticRow{"Div", "10", "3", "3"}, ArithmeticRow{"Div", "2", "3", "1"},
                    ArithmeticRow{"Div", "9999", "9999", "1"}, ArithmeticRow{"Div", "19998", "9999", "2"},
                    ArithmeticRow{"Div", "99999999", "3", "33333333"},
                    ArithmeticRow{"Div", "123456789123456789", "123456789", "1000000001"},
                    ArithmeticRow{"Div", "0", "5", "1"}, ArithmeticRow{"Div", "5", "0", "error"},
                    ArithmeticRow{"Div", "0", "0", "error"},
                    // Malformed operands: empty, a sign, a leading zero, a separator, other characters.
                    ArithmeticRow{"Add", "", "1", "error"}, ArithmeticRow{"Add", "1", "-1", "error"},
                    ArithmeticRow{"Sub", "007", "1", "error"}, ArithmeticRow{"Sub", "10", "1,0", "error"},
                    ArithmeticRow{"Mul", "12a", "2", "error"}, ArithmeticRow{"Mul", "2", " 2", "error"},
                    ArithmeticRow{"Div", "1.5", "1", "error"}, ArithmeticRow{"Div", "10", "+2", "error"}));

TEST(StringExtensionsTest, DivRefusesAMalformedMinimum) {
    // The minimum must be a number text too; "0" qualifies and lets a truncated quotient of zero
    // through.
    EXPECT_FALSE(StringExtensions::Div("2", "3", "one"));
    EXPECT_EQ(Value(StringExtensions::Div("2", "3", "0")), "0");
}

struct FactorRow {
    std::string param1;
    float param2;
    std::string expected;  // "error" when the operation must fail
};

class StringExtensionsMulFactorTest : public testing::TestWithParam<FactorRow> {};

TEST_P(StringExtensionsMulFactorTest, CountsTheFactorToFourDecimals) {
    const FactorRow& row = GetParam();
    auto result = StringExtensions::Mul(row.param1, row.param2);
    if (row.expected == "error") {
        EXPECT_FALSE(result) << result.Value();
    } else {
        EXPECT_EQ(Value(result), row.expected);
    }
}

// The factor is cut, not rounded, to four decimals: 1.23456 counts as 1.2345, and 12345 * 1.2345 =
// 15239.9 gives 15239. A nonzero product below 1 becomes 1, as for 5 * 0.1, but a factor cut to
// zero gives 0. 0.7f lies slightly below 0.7, yet 10000 must still give 7000. Negative factors
// fail even when the cut would make them zero, and 1e36 fails although it is finite.
INSTANTIATE_TEST_SUITE_P(, StringExtensionsMulFactorTest,
                         testing::Values(FactorRow{"100", 0.5f, "50"}, FactorRow{"10000", 0.7f, "7000"},
                                         FactorRow{"3", 0.7f, "2"}, FactorRow{"12345", 1.23456f, "15239"},
                                         FactorRow{"10", 0.00019f, "1"}, FactorRow{"5", 0.1f, "1"},
                                         FactorRow{"0", 0.5f, "0"}, FactorRow{"5", 0.0f, "0"},
                                         FactorRow{"5", 0.00001f, "0"}, FactorRow{"2", 1e6f, "2000000"},
                                         FactorRow{Big40, 2.0f, Value(StringExtensions::Mul(Big40, "2"))},
                                         FactorRow{"5", -1.0f, "error"}, FactorRow{"5", -0.00001f, "error"},
                                         FactorRow{"5", std::numeric_limits<float>::quiet_NaN(), "error"},
                                         FactorRow{"5", std::numeric_limits<float>::infinity(), "error"},
                                         FactorRow{"5", 1e36f, "error"}, FactorRow{"x", 1.0f, "error"}));

TEST(StringExtensionsTest, ComparisonsOfMalformedTextsAreFalseAndLogged) {
    engine::LogCapture log;
    // False here does not mean the opposite holds: 7 is less than 8, but the leading zero makes
    // the text malformed. Callers cannot negate a result to get the reverse comparison.
    EXPECT_FALSE(StringExtensions::Less("007", "8"));
    EXPECT_FALSE(StringExtensions::GreaterOrEqual("9", "x"));
    EXPECT_FALSE(StringExtensions::LessOrEqual("", ""));
    EXPECT_FALSE(StringExtensions::Greater("-1", "-2"));
    EXPECT_TRUE(log.Contains("Less: \"007\" is not a number text"));
    EXPECT_TRUE(log.Contains("GreaterOrEqual: \"x\" is not a number text"));
    // One entry per call, even for the last two calls, where both operands are malformed.
    EXPECT_EQ(log.Entries().size(), 4u);
}

TEST(StringExtensionsTest, UnitsRunFromNoneThroughKMGTAndEveryTwoLetterPair) {
    const auto& units = StringExtensions::units;
    // One empty unit, four single letters and 26 * 26 pairs. A pair sits at 5 + 26 * first +
    // second, counting letters from 0, so "BA" is at 31 and "ZZ" at 680.
    ASSERT_EQ(units.size(), 681u);
    EXPECT_EQ(units[0], "");
    EXPECT_EQ(units[1], "K");
    EXPECT_EQ(units[2], "M");
    EXPECT_EQ(units[3], "G");
    EXPECT_EQ(units[4], "T");
    EXPECT_EQ(units[5], "AA");
    EXPECT_EQ(units[6], "AB");
    EXPECT_EQ(units[30], "AZ");
    EXPECT_EQ(units[31], "BA");
    EXPECT_EQ(units[680], "ZZ");
    // Strictly increasing two-capital texts, 676 of them: each pair exactly once.
    for (std::size_t i = 5; i < units.size(); ++i) {
        ASSERT_EQ(units[i].size(), 2u) << i;
        ASSERT_TRUE(std::isupper(units[i][0]) && std::isupper(units[i][1])) << i;
        ASSERT_TRUE(i == 5 || units[i - 1] < units[i]) << i;
    }
}

// A number of `digits` digits: "1" followed by zeros, or all nines.
std::string Ones(std::size_t digits) {
    // Needs at least one digit; with zero the unsigned subtraction would wrap to a huge length.
    return "1" + std::string(digits - 1, '0');
}
std::string Nines(std::size_t digits) {
    return std::string(digits, '9');
}

struct UnitRow {
    std::string number;
    std::string expected;
};

// Prints the length only, since some of these numbers have over two thousand digits.
void PrintTo(const UnitRow& row, std::ostream* out) {
    *out << row.number.size() << " digits";
}

class StringExtensionsToUnitStringTest : public testing::TestWithParam<UnitRow> {};

TEST_P(StringExtensionsToUnitStringTest, AbbreviatesByStepsOfThreeDigits) {
    EXPECT_EQ(Value(StringExtensions::ToUnitString(GetParam().number)), GetParam().expected);
}

// The unit's index is (digits - 1) / 3, rounded down: 91 digits give 30, "AZ", and 94 give 31,
// "BA". Decimals are cut, so 999999 shows 999.99K and does not round up to 1000.00K. Below 1000
// there is neither unit nor decimals. Past "ZZ" no unit is left and the whole part grows instead:
// 2044 digits give 1000.00ZZ.
INSTANTIATE_TEST_SUITE_P(, StringExtensionsToUnitStringTest,
                         testing::Values(UnitRow{"0", "0"}, UnitRow{"100", "100"}, UnitRow{"999", "999"},
                                         UnitRow{"1000", "1.00K"}, UnitRow{"1234", "1.23K"},
                                         UnitRow{"999999", "999.99K"}, UnitRow{"1000000", "1.00M"},
                                         UnitRow{"123456789", "123.45M"}, UnitRow{"1234567890", "1.23G"},
                                         UnitRow{"123456789012345", "123.45T"}, UnitRow{Nines(15), "999.99T"},
                                         UnitRow{Ones(16), "1.00AA"}, UnitRow{Nines(18), "999.99AA"},
                                         UnitRow{Ones(19), "1.00AB"}, UnitRow{Ones(91), "1.00AZ"},
                                         UnitRow{Ones(94), "1.00BA"}, UnitRow{Nines(2040), "999.99ZY"},
                                         UnitRow{Ones(2041), "1.00ZZ"}, UnitRow{Nines(2043), "999.99ZZ"},
                                         UnitRow{Ones(2044), "1000.00ZZ"},
                                         UnitRow{Ones(2050), "1000000000.00ZZ"}));

TEST(StringExtensionsTest, ToUnitStringRefusesMalformedTexts) {
    for (const char* text : {"", "01234", "12.5", "-1000", "1e9"})
        EXPECT_FALSE(StringExtensions::ToUnitString(text)) << text;
}

struct EmailRow {
    const char* text;
    bool expected;
};

class StringExtensionsIsEmailTest : public testing::TestWithParam<EmailRow> {};

TEST_P(StringExtensionsIsEmailTest, FindsAnAddressAnywhere) {
    EXPECT_EQ(StringExtensions::IsEmail(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    , StringExtensionsIsEmailTest,
    testing::Values(EmailRow{"player@example.com", true}, EmailRow{"first.last-1_x@mail.co.uk", true},
                    EmailRow{"a@b.cd", true}, EmailRow{"contact: a@b.cd, thanks", true},
                    EmailRow{"my mail is <x@y.org>!", true}, EmailRow{"a@sub-domain.example.museum", true},
                    EmailRow{"a@b.c", false}, EmailRow{"a@b", false}, EmailRow{"@b.cd", false},
                    EmailRow{"a@.cd", false}, EmailRow{"a@b..cd", false}, EmailRow{"a@@b.cd", false},
                    EmailRow{"a b@c d.ef", false}, EmailRow{"", false}, EmailRow{"plain text", false},
                    EmailRow{"ü@b.cd", false}, EmailRow{"aü@b.cd", false}, EmailRow{"a@b.c.de", true},
                    EmailRow{"a@b.c d", false}, EmailRow{"a@b.cü", false}, EmailRow{"x@y a@b.cd", true}));

TEST(StringExtensionsTest, IsEmailAgreesWithTheAddressPattern) {
    const std::regex pattern(R"(([a-zA-Z0-9_\.\-])+@(([a-zA-Z0-9\-])+\.)+([a-zA-Z0-9]{2,5})+)");
    // A small set heavy in separators makes near misses frequent. The last two bytes form "ü" but
    // are drawn singly, so broken UTF-8 is tried as well.
    const std::string alphabet = "aZ9_.-@ \xc3\xbc";
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int k = 0; k < length; ++k)
            text.push_back(
                alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
        // Uses regex_search rather than regex_match, since an address inside other text counts.
        ASSERT_EQ(StringExtensions::IsEmail(text), std::regex_search(text, pattern)) << text;
    }
}

TEST(StringExtensionsTest, IsEmailCopesWithAVeryLongText) {
    // A long run without a dot would punish an implementation that recurses or backtracks per
    // character. Adding ".cd" then shows that the run is really scanned to its end and not given
    // up at some length.
    std::string text = "a@" + std::string(200000, 'b');
    EXPECT_FALSE(StringExtensions::IsEmail(text));
    EXPECT_TRUE(StringExtensions::IsEmail(text + ".cd"));
}

}  // namespace
