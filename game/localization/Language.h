#pragma once
// The display languages. Their numbers are fixed because the templates of localized components hold them;
// 0 is not used.

#include <string>

enum class Language {
    English = 1,
    Portugal = 2,
    Spanish = 3,
    Vietnamese = 4,
    Indonesia = 5,
    Indian = 6,
    Malaysian = 7,
    French = 8,
    Thai = 9,
    Filipino = 10,
    Osmanli = 11,
    Polish = 12,
    Japanese = 13,
    Korean = 14,
    SimplifiedChinese = 15,
    TraditionalChinese = 16,
    Russian = 17
};

// The member's name ("Korean"), which is also the name of the language's column in the language table; a
// number outside the list gives its decimal text.
std::string ToString(Language language);

// The language's BCP 47 tag ("ja", "zh-Hant"), which tells a text the glyph forms to draw Han characters
// in; the empty text for a number outside the list.
std::string LanguageTag(Language language);
