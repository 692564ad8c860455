/*
 * Checks the way of a sound table from tab-separated text to typed rows in the game. TableSource
 * turns the text into JSON, with the types taken from the header cells, and names line and column
 * when a cell does not fit. The sound tests then write that JSON into a package and read it back
 * with XlsxJsonStructureLoader, so packing and loading are tested together. They also compare the
 * project's own table with the sound types and the clip sources on disk.
 */
#include "game/audio/SoundInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "game/audio/SoundType.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "tests/game/localization/LanguageTablePackage.h"
#include "tools/tablepack/TableSource.h"

namespace {

const std::filesystem::path Tables = std::filesystem::path(TEST_SOURCE_DIR) / "../content/tables";

// The name passed along is not opened; it only stands at the front of error messages, which is why
// the cases below expect "Table.tsv:".
engine::Result<nlohmann::ordered_json> ReadText(const std::string& text) {
    std::istringstream in(text);
    return TableSource::Read(in, "Table.tsv");
}

// A column without a type is text, like one marked text, so the 12 under note stays "12". Signs
// and exponents are read: +2 gives 2.0 and -1e-3 gives -0.001. An empty cell is allowed in a text
// column and becomes an empty string.
TEST(TableSourceTest, TypedColumnsBecomeJsonNumbersAndBooleansUnderTheirBareNames) {
    auto table = ReadText(
        "id:int\tdelayTime:float\tloop:bool\tfilePath\tnote:text\n"
        "7\t0.5\ttrue\tSounds/Click\t12\n"
        "-3\t+2\tfalse\t\t\n"
        "+40\t-1e-3\tfalse\ta:b\tx\n");
    ASSERT_TRUE(table.Ok()) << table.ErrorMessage();
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({"data":[
        {"id":7,"delayTime":0.5,"loop":true,"filePath":"Sounds/Click","note":"12"},
        {"id":-3,"delayTime":2.0,"loop":false,"filePath":"","note":""},
        {"id":40,"delayTime":-0.001,"loop":false,"filePath":"a:b","note":"x"}]})");
    EXPECT_EQ(table.Value(), expected);
    const nlohmann::ordered_json& row = table.Value()["data"][0];
    // Needed besides the comparison above, since the JSON library takes an integer and a float of
    // equal value as equal.
    EXPECT_TRUE(row["id"].is_number_integer());
    EXPECT_TRUE(row["delayTime"].is_number_float());
    EXPECT_TRUE(row["loop"].is_boolean());
    EXPECT_TRUE(row["note"].is_string());
}

struct BadTableCase {
    const char* name;
    const char* text;
    const char* error;
};

class TableSourceErrorTest : public testing::TestWithParam<BadTableCase> {};

TEST_P(TableSourceErrorTest, NamesTheLineAndTheProblem) {
    auto table = ReadText(GetParam().text);
    ASSERT_FALSE(table.Ok());
    // The whole message is compared, so a change of wording in TableSource has to be made here
    // too.
    EXPECT_EQ(table.ErrorMessage(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableSourceErrorTest,
    testing::Values(
        BadTableCase{"IntWithFraction", "id:int\n\n1.5\n",
                     "Table.tsv:3: column id: \"1.5\" is not a whole number"},
        BadTableCase{"IntEmpty", "id:int\tname\n\tx\n", "Table.tsv:2: column id: \"\" is not a whole number"},
        BadTableCase{"IntDoubleSign", "id:int\n+-1\n",
                     "Table.tsv:2: column id: \"+-1\" is not a whole number"},
        BadTableCase{"FloatWord", "delayTime:float\nhalf\n",
                     "Table.tsv:2: column delayTime: \"half\" is not a number"},
        BadTableCase{"FloatTrailing", "delayTime:float\n0.5s\n",
                     "Table.tsv:2: column delayTime: \"0.5s\" is not a number"},
        BadTableCase{"BoolNumber", "loop:bool\n1\n",
                     "Table.tsv:2: column loop: \"1\" is neither true nor false"},
        BadTableCase{"UnknownType", "id:integer\n1\n",
                     "Table.tsv:1: column id has the unknown type \"integer\" (text, int, float or bool)"},
        BadTableCase{"NamelessColumn", ":int\n1\n", "Table.tsv:1: a column has no name"},
        BadTableCase{"ShortRow", "id:int\tname\n1\n",
                     "Table.tsv:2: 1 cells, but the header names 2 columns"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TableSourceTest, TheLanguageTableHasOnlyTextColumns) {
    auto table = TableSource::Load(Tables / "LanguageInfo");
    ASSERT_TRUE(table.Ok()) << table.ErrorMessage();
    // Without this an empty table would pass, as the loop would check nothing.
    ASSERT_FALSE(table.Value()["data"].empty());
    for (const auto& row : table.Value()["data"]) {
        EXPECT_TRUE(row.contains("Key"));
        for (const auto& cell : row) EXPECT_TRUE(cell.is_string());
    }
}

// The sound table as packed, sealed and read back by the table loader.
TEST(SoundInfoTableTest, HasOneRowPerSoundWithItsClipFromTheSoundSources) {
    std::ifstream in(Tables / "SoundInfo.tsv", std::ios::binary);
    auto table = TableSource::Read(in, "SoundInfo.tsv");
    ASSERT_TRUE(table.Ok()) << table.ErrorMessage();
    // Has to live until the rows are loaded, since the loader reads the table from this package.
    LanguageTablePackage package;
    package.WriteJson("SoundInfo", engine::JsonRecords::ToJsonText(table.Value()));
    auto rows = XlsxJsonStructureLoader::Load<XlsxInfo::SoundInfo>();
    ASSERT_TRUE(rows.Ok()) << rows.ErrorMessage();

    // The names are those of the clip files, so their spelling has to match the table and the
    // sounds folder letter by letter.
    const std::vector<std::pair<std::int32_t, std::string>> sounds = {
        {SoundType::BGMain, "BGMain"},
        {SoundType::Click, "Click"},
        {SoundType::ClickCell, "ClickCell"},
        {SoundType::PotCoin, "PotCoin"},
        {SoundType::Lose, "Lose"},
        {SoundType::OneStar, "OneStar"},
        {SoundType::StarIncresing, "StarIncresing"},
        {SoundType::Victory, "Victory"},
        {SoundType::Blast, "Blast"}};
    // Together with the search below this rules out extra and double rows: there are as many rows
    // as sounds, and each sound's id must be found among them.
    ASSERT_EQ(rows.Value().size(), sounds.size());
    for (const auto& [id, name] : sounds) {
        auto row = std::find_if(rows.Value().begin(), rows.Value().end(),
                                [id = id](const XlsxInfo::SoundInfo& info) { return info.id == id; });
        // An ASSERT, because the lines after it read through the iterator.
        ASSERT_NE(row, rows.Value().end()) << name;
        EXPECT_EQ(row->filePath, "Sounds/" + name);
        EXPECT_GE(row->delayTime, 0.0f) << name;
        // The sources are JSON files, while the table's path has neither folder prefix nor
        // extension of the source.
        EXPECT_TRUE(std::filesystem::exists(Tables / "../sounds" / (name + ".json"))) << name;
    }
}

TEST(SoundInfoTableTest, AFractionalDelayReadsBackAsTheFloat) {
    // 0.25 is held exactly by a float, so the rows can be compared for equality. The id 9 must
    // come back as SoundType::Blast.
    auto table = ReadText("id:int\tfilePath\tdelayTime:float\n9\tSounds/Blast\t0.25\n");
    ASSERT_TRUE(table.Ok()) << table.ErrorMessage();
    LanguageTablePackage package;
    package.WriteJson("SoundInfo", engine::JsonRecords::ToJsonText(table.Value()));
    auto rows = XlsxJsonStructureLoader::Load<XlsxInfo::SoundInfo>();
    ASSERT_TRUE(rows.Ok()) << rows.ErrorMessage();
    EXPECT_EQ(rows.Value(), (std::vector<XlsxInfo::SoundInfo>{{SoundType::Blast, "Sounds/Blast", 0.25f}}));
}

}  // namespace
