/*
 * Reads and writes numbers through nlohmann::json and checks that a number outside the range of
 * the C++ type it is read into throws out_of_range instead of wrapping. A table row supplies the
 * JSON text, the outcome and a reader with the target type built in; the parameterized test parses
 * the text and runs the reader on it. Two plain tests cover the other sides: what writing
 * produces, and what happens when the value is a string.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace engine {
namespace {

struct NumberRow {
    const char* field;
    const char* text;
    bool fits;
    // Hides the target type, so rows for different types share one table. An exception from
    // get<T>() passes through it, which the rows that do not fit rely on.
    std::function<bool(const nlohmann::json&)> reads;
};

// GoogleTest finds this by argument lookup and uses it to describe the row when a test fails.
void PrintTo(const NumberRow& row, std::ostream* out) {
    *out << row.text << " into " << row.field;
}

// Where a row does not fit, the conversion throws before the comparison, so the expected value of
// 0 in those rows plays no part.
template <class T>
std::function<bool(const nlohmann::json&)> Reads(T expected) {
    // A fraction is dropped before the range counts: 2147483647.9 reads as 2147483647 and -0.5
    // reads as 0 even into an unsigned field.
    return [expected](const nlohmann::json& json) { return json.get<T>() == expected; };
}

// Each bound of each kind of field, just inside and just outside, from each kind of number the text can
// hold (unsigned, negative, with a fraction or an exponent).
const NumberRow NumberRows[] = {
    {"int32", "2147483647", true, Reads<std::int32_t>(2147483647)},
    {"int32", "-2147483648", true, Reads<std::int32_t>(-2147483647 - 1)},
    {"int32", "2147483648", false, Reads<std::int32_t>(0)},
    {"int32", "-2147483649", false, Reads<std::int32_t>(0)},
    {"int32", "4294967297", false, Reads<std::int32_t>(0)},
    {"int32", "2147483647.9", true, Reads<std::int32_t>(2147483647)},
    {"int32", "2147483648.0", false, Reads<std::int32_t>(0)},
    {"int32", "-2147483648.5", true, Reads<std::int32_t>(-2147483647 - 1)},
    {"int32", "-2147483649.0", false, Reads<std::int32_t>(0)},
    {"int32", "1e20", false, Reads<std::int32_t>(0)},
    {"int32", "true", true, Reads<std::int32_t>(1)},
    {"uint32", "4294967295", true, Reads<std::uint32_t>(4294967295u)},
    {"uint32", "4294967296", false, Reads<std::uint32_t>(0)},
    {"uint32", "-1", false, Reads<std::uint32_t>(0)},
    {"uint32", "-0.5", true, Reads<std::uint32_t>(0)},
    {"int64", "9223372036854775807", true, Reads<std::int64_t>(INT64_MAX)},
    {"int64", "9223372036854775808", false, Reads<std::int64_t>(0)},
    {"int64", "9.2233720368547758e18", false, Reads<std::int64_t>(0)},
    {"uint64", "18446744073709551615", true, Reads<std::uint64_t>(UINT64_MAX)},
    {"uint64", "1.8446744073709552e19", false, Reads<std::uint64_t>(0)},
    {"uint64", "-1", false, Reads<std::uint64_t>(0)},
    {"int16", "-32768", true, Reads<std::int16_t>(-32768)},
    {"int16", "32768", false, Reads<std::int16_t>(0)},
    {"float", "3.4e38", true, Reads<float>(3.4e38f)},
    {"float", "1e39", false, Reads<float>(0)},
    {"float", "-1e39", false, Reads<float>(0)},
    {"float", "18446744073709551615", true, Reads<float>(1.8446744e19f)},
    {"double", "1e308", true, Reads<double>(1e308)},
};

class JsonNumberTest : public testing::TestWithParam<NumberRow> {};

TEST_P(JsonNumberTest, NumberReadsOnlyIntoAFieldItFits) {
    // Parsed outside the expectations, so that only the conversion can satisfy EXPECT_THROW below.
    const nlohmann::json json = nlohmann::json::parse(GetParam().text);
    if (GetParam().fits) {
        EXPECT_TRUE(GetParam().reads(json));
    } else {
        EXPECT_THROW(GetParam().reads(json), nlohmann::json::out_of_range);
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, JsonNumberTest, testing::ValuesIn(NumberRows));

TEST(JsonTest, NumbersAreStillWrittenAsTheirOwnKind) {
    const nlohmann::json written = {{"small", std::int16_t{-3}}, {"big", UINT64_MAX}, {"half", 0.5f}};
    // The keys come out sorted because the default object type is a std::map, whatever order they
    // were given in.
    EXPECT_EQ(written.dump(), R"({"big":18446744073709551615,"half":0.5,"small":-3})");
    EXPECT_TRUE(written["big"].is_number_unsigned());
    // True for signed and unsigned numbers alike, unlike is_number_unsigned above.
    EXPECT_TRUE(written["small"].is_number_integer());
}

TEST(JsonTest, TextWhereANumberBelongsIsStillATypeError) {
    // This builds a JSON string holding the character 7; nothing is parsed.
    EXPECT_THROW(nlohmann::json("7").get<int>(), nlohmann::json::type_error);
}

}  // namespace
}  // namespace engine
