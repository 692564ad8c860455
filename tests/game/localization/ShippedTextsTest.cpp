/*
 * Compares the shipped templates with the shipped language table, reading both straight from the
 * content folder without going through LanguageData. Each template is walked node by node into a
 * flat list of labels that pair the text with its localization key. One test requires that labels
 * without a key show no words; the other requires that each key has a row with text in every
 * selectable language.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace {

const std::filesystem::path Content = std::filesystem::path(TEST_SOURCE_DIR) / "../content";

// The languages a device's locale can select; every visible word must exist in each of them.
const std::vector<std::string> SelectableLanguages = {
    "English", "Indonesia", "Japanese", "Korean", "SimplifiedChinese", "TraditionalChinese", "Russian"};

// The language table's rows by key, each a map from language column to its cell, from every part of it.
std::map<std::string, std::map<std::string, std::string>> ReadTable() {
    std::map<std::string, std::map<std::string, std::string>> table;
    for (const auto& part : std::filesystem::directory_iterator(Content / "tables/LanguageInfo")) {
        if (part.path().extension() != ".tsv") continue;
        std::ifstream in(part.path(), std::ios::binary);
        std::string line;
        std::getline(in, line);
        std::vector<std::string> columns;
        // The stream holds its own copy of the header, so `line` can be reused as the buffer for
        // the single column names.
        for (std::stringstream header(line); std::getline(header, line, '\t');) columns.push_back(line);
        while (std::getline(in, line)) {
            std::vector<std::string> cells;
            std::stringstream row(line);
            // getline yields no cell after a trailing tab, so empty cells at the end of a row may
            // be absent from the entry. The lookup below treats absent and empty alike.
            for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
            if (cells.empty()) continue;
            auto& entry = table[cells[0]];
            // Starts at 1 because cell 0 is the key, and ignores cells that have no column name.
            for (std::size_t i = 1; i < cells.size() && i < columns.size(); ++i) entry[columns[i]] = cells[i];
        }
    }
    return table;
}

struct Label {
    std::string file;
    std::string node;
    std::string text;
    std::string key;  // empty when the text has no localized label
};

// Adds a label for this node and then descends into its children, so parents come before children.
// The label is stored only after all components were seen, which makes the order of Text and
// LocalizationText irrelevant. A key on a node without a Text component is not collected.
void CollectLabels(const nlohmann::json& node, const std::string& file, std::vector<Label>& labels) {
    Label label{file, node.value("name", "?"), "", ""};
    bool hasText = false;
    for (const nlohmann::json& component : node.value("components", nlohmann::json::array())) {
        const std::string type = component.value("type", "");
        if (type == "Text") {
            hasText = true;
            label.text = component.value("text", "");
        }
        if (type == "LocalizationText") label.key = component.value("key", "");
    }
    if (hasText) labels.push_back(label);
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
        CollectLabels(child, file, labels);
}

std::vector<Label> ShippedLabels() {
    std::vector<Label> labels;
    for (const auto& entry : std::filesystem::directory_iterator(Content / "templates")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Malformed JSON makes parse throw, which fails the calling test.
        CollectLabels(nlohmann::json::parse(in), entry.path().filename().string(), labels);
    }
    return labels;
}

// True for text that would need translating: an ASCII letter, or any byte from 0x80 up, which in
// UTF-8 belongs to a non-ASCII character. "12/30" has no words, while "x2" and Chinese text do.
// The unsigned char is needed for both the comparison and a valid isalpha argument.
bool HasWords(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

TEST(ShippedTextsTest, EveryWordATemplateShowsComesFromTheLanguageTable) {
    const std::vector<Label> labels = ShippedLabels();
    // Without this an empty or wrongly located folder would let the test pass with nothing
    // checked.
    ASSERT_FALSE(labels.empty());
    for (const Label& label : labels) {
        if (!label.key.empty()) continue;
        EXPECT_FALSE(HasWords(label.text)) << label.file << ", " << label.node << " shows \"" << label.text
                                           << "\" without a localized label";
    }
}

TEST(ShippedTextsTest, EveryKeyATemplateNamesHasTextInEverySelectableLanguage) {
    const auto table = ReadTable();
    for (const Label& label : ShippedLabels()) {
        if (label.key.empty()) continue;
        const auto row = table.find(label.key);
        // Stops the test at a missing row, since the loop below reads through the iterator.
        ASSERT_NE(row, table.end()) << label.file << ", " << label.node << ": no row \"" << label.key << "\"";
        for (const std::string& language : SelectableLanguages) {
            const auto cell = row->second.find(language);
            EXPECT_TRUE(cell != row->second.end() && !cell->second.empty())
                << "\"" << label.key << "\" has no " << language << " text";
        }
    }
}

}  // namespace
