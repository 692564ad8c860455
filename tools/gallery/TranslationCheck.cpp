#include "tools/gallery/TranslationCheck.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Utf8.h"

namespace {

// Shorter runs of letters are units and codes ("Rp", "Lv", "OK") that translations keep as they are.
constexpr std::size_t ShortestWord = 3;
// Words the game shows as they are in every language: the strength counter's "MAX", as in most games.
constexpr std::string_view UniversalWords[] = {"max"};

bool IsLatinLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<std::string> LatinWords(std::string_view text) {
    std::vector<std::string> found;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsLatinLetter(text[i])) {
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))));
            continue;
        }
        if (word.size() >= ShortestWord) found.push_back(word);
        word.clear();
    }
    return found;
}

}  // namespace

TranslationCheck::TranslationCheck(const LanguageData::Dictionary& table, Language language_)
    : language(language_) {
    for (const auto& [key, row] : table)
        for (std::string& word : LatinWords(row.Text(language))) words.insert(std::move(word));
    for (std::string_view word : UniversalWords) words.emplace(word);
    for (const auto& [key, row] : table) {
        // A one-character key could stand in any sentence of its own language.
        if (engine::Utf8::Decode(key).size() < 2) continue;
        const bool inSomeText = std::any_of(table.begin(), table.end(), [&, &k = key](const auto& other) {
            return other.second.Text(language).find(k) != std::string::npos;
        });
        if (!inSomeText) keys.push_back(key);
    }
}

std::vector<std::string> TranslationCheck::Check(std::string_view shown) const {
    std::vector<std::string> faults;
    for (const std::string& key : keys)
        if (shown.find(key) != std::string_view::npos)
            faults.push_back("shows the language-table key \"" + key + "\"");
    if (language == Language::English) return faults;
    std::vector<std::string> foreign;
    for (const std::string& word : LatinWords(shown))
        if (!words.contains(word) && std::find(foreign.begin(), foreign.end(), word) == foreign.end())
            foreign.push_back(word);
    if (!foreign.empty()) {
        std::string list;
        for (const std::string& word : foreign) list += (list.empty() ? "\"" : ", \"") + word + "\"";
        faults.push_back("has words that no " + ToString(language) + " text uses (English left?): " + list);
    }
    return faults;
}
