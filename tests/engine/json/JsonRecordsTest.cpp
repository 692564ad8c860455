/*
 * Checks the mapping between JSON text and plain records in both directions, using two sample
 * records. Reading goes from text through a parse step, which rejects malformed or too deeply
 * nested input, to a mapping step, which rejects values that do not fit the fields. The tests tell
 * the two kinds of failure apart by their messages. Writing is checked for compact form, key
 * order, exact integers and handling of invalid UTF-8.
 */
#include "engine/json/JsonRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The member initialisers are the defaults for absent keys: the macro takes missing values from a
// default-constructed Reward.
struct Reward {
    std::string Kind = "cash";
    std::int64_t Amount = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Reward, Kind, Amount)
    bool operator==(const Reward&) const = default;
};

// Covers the field kinds that matter for mapping: text, integers, a double, a flag, a nested
// record and vectors. Levels has a non-empty default, so replacing it can be told from appending
// to it.
struct Player {
    std::string Name = "guest";
    int Strength_ = 5;
    double Mutiple = 1.5;
    bool Vip = false;
    Reward Daily;
    std::vector<Reward> Rewards;
    std::vector<int> Levels = {1};
    bool operator==(const Player&) const = default;
};
// A field left out of this list would be neither read nor written, and no error would say so. The
// macro must stand in the record's namespace so that its functions are found.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Player, Name, Strength_, Mutiple, Vip, Daily, Rewards, Levels)

void PrintTo(const Player& player, std::ostream* out) {
    *out << JsonRecords::ToJsonText(player);
}

struct DefaultsRow {
    const char* name;
    const char* text;
    Player expected;
};

void PrintTo(const DefaultsRow& row, std::ostream* out) {
    *out << row.name;
}

// Applies a change to a default Player, so each row states only how its result differs from the
// defaults.
Player With(auto change) {
    Player player;
    change(player);
    return player;
}

// In the last row, 9007199254740993 is 2^53 + 1, which a double cannot hold, so it comes through
// only if integers are never passed through floating point.
const DefaultsRow DefaultsRows[] = {
    {"EmptyObject", "{}", Player{}},
    {"OneField", R"({"Strength_": 9})", With([](Player& p) { p.Strength_ = 9; })},
    {"UnknownKeysAreIgnored", R"({"Extra": [1, {"a": 2}], "Vip": true})",
     With([](Player& p) { p.Vip = true; })},
    {"NestedRecordKeepsItsOwnDefaults", R"({"Daily": {"Amount": 3}})", With([](Player& p) {
         // The text gives only Amount; "cash" comes from Reward's own default.
         p.Daily = {"cash", 3};
     })},
    {"RecordsInAVectorKeepTheirDefaults", R"({"Rewards": [{"Amount": 1}, {"Kind": "gem"}, {}]})",
     With([](Player& p) {
         // Each element is filled from a fresh Reward: the first lacks Kind, the second Amount and
         // the third both.
         p.Rewards = {{"cash", 1}, {"gem", 0}, {}};
     })},
    {"PresentVectorReplacesTheDefault", R"({"Levels": []})", With([](Player& p) { p.Levels.clear(); })},
    {"EveryField",
     R"({"Name": "金の手", "Strength_": -2, "Mutiple": 0.25, "Vip": true, "Daily": {"Kind": "gem", "Amount": 9007199254740993},
        "Rewards": [{"Kind": "box", "Amount": -1}], "Levels": [3, 1, 2]})",
     Player{"金の手", -2, 0.25, true, {"gem", 9007199254740993}, {{"box", -1}}, {3, 1, 2}}},
};

class JsonDefaultsTest : public testing::TestWithParam<DefaultsRow> {};

