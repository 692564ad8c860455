// The language table source that the build seals into the package.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/localization/Language.h"
#include "game/localization/LanguageInfo.h"

namespace {

// The table is a folder of parts, one per group of screens, each with the same header.
const std::filesystem::path kSource =
    std::filesystem::path(TEST_SOURCE_DIR) / "../content/tables/LanguageInfo";

// Keeps empty cells, so n tabs always give n + 1 cells: "a\t\tb" becomes "a", "", "b", and a
// trailing tab adds an empty last cell. The column count check depends on this.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    cells.push_back(line.substr(start));
    return cells;
}

// The header once, then the rows of every part.
std::vector<std::vector<std::string>> ReadSource() {
    std::vector<std::filesystem::path> parts;
    for (const auto& entry : std::filesystem::directory_iterator(kSource))
        if (entry.path().extension() == ".tsv") parts.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the first part, whose header becomes
    // lines[0], the same on each run.
    std::sort(parts.begin(), parts.end());
    // EXPECT is used because ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_FALSE(parts.empty()) << kSource;
    std::vector<std::vector<std::string>> lines;
    for (const std::filesystem::path& part : parts) {
        std::ifstream in(part, std::ios::binary);
        bool header = true;
        // The loop's step clears `header` even after `continue`, so only the first line of a part
        // counts as its header.
        for (std::string line; std::getline(in, line); header = false) {
            if (line.empty()) continue;
            // The first part's header is kept as the reference; each later one is compared with it
            // and dropped, so that lines[1] onward are rows only.
            if (header && !lines.empty()) {
                EXPECT_EQ(SplitTabs(line), lines[0]) << part << "'s header differs";
                continue;
            }
            lines.push_back(SplitTabs(line));
        }
    }
    return lines;
}

const char* const kTipKeys[] = {
    "没有视频广告的提示", "购买成功四个道具的提示", "金钱不够的提示", "今天体力恢复次数已达上限",
    "到达最大关时",       "账户或邮箱不能为空",     "邮箱格式错误"};

// A tip must have text in each of these; gaps in the remaining languages are not checked here.
const Language kDeviceLanguages[] = {
    Language::English,           Language::Japanese,           Language::Korean,
    Language::SimplifiedChinese, Language::TraditionalChinese, Language::Russian,
    Language::Indonesia};

TEST(LanguageInfoTableTest, TheHeaderNamesTheKeyAndEveryLanguageInOrder) {
    std::vector<std::vector<std::string>> lines = ReadSource();
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> expected{"Key"};
    // Columns follow the numeric order of Language, giving 18 cells with the key. A reordered or
    // renamed member therefore fails here until the table's header matches.
    for (int value = 1; value <= 17; ++value) expected.push_back(ToString(static_cast<Language>(value)));
    EXPECT_EQ(lines[0], expected);
    // The number reported is the position among the joined lines, not a line number within a part.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), expected.size()) << "line " << i + 1;
}

TEST(LanguageInfoTableTest, EveryTipHasATextInEveryLanguageADeviceCanSelect) {
    std::vector<std::vector<std::string>> lines = ReadSource();
    ASSERT_FALSE(lines.empty());
    std::vector<XlsxInfo::LanguageInfo> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Each row becomes a JSON object named by the header and goes through LanguageInfo's own
        // conversion, so Text is tested on the same kind of record that a JSON table yields. The
        // double bound lets a short row through without reading past its end.
        nlohmann::json row;
        for (std::size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c)
            row[lines[0][c]] = lines[i][c];
        rows.push_back(row.get<XlsxInfo::LanguageInfo>());
    }
    for (const char* key : kTipKeys) {
        auto row = std::ranges::find(rows, std::string(key), &XlsxInfo::LanguageInfo::Key);
        // Must abort on a missing key, because the loop below dereferences the iterator.
        ASSERT_NE(row, rows.end()) << key;
        for (Language language : kDeviceLanguages)
            EXPECT_FALSE(row->Text(language).empty()) << key << " has no " << ToString(language) << " text";
    }
}

TEST(LanguageInfoTableTest, KeysAreUnique) {
    std::vector<std::vector<std::string>> lines = ReadSource();
    std::set<std::string> keys;
    // insert reports false for a key already seen. As all parts are joined, a key repeated in two
    // different parts is caught as well.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(keys.insert(lines[i][0]).second) << lines[i][0];
}

}  // namespace
