/*
 * Turns a display language into text in two independent ways, as its member name and as a language
 * tag. Both functions are plain switches over the enum without a default case, so a compiler can
 * warn when a new member is left unhandled, and a number outside the list falls through to the
 * return after the switch.
 */
#include "game/localization/Language.h"

std::string ToString(Language language) {
    switch (language) {
        case Language::English:
            return "English";
        case Language::Portugal:
            return "Portugal";
        case Language::Spanish:
            return "Spanish";
        case Language::Vietnamese:
            return "Vietnamese";
        case Language::Indonesia:
            return "Indonesia";
        case Language::Indian:
            return "Indian";
        case Language::Malaysian:
            return "Malaysian";
        case Language::French:
            return "French";
        case Language::Thai:
            return "Thai";
        case Language::Filipino:
            return "Filipino";
        case Language::Osmanli:
            return "Osmanli";
        case Language::Polish:
            return "Polish";
        case Language::Japanese:
            return "Japanese";
        case Language::Korean:
            return "Korean";
        case Language::SimplifiedChinese:
            return "SimplifiedChinese";
        case Language::TraditionalChinese:
            return "TraditionalChinese";
        case Language::Russian:
            return "Russian";
    }
    // A scoped enum can hold any int, so a value such as 42 can get here and gives "42".
    return std::to_string(static_cast<int>(language));
}

std::string LanguageTag(Language language) {
    switch (language) {
        case Language::English:
            return "en";
        case Language::Portugal:
            return "pt";
        case Language::Spanish:
            return "es";
        case Language::Vietnamese:
            return "vi";
        case Language::Indonesia:
            return "id";
        // The tag follows the language and not the member's name: "hi" is Hindi, and "tr", given
        // for Osmanli below, is Turkish.
        case Language::Indian:
            return "hi";
        case Language::Malaysian:
            return "ms";
        case Language::French:
            return "fr";
        case Language::Thai:
            return "th";
        case Language::Filipino:
            return "fil";
        case Language::Osmanli:
            return "tr";
        case Language::Polish:
            return "pl";
        case Language::Japanese:
            return "ja";
        case Language::Korean:
            return "ko";
        case Language::SimplifiedChinese:
            // The two Chinese members share the language and differ by script subtag, Hans for
            // simplified and Hant for traditional characters, so the tag needs no country.
            return "zh-Hans";
        case Language::TraditionalChinese:
            return "zh-Hant";
        case Language::Russian:
            return "ru";
    }
    return {};
}
