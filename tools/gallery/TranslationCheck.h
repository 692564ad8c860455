#pragma once
// What a shown text must not be in the player's language, judged against the language table: a key of the
// table left standing, or Latin words that none of that language's texts uses (English left behind).

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/localization/Language.h"
#include "game/localization/LanguageData.h"

class TranslationCheck {
public:
    TranslationCheck(const LanguageData::Dictionary& table, Language language);

    // One sentence per fault of a shown text (its markup already taken out); none when it is fine.
    std::vector<std::string> Check(std::string_view shown) const;

private:
    Language language;
    // Keys that no text of the language contains, so that finding one in a shown text means the key itself
    // is on screen.
    std::vector<std::string> keys;
    // Every Latin word of the language's texts, lower-cased.
    std::set<std::string> words;
};
