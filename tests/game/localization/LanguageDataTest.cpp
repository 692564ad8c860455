/*
 * Checks how LanguageData tracks the current language, turns an amount in cents into money text
 * and reports table rows that lack English, and how Language values are named and numbered. The
 * parameterized suites each set a language, convert amounts and compare both the text and the
 * captured log. The current language is static state shared by the tests, so the fixture puts it
 * back after each one. The table test works without that fixture and relies on
 * LanguageTablePackage to load its rows and to clean up.
 */
#include "game/localization/LanguageData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "tests/game/localization/LanguageTablePackage.h"

namespace {

class LanguageDataTest : public testing::Test {
protected:
    // Without this reset the language set by one test would leak into the next, and
    // StartsInEnglish would depend on the order of the tests.
    void TearDown() override { LanguageData::SetCurLanguage(Language::English); }
};

TEST_F(LanguageDataTest, StartsInEnglish) {
    EXPECT_EQ(LanguageData::CurLanguage(), Language::English);
}

struct LanguageCashRow {
    Language language;
    int cents;
    std::string expected;
};

// GoogleTest finds this overload through the row's namespace and uses it to show the parameter of
// a failing case.
void PrintTo(const LanguageCashRow& row, std::ostream* out) {
    *out << ToString(row.language) << " " << row.cents;
}

class LanguageDataCashTest : public LanguageDataTest, public testing::WithParamInterface<LanguageCashRow> {};

TEST_P(LanguageDataCashTest, WritesTheMoneyFormOfTheLanguage) {
    engine::LogCapture log;
    LanguageData::SetCurLanguage(GetParam().language);
    EXPECT_EQ(LanguageData::ConvertCashToLanguage(GetParam().cents), GetParam().expected);
    // The capture starts before the language is set, so neither the switch nor the conversion may
    // log for these three languages.
    EXPECT_TRUE(log.Entries().empty());
}

// Korean amounts get a "0" appended as text when positive: 1234 gives 12340, and the largest int
// gives 21474836470, which an int multiplication could not hold. Zero and -5 stay as they are.
// Japanese takes the number unchanged, while English splits off two decimals, padded so that 5
// becomes 0.05.
INSTANTIATE_TEST_SUITE_P(, LanguageDataCashTest,
                         testing::Values(LanguageCashRow{Language::Korean, 0, "₩0"},
                                         LanguageCashRow{Language::Korean, 1, "₩10"},
                                         LanguageCashRow{Language::Korean, 1234, "₩12340"},
                                         LanguageCashRow{Language::Korean, -5, "₩-5"},
                                         LanguageCashRow{Language::Korean, 2147483647, "₩21474836470"},
                                         LanguageCashRow{Language::Japanese, 0, "¥0"},
                                         LanguageCashRow{Language::Japanese, 250, "¥250"},
                                         LanguageCashRow{Language::English, 0, "$0.00"},
                                         LanguageCashRow{Language::English, 1234, "$12.34"},
                                         LanguageCashRow{Language::English, 5, "$0.05"}));

class LanguageDataNoMoneyFormTest : public LanguageDataTest, public testing::WithParamInterface<Language> {};

TEST_P(LanguageDataNoMoneyFormTest, LogsTheLanguageAndGivesThePlainNumber) {
    engine::LogCapture log;
    LanguageData::SetCurLanguage(GetParam());
    EXPECT_EQ(LanguageData::ConvertCashToLanguage(0), "0");
    EXPECT_EQ(LanguageData::ConvertCashToLanguage(1234), "1234");
    // One entry for each of the two conversions, so setting the language itself must log nothing.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].channel, engine::LogChannel::Error);
    EXPECT_TRUE(log.Contains("LanguageInfo doesn't have language:" + ToString(GetParam())));
}

// These fourteen and the three languages with a money form above make up all values from 1 to 17.
// The name generator needs distinct results without spaces or punctuation, as they become part of
// the test names.
INSTANTIATE_TEST_SUITE_P(, LanguageDataNoMoneyFormTest,
                         testing::Values(Language::Portugal, Language::Spanish, Language::Vietnamese,
                                         Language::Indonesia, Language::Indian, Language::Malaysian,
                                         Language::French, Language::Thai, Language::Filipino,
                                         Language::Osmanli, Language::Polish, Language::SimplifiedChinese,
                                         Language::TraditionalChinese, Language::Russian),
                         [](const testing::TestParamInfo<Language>& row) { return ToString(row.param); });

TEST(LanguageDataTableTest, RowsWithoutEnglishAreLoggedForNothingWouldShowThem) {
    LanguageTablePackage package;
    XlsxInfo::LanguageInfo fine = RowNamingLanguages("有英文");
    XlsxInfo::LanguageInfo blank = RowNamingLanguages("没有英文");
    blank.English.clear();
    // The capture must exist before Load, since the message is written while the table is read.
    engine::LogCapture log;
    package.Load({fine, blank});
    EXPECT_TRUE(log.Contains("1 rows have no English text"))
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_TRUE(log.Contains("没有英文"));
}

TEST_F(LanguageDataTest, NamesLanguagesByTheirMembers) {
    EXPECT_EQ(ToString(Language::English), "English");
    EXPECT_EQ(ToString(Language::Russian), "Russian");
    // The numbers are part of the data format: component templates list languages by value, such
    // as 13 for Japanese, so renumbering would redirect their sprites and colours.
    EXPECT_EQ(static_cast<int>(Language::English), 1);
    EXPECT_EQ(static_cast<int>(Language::Japanese), 13);
    EXPECT_EQ(static_cast<int>(Language::Korean), 14);
    EXPECT_EQ(static_cast<int>(Language::Russian), 17);
    // A value without a member is written as its number.
    EXPECT_EQ(ToString(static_cast<Language>(0)), "0");
}

}  // namespace
