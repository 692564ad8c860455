/*
 * Exercises the path from a record type to its rows: the type's name gives a table name, the table
 * name gives a sealed resource path, and the resource there is opened, parsed and turned into
 * records. The tests that load tables first build a LanguageTablePackage and write a table into
 * it, since Load takes no source argument and finds the table by name alone. Failures come back as
 * a Result whose message names the resource, which the damaged-content cases check one by one.
 */
#include "game/localization/XlsxJsonStructureLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/localization/LanguageInfo.h"
#include "tests/game/localization/LanguageTablePackage.h"

namespace {

using XlsxInfo::LanguageInfo;

// A table of its own, named after the record without its namespace.
namespace TestTables {
// Equality is the defaulted member-wise one, floats included, so expected values should be exactly
// representable, as 0.25 is. The macro with defaults lets a row omit a column: the missing member
// keeps the value given here.
struct ScoreRow {
    int id = 0;
    std::string name;
    float delayTime = 0;
    bool operator==(const ScoreRow&) const = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ScoreRow, id, name, delayTime)
};
}  // namespace TestTables

TEST(XlsxJsonStructureLoaderTest, NamesATableByTheSealedTextOfItsNameWrittenTwice) {
    LanguageTablePackage package;
    // Base64 of AES-128-ECB("LanguageInfoLanguageInfo") under "TestResourceKey1", worked out with openssl.
    EXPECT_EQ(XlsxJsonStructureLoader::ResourcePath("LanguageInfo").Value(),
              "Jsons\\6OC+KaTIUSuqu4zyWOb9xD4oJTj2JF5bUlIHPCI2FL0=");
    // "CC" seals to "MV82OLY39QCdqdzI3N/vkQ==": its "/" becomes "a" so that the name stays one file.
    EXPECT_EQ(XlsxJsonStructureLoader::ResourcePath("C").Value(), "Jsons\\MV82OLY39QCdqdzI3NavkQ==");
}

TEST(XlsxJsonStructureLoaderTest, NamingATableWithoutTheResourceKeyFails) {
    // The key is static state shared by the whole process, so it is emptied here rather than
    // counting on the order in which tests run.
    CoreUtils::Utils::AESKey.clear();
    EXPECT_FALSE(XlsxJsonStructureLoader::ResourcePath("LanguageInfo").Ok());
}

TEST(XlsxJsonStructureLoaderTest, TheTableNameIsTheRecordsNameWithoutNamespace) {
    EXPECT_EQ(XlsxJsonStructureLoader::TableName("XlsxInfo::LanguageInfo"), "LanguageInfo");
    EXPECT_EQ(XlsxJsonStructureLoader::TableName("A::B::SoundInfo"), "SoundInfo");
    EXPECT_EQ(XlsxJsonStructureLoader::TableName("EventInfo"), "EventInfo");
}

TEST(XlsxJsonStructureLoaderTest, ReadsBackASealedTableRowByRowInFileOrder) {
    LanguageTablePackage package;
    // "b" stands before "a" so that a loader which sorted its rows would fail the comparison.
    std::vector<LanguageInfo> rows{RowNamingLanguages("b"), RowNamingLanguages("a")};
    // Text outside ASCII shows that multi-byte characters survive sealing, opening and parsing.
    rows[1].Russian = "Недостаточно монет.";
    package.Load(rows);
    engine::Result<std::vector<LanguageInfo>> loaded = XlsxJsonStructureLoader::Load<LanguageInfo>();
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value(), rows);
}

TEST(XlsxJsonStructureLoaderTest, ReadsTypedColumnsOfAnyRecord) {
    LanguageTablePackage package;
    package.WriteJson("ScoreRow", R"({"data":[{"id":3,"name":"Blast","delayTime":0.25},{"id":4}]})");
    // No name is passed, so the table is found as "ScoreRow", the type's name without TestTables.
    // The second row has just an id and must come back as {4, "", 0}.
    auto loaded = XlsxJsonStructureLoader::Load<TestTables::ScoreRow>();
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    EXPECT_EQ(loaded.Value(), (std::vector<TestTables::ScoreRow>{{3, "Blast", 0.25f}, {4, "", 0}}));
}

struct CorruptCase {
    const char* name;
    std::string content;
    // Chooses the writer: true passes the content through WriteJson, so the fault lies in the
    // JSON; false stores it as it stands, so the fault lies in the sealing.
    bool sealed;
    // Text that must occur somewhere in the error message, besides the resource path.
    const char* reported;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.name;
}

class XlsxJsonStructureLoaderCorruptTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(XlsxJsonStructureLoaderCorruptTest, ReportsTheResourceAndReturnsNoRows) {
    LanguageTablePackage package;
    if (GetParam().sealed)
        package.WriteJson("LanguageInfo", GetParam().content);
    else
        package.WriteRaw("LanguageInfo", GetParam().content);
    engine::Result<std::vector<LanguageInfo>> loaded = XlsxJsonStructureLoader::Load<LanguageInfo>();
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.ErrorMessage().find("Jsons\\6OC+KaTIUSuqu4zyWOb9xD4oJTj2JF5bUlIHPCI2FL0="),
              std::string::npos)
        << loaded.ErrorMessage();
    EXPECT_NE(loaded.ErrorMessage().find(GetParam().reported), std::string::npos) << loaded.ErrorMessage();
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits. BadJson breaks off in mid-object, while the last two cases parse well and fail on
// conversion: an object where the array of rows belongs, and a number in a text column.
INSTANTIATE_TEST_SUITE_P(
    , XlsxJsonStructureLoaderCorruptTest,
    testing::Values(CorruptCase{"NotBase64", "%%% not base64 %%%", false, ""},
                    CorruptCase{"PartBlock", "AAAAAAAAAAA=", false, ""},
                    // Sealed under another key, which shows as wrong padding.
                    CorruptCase{"OtherKey", "r5GSf24HgakQa5i36LOUWn1D69uLDUh9mIUyxUQ2nSc=", false, ""},
                    CorruptCase{"Empty", "", false, ""},
                    CorruptCase{"BadJson", R"({"data":[{"Key":"a",)", true, ""},
                    CorruptCase{"WrongShape", R"({"data":{"Key":"a"}})", true, "does not fit"},
                    CorruptCase{"TextAsNumber", R"({"data":[{"Key":5}]})", true, "does not fit"}),
    [](const testing::TestParamInfo<CorruptCase>& c) { return std::string(c.param.name); });

TEST(XlsxJsonStructureLoaderTest, AMissingTableIsReportedAsNotFound) {
    LanguageTablePackage package;
    engine::LogCapture log;
    // The explicit name replaces the one derived from the record type, so the path in the message
    // is that of EventInfo although the rows would be LanguageInfo.
    engine::Result<std::vector<LanguageInfo>> loaded =
        XlsxJsonStructureLoader::Load<LanguageInfo>("EventInfo");
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.ErrorMessage(), "Jsons\\DL76OBaZXR2r3xiINAchLE4FmYbpPhKdg04EJZM6K0E=: was not found");
}

}  // namespace
