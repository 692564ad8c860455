/*
 * Picks one column of a table row by language. The result refers to the string inside the row and
 * is no copy, so it must not be used after the row is gone, for instance after the table is
 * reloaded.
 */
#include "game/localization/LanguageInfo.h"

namespace XlsxInfo {

const std::string& LanguageInfo::Text(Language language) const {
    switch (language) {
        case Language::English:
            return English;
        case Language::Portugal:
            return Portugal;
        case Language::Spanish:
            return Spanish;
        case Language::Vietnamese:
            return Vietnamese;
        case Language::Indonesia:
            return Indonesia;
        case Language::Indian:
            return Indian;
        case Language::Malaysian:
            return Malaysian;
        case Language::French:
            return French;
        case Language::Thai:
            return Thai;
        case Language::Filipino:
            return Filipino;
        case Language::Osmanli:
            return Osmanli;
        case Language::Polish:
            return Polish;
        case Language::Japanese:
            return Japanese;
        case Language::Korean:
            return Korean;
        case Language::SimplifiedChinese:
            return SimplifiedChinese;
        case Language::TraditionalChinese:
            return TraditionalChinese;
        case Language::Russian:
            return Russian;
    }
    // An empty cell of a listed language does not get here: it is returned empty, and
    // LanguageData::GetLocalization then turns to English.
    return English;
}

}  // namespace XlsxInfo
