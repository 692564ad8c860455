#include "tools/gallery/TranslationCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

XlsxInfo::LanguageInfo Row(std::string key, std::string english, std::string indonesia, std::string japanese,
                           std::string simplifiedChinese) {
    XlsxInfo::LanguageInfo row;
    row.Key = std::move(key);
    row.English = std::move(english);
    row.Indonesia = std::move(indonesia);
    row.Japanese = std::move(japanese);
    row.SimplifiedChinese = std::move(simplifiedChinese);
    return row;
}

LanguageData::Dictionary Table() {
    LanguageData::Dictionary table;
    for (XlsxInfo::LanguageInfo row :
         {Row("开始按钮", "Start", "Mulai", "スタート", "开始"),
          Row("视频按钮", "Watch video", "Tonton video", "動画を見る", "看视频"),
          // No Japanese text: the game falls back to the English one there.
          Row("免费金币", "Free coins", "Koin gratis", "", "免费金币"),
          Row("商店", "Shop", "Toko", "ショップ", "商店"), Row("渠道Ovo", "OVO", "OVO", "OVO", "OVO")})
        table.emplace(row.Key, row);
    return table;
}

struct Case {
    Language language;
    const char* shown;
    // Parts of each fault expected, in order; none for a text that is fine.
    std::vector<std::string> faults;
};

class TranslationCheckTest : public ::testing::TestWithParam<Case> {};

TEST_P(TranslationCheckTest, FindsKeysAndEnglishLeftInTheShownText) {
    const Case& c = GetParam();
    const LanguageData::Dictionary table = Table();
    const std::vector<std::string> faults = TranslationCheck(table, c.language).Check(c.shown);
    ASSERT_EQ(faults.size(), c.faults.size()) << c.shown << (faults.empty() ? "" : ": " + faults.front());
    for (std::size_t i = 0; i < faults.size(); ++i)
        EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TranslationCheckTest,
    ::testing::Values(
        Case{Language::Japanese, "スタート", {}}, Case{Language::Japanese, "レベル 12", {}},
        // Units and codes of two letters, and the counter's MAX, are the same in every language.
        Case{Language::Japanese, "Lv 5  Rp  MAX", {}},
        Case{Language::Japanese, "Start", {"no Japanese text uses (English left?): \"start\""}},
        // The English fallback of an empty cell is English on a Japanese screen.
        Case{Language::Japanese, "Free coins", {"\"free\", \"coins\""}},
        Case{Language::Japanese, "<b>开始按钮</b>", {"shows the language-table key \"开始按钮\""}},
        // "商店" is the Chinese text itself, but no Japanese one.
        Case{Language::Japanese, "商店", {"key \"商店\""}}, Case{Language::SimplifiedChinese, "商店", {}},
        Case{Language::SimplifiedChinese, "免费金币", {}},
        // A key with Latin letters in it is found as a key, its letters then as words.
        Case{Language::SimplifiedChinese, "渠道Ovo", {"key \"渠道Ovo\""}},
        Case{Language::Indonesia, "Tonton video", {}},
        Case{Language::Indonesia, "Tonton VIDEO sekarang, watch", {"\"sekarang\", \"watch\""}},
        Case{Language::English, "Watch video and anything else", {}},
        Case{Language::English, "视频按钮", {"key \"视频按钮\""}}));

}  // namespace
