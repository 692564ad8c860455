#pragma once
// One row of the language table: a text key and its text in every display language, each column named
// after its Language member.

#include <string>

#include "engine/json/Json.h"

#include "game/localization/Language.h"

namespace XlsxInfo {

struct LanguageInfo {
    std::string Key;
    std::string English;
    std::string Portugal;
    std::string Spanish;
    std::string Vietnamese;
    std::string Indonesia;
    std::string Indian;
    std::string Malaysian;
    std::string French;
    std::string Thai;
    std::string Filipino;
    std::string Osmanli;
    std::string Polish;
    std::string Japanese;
    std::string Korean;
    std::string SimplifiedChinese;
    std::string TraditionalChinese;
    std::string Russian;

    bool operator==(const LanguageInfo&) const = default;

    LanguageInfo Clone() const { return *this; }

    // The column of `language`; a number outside the list reads the English column.
    const std::string& Text(Language language) const;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LanguageInfo, Key, English, Portugal, Spanish, Vietnamese,
                                                Indonesia, Indian, Malaysian, French, Thai, Filipino, Osmanli,
                                                Polish, Japanese, Korean, SimplifiedChinese,
                                                TraditionalChinese, Russian)
};

}  // namespace XlsxInfo
