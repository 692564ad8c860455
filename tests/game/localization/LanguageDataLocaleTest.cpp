/*
 * Checks how a device locale or an explicit choice becomes the current language, and how that
 * language selects the text for a key. The locale and the choice live behind static LanguageData
 * calls, so they outlast a single test, and the locale and choice tests reset the locale when they
 * end. The lookup tests first load a small table through LanguageTablePackage, then read texts,
 * and capture the log to check the fallbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/localization/LanguageData.h"
#include "tests/game/localization/LanguageTablePackage.h"

namespace {

struct LocaleRow {
    std::string locale;
    Language expected;
};

// GoogleTest finds this overload by argument type and uses it to name the row in a failure
// message, where it would otherwise print raw bytes.
void PrintTo(const LocaleRow& row, std::ostream* out) {
    *out << '"' << row.locale << "\" -> " << ToString(row.expected);
}

class LanguageDataLocaleTest : public testing::TestWithParam<LocaleRow> {
protected:
    // Runs after a failed row too, so that one row's locale does not leak into the next test.
    void TearDown() override { LanguageData::SetDeviceLocale(""); }
};

// With no language chosen by hand, the current language has to follow the system language, so both
// are compared with the same value.
TEST_P(LanguageDataLocaleTest, PicksTheLanguageOfTheDeviceLocale) {
    LanguageData::SetDeviceLocale(GetParam().locale);
    EXPECT_EQ(LanguageData::SystemLanguage(), GetParam().expected);
    EXPECT_EQ(LanguageData::CurLanguage(), GetParam().expected);
}

// Chinese depends on the region: TW and HK select the traditional script, while other regions or
// none select the simplified one. Case and an encoding suffix make no difference, as "ZH_hk" and
// "zh_TW.UTF-8" show. The order of the parts does matter, so "tw_ZH" falls back to English like
// the unknown and empty locales.
INSTANTIATE_TEST_SUITE_P(
    , LanguageDataLocaleTest,
    testing::Values(
        LocaleRow{"en_US", Language::English}, LocaleRow{"en_GB", Language::English},
        LocaleRow{"ja_JP", Language::Japanese}, LocaleRow{"ko_KR", Language::Korean},
        LocaleRow{"zh_TW", Language::TraditionalChinese}, LocaleRow{"zh_HK", Language::TraditionalChinese},
        LocaleRow{"ZH_hk", Language::TraditionalChinese},
        LocaleRow{"zh_TW.UTF-8", Language::TraditionalChinese},
        LocaleRow{"zh_CN", Language::SimplifiedChinese}, LocaleRow{"zh_SG", Language::SimplifiedChinese},
        LocaleRow{"zh_MO", Language::SimplifiedChinese}, LocaleRow{"zh", Language::SimplifiedChinese},
        LocaleRow{"ru_RU", Language::Russian}, LocaleRow{"in_ID", Language::Indonesia},
        // Only the code Android uses for Indonesian selects it; the others have no device setting.
        LocaleRow{"id_ID", Language::English}, LocaleRow{"fr_FR", Language::English},
        LocaleRow{"pt_BR", Language::English}, LocaleRow{"es_ES", Language::English},
        LocaleRow{"th_TH", Language::English}, LocaleRow{"tw_ZH", Language::English},
        LocaleRow{"", Language::English}, LocaleRow{"_", Language::English}));

// A choice overrides the current language but leaves the system language as it was. Setting the
// locale again discards the choice, even though the player picked it later than the first locale.
TEST(LanguageDataChoiceTest, AChosenLanguageHoldsUntilTheLocaleIsSetAgain) {
    LanguageData::SetDeviceLocale("ja_JP");
    LanguageData::SetCurLanguage(Language::French);
    EXPECT_EQ(LanguageData::CurLanguage(), Language::French);
    EXPECT_EQ(LanguageData::SystemLanguage(), Language::Japanese);
    LanguageData::SetDeviceLocale("ko_KR");
    EXPECT_EQ(LanguageData::CurLanguage(), Language::Korean);
    LanguageData::SetDeviceLocale("");
}

TEST(LanguageDataChoiceTest, RaisesTheChangeOnlyWhenTheLanguageChanges) {
    // Sets a known language before the handler is added, so the count does not depend on what an
    // earlier test left behind.
    LanguageData::SetDeviceLocale("en_US");
    int raised = 0;
    int id = LanguageData::OnLanguageChanged().Add([&] { ++raised; });
    LanguageData::SetDeviceLocale("en_GB");
    EXPECT_EQ(raised, 0);
    LanguageData::SetDeviceLocale("zh_HK");
    EXPECT_EQ(raised, 1);
    // Hong Kong and Taiwan share one language, and the explicit choice repeats it, so neither call
    // may raise the event.
    LanguageData::SetDeviceLocale("zh_TW");
    LanguageData::SetCurLanguage(Language::TraditionalChinese);
    EXPECT_EQ(raised, 1);
    LanguageData::SetCurLanguage(Language::Thai);
    EXPECT_EQ(raised, 2);
    // The handler refers to the local counter and must be gone before the test returns, or a later
    // language change would write to a dead variable.
    LanguageData::OnLanguageChanged().Remove(id);
    LanguageData::SetDeviceLocale("");
}

TEST(LanguageDataLookupTest, GivesTheTextOfTheCurrentLanguage) {
    LanguageTablePackage package;
    package.Load({RowNamingLanguages("金钱不够的提示")});
    // The table is loaded once and only the locale changes, so the column has to be chosen at
    // lookup. German has no language of its own here and gets the English text.
    for (auto [locale, text] :
         std::vector<std::pair<std::string, std::string>>{{"ja_JP", "Japanese text"},
                                                          {"zh_HK", "TraditionalChinese text"},
                                                          {"in_ID", "Indonesia text"},
                                                          {"de_DE", "English text"}}) {
        LanguageData::SetDeviceLocale(locale);
        EXPECT_EQ(LanguageData::GetLocalization("金钱不够的提示"), text) << locale;
    }
}

TEST(LanguageDataLookupTest, AMissingKeyIsLoggedAndShownItself) {
    LanguageTablePackage package;
    package.Load({RowNamingLanguages("金钱不够的提示")});
    // Starts after the load, so the count of exactly one entry below covers the lookup alone.
    engine::LogCapture log;
    EXPECT_EQ(LanguageData::GetLocalization("到达最大关时"), "到达最大关时");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].channel, engine::LogChannel::Error);
    EXPECT_TRUE(log.Contains("LanguageInfoDic doesn't contains key:到达最大关时"));
}

TEST(LanguageDataLookupTest, AnEmptyCellShowsTheEnglishText) {
    LanguageTablePackage package;
    XlsxInfo::LanguageInfo row = RowNamingLanguages("邮箱格式错误");
    row.Thai.clear();
    package.Load({row});
    // Thai has to be chosen directly, because the locale "th_TH" selects English. An empty cell
    // then falls back to the English text and not to the key, as an absent row would.
    LanguageData::SetCurLanguage(Language::Thai);
    EXPECT_EQ(LanguageData::GetLocalization("邮箱格式错误"), "English text");
}

TEST(LanguageDataLookupTest, KeepsTheFirstOfTwoRowsWithOneKey) {
    LanguageTablePackage package;
    XlsxInfo::LanguageInfo first = RowNamingLanguages("金钱不够的提示");
    XlsxInfo::LanguageInfo second = first;
    second.English = "second";
    // Has to start before the load, since the repeated key is reported while the table is read.
    // The second row's different English text would show up below if it replaced the first.
    engine::LogCapture log;
    package.Load({first, second});
    EXPECT_TRUE(log.Contains("金钱不够的提示"));
    EXPECT_EQ(LanguageData::LanguageInfoDic().size(), 1u);
    EXPECT_EQ(LanguageData::GetLocalization("金钱不够的提示"), "English text");
}

TEST(LanguageDataLookupTest, AnUnreadableTableIsLoggedAndEveryKeyShowsItself) {
    LanguageTablePackage package;
    package.WriteRaw("LanguageInfo", "not a sealed table");
    engine::LogCapture log;
    // Loads directly because the raw content was written by hand. A failed read must leave an
    // empty dictionary, so lookups still work and return the key.
    LanguageData::LoadLanguageInfo();
    EXPECT_TRUE(log.Contains("The language table cannot be read"));
    EXPECT_TRUE(LanguageData::LanguageInfoDic().empty());
    EXPECT_EQ(LanguageData::GetLocalization("金钱不够的提示"), "金钱不够的提示");
}

}  // namespace