TEST_P(JsonDefaultsTest, AbsentKeysKeepTheRecordsDefaults) {
    Result<Player> player = JsonRecords::ParseRecord<Player>(GetParam().text);
    ASSERT_TRUE(player) << player.ErrorMessage();
    EXPECT_EQ(player.Value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Records, JsonDefaultsTest, testing::ValuesIn(DefaultsRows),
                         [](const testing::TestParamInfo<DefaultsRow>& row) { return row.param.name; });

struct MismatchRow {
    const char* text;
    const char* fragment;
};

void PrintTo(const MismatchRow& row, std::ostream* out) {
    *out << testing::PrintToString(row.text);
}

// The number rows sit just outside the limits: 2147483648 is one above the largest 32-bit integer,
// and 9223372036854775808 is 2^63, one above the largest 64-bit one. 4294967297 is 2^32 + 1, which
// would quietly turn into 1 if cut to 32 bits. The path in brackets leads to the value, with array
// positions counted from 0.
const MismatchRow Mismatches[] = {
    {R"({"Strength_": "nine"})", "type must be number, but is string"},
    {R"({"Strength_": null})", "type must be number, but is null"},
    {R"({"Name": 5})", "type must be string, but is number"},
    {R"({"Vip": 1})", "type must be boolean, but is number"},
    {R"({"Levels": {"a": 1}})", "type must be array, but is object"},
    {R"({"Levels": [1, "two"]})", "type must be number, but is string"},
    {R"({"Daily": []})", "cannot use value() with array"},
    {R"({"Rewards": [{"Amount": "x"}]})", "type must be number, but is string"},
    {"[]", "cannot use value() with array"},
    {R"("player")", "cannot use value() with string"},
    {"null", "cannot use value() with null"},
    {"42", "cannot use value() with number"},
    {R"({"Strength_": 1e20})", "(/Strength_) the number 1e+20 does not fit a field of 32-bit integers"},
    {R"({"Strength_": 4294967297})", "(/Strength_) the number 4294967297 does not fit"},
    {R"({"Strength_": -2147483649})", "(/Strength_) the number -2147483649 does not fit"},
    {R"({"Levels": [1, 2147483648]})", "(/Levels/1) the number 2147483648 does not fit"},
    {R"({"Daily": {"Amount": 9223372036854775808}})",
     "(/Daily/Amount) the number 9223372036854775808 does not fit a field of 64-bit integers"},
    {R"({"Rewards": [{}, {"Amount": -1e19}]})", "(/Rewards/1/Amount) the number -1e+19 does not fit"},
};

class JsonMismatchTest : public testing::TestWithParam<MismatchRow> {};

TEST_P(JsonMismatchTest, ValueOfTheWrongKindIsAnError) {
    Result<Player> player = JsonRecords::ParseRecord<Player>(GetParam().text);
    ASSERT_FALSE(player);
    // This phrase marks a mapping failure; malformed text gives a different one, so the two stay
    // distinguishable.
    EXPECT_NE(player.ErrorMessage().find("does not fit the record"), std::string::npos)
        << player.ErrorMessage();
    EXPECT_NE(player.ErrorMessage().find(GetParam().fragment), std::string::npos) << player.ErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(Records, JsonMismatchTest, testing::ValuesIn(Mismatches));

// Some of these are accepted by looser parsers, such as comments, single quotes, a trailing comma,
// NaN and a leading zero. The 1e400 sits under a key that Player does not have, so the error must
// come from parsing and not from mapping.
const char* const MalformedTexts[] = {
    "",
    "   ",
    "{",
    R"({"Name": })",
    R"({"Name": "a",})",
    "{'Name': 'a'}",
    R"({"Name": "a"} {})",
    R"({"Name": "a"} trailing)",
    R"({"Strength_": 01})",
    R"({"Mutiple": NaN})",
    "// note\n{}",
    "{\"Name\": \"\xff\"}",
    "{\"Name\": \"unterminated}",
    // Too large for a double.
    "{\"Name\": \"a\", \"Level\": 1e400}",
};

class JsonMalformedTest : public testing::TestWithParam<const char*> {};

TEST_P(JsonMalformedTest, MalformedTextIsAnError) {
    Result<Player> player = JsonRecords::ParseRecord<Player>(GetParam());
    ASSERT_FALSE(player);
    EXPECT_NE(player.ErrorMessage().find("malformed JSON"), std::string::npos) << player.ErrorMessage();
    // The parser's own words say where and what: "parse error at line 1", "number overflow parsing".
    EXPECT_NE(player.ErrorMessage().find("[json.exception."), std::string::npos) << player.ErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonMalformedTest, testing::ValuesIn(MalformedTexts));

TEST(JsonRecordsTest, NestingIsLimitedTo512LevelsAndBracketsInTextsDoNotCount) {
    auto nested = [](int depth, const std::string& inside) {
        return std::string(std::size_t(depth), '[') + inside + std::string(std::size_t(depth), ']');
    };
    // 512 levels is the last depth allowed and 513 the first refused.
    EXPECT_TRUE(JsonRecords::Parse(nested(512, "")));
    const Result<nlohmann::json> deep = JsonRecords::Parse(nested(513, ""));
    ASSERT_FALSE(deep);
    EXPECT_NE(deep.ErrorMessage().find("nested deeper than 512"), std::string::npos) << deep.ErrorMessage();
    // Counting the 100 brackets inside the text would give 611 levels and a refusal. The escaped
    // quote and the brace after it check that the text is not taken to end too early.
    EXPECT_TRUE(JsonRecords::Parse(nested(511, "\"" + std::string(100, '[') + "\\\"{\"")));
}

std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonRecordsTest, NestingIsLimitedSoThatHostileTextCannotExhaustTheStack) {
    Result<nlohmann::json> deepest = JsonRecords::ParseRecord<nlohmann::json>(Nested(512));
    ASSERT_TRUE(deepest) << deepest.ErrorMessage();
    // Writing the tree back gives the same brackets, so no level was lost on the way.
    EXPECT_EQ(JsonRecords::ToJsonText(deepest.Value()), Nested(512));

    // One level too many tests the edge; a million would overflow the stack if the parser recursed
    // before the depth was checked.
    for (std::size_t depth : {513u, 1000000u}) {
        Result<nlohmann::json> tooDeep = JsonRecords::ParseRecord<nlohmann::json>(Nested(depth));
        ASSERT_FALSE(tooDeep) << depth;
        EXPECT_NE(tooDeep.ErrorMessage().find("deeper than 512"), std::string::npos)
            << tooDeep.ErrorMessage();
    }
    // The limit also holds for brackets under a record's field, not just for a text that is all
    // arrays.
    EXPECT_FALSE(JsonRecords::ParseRecord<Player>(R"({"Rewards": )" + Nested(600) + "}"));
}

TEST(JsonRecordsTest, TreeBuiltInCodeMapsLikeParsedText) {
    nlohmann::json tree = {{"Name", "bot"}, {"Daily", {{"Kind", "gem"}}}, {"Levels", {7, 8}}};
    Result<Player> player = JsonRecords::FromJson<Player>(tree);
    ASSERT_TRUE(player) << player.ErrorMessage();
    EXPECT_EQ(player.Value(), With([](Player& p) {
                  p.Name = "bot";
                  p.Daily = {"gem", 0};
                  p.Levels = {7, 8};
              }));

    // The same tree with one value of the wrong kind must be an error here too, with no text
    // parsed beforehand.
    tree["Levels"] = "7,8";
    EXPECT_FALSE(JsonRecords::FromJson<Player>(tree));
}

TEST(JsonRecordsTest, RecordIsWrittenCompactWithSortedKeysAndReadsBack) {
    const Reward reward{"gem", std::numeric_limits<std::int64_t>::min()};
    // Keys come out sorted, Amount before Kind, although the record declares them the other way
    // round. The smallest 64-bit integer must keep all its digits.
    EXPECT_EQ(JsonRecords::ToJsonText(reward), R"({"Amount":-9223372036854775808,"Kind":"gem"})");

    const Player player{"Zoë", 12, 0.1, true, {"box", 2}, {{"cash", 5}}, {4, 5}};
    const std::string text = JsonRecords::ToJsonText(player);
    // None of the player's values contains a space or line break, so finding one would mean the
    // writer added layout.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << text;
    Result<Player> back = JsonRecords::ParseRecord<Player>(text);
    ASSERT_TRUE(back) << back.ErrorMessage();
    EXPECT_EQ(back.Value(), player);
}

TEST(JsonRecordsTest, TextIsWrittenAsUtf8AndOnlyControlCharactersAreEscaped) {
    Player player;
    player.Name = "金の手 \"Zoë\"\n";
    const std::string text = JsonRecords::ToJsonText(player);
    // In the raw literal, \n is a backslash and a letter: the line break and the quotes are
    // escaped, while the Japanese text and the ë stay as they are.
    EXPECT_NE(text.find(R"("Name":"金の手 \"Zoë\"\n")"), std::string::npos) << text;
}

TEST(JsonRecordsTest, InvalidUtf8IsReplacedRatherThanThrown) {
    Player player;
    player.Name = "ok\xff\xfe!";
    std::string text;
    ASSERT_NO_THROW(text = JsonRecords::ToJsonText(player));
    // Neither ff nor fe can occur in UTF-8, so each becomes its own replacement character, EF BF
    // BD.
    EXPECT_NE(text.find("\"Name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD!\""), std::string::npos) << text;

    // C3 opens a two-byte character whose second byte never comes, so the cut-off sequence turns
    // into one replacement character.
    nlohmann::ordered_json body = {{"note", "\xC3"}};
    ASSERT_NO_THROW(text = JsonRecords::ToJsonText(body));
    EXPECT_EQ(text, "{\"note\":\"\xEF\xBF\xBD\"}");
}

// An ordered_json keeps the order in which keys were added, unlike the sorted output of records.
// Large integers keep every digit, and "0042" stays text, since as a number it would lose its
// leading zeros.
TEST(JsonRecordsTest, OrderedBodyKeepsInsertionOrderAndWritesNumbersAsNumbers) {
    nlohmann::ordered_json body;
    body["uid"] = "u-1";
    body["Strength_"] = std::int32_t{-7};
    body["Milliseconds_"] = std::int64_t{9007199254740993};
    body["cash"] = std::numeric_limits<std::int64_t>::max();
    body["code"] = "0042";
    body["Mutiple"] = 2;
    body["arrived"] = true;
    EXPECT_EQ(JsonRecords::ToJsonText(body),
              R"({"uid":"u-1","Strength_":-7,"Milliseconds_":9007199254740993,"cash":9223372036854775807,)"
              R"("code":"0042","Mutiple":2,"arrived":true})");
}

}  // namespace
}  // namespace engine
