#pragma once
// The current display language and the texts that depend on it.

#include <string>

#include "game/localization/Language.h"

class LanguageData {
public:
    LanguageData() = delete;

    // Start-up sets it from the device's locale; until then it is English.
    static Language CurLanguage() { return curLanguage; }
    static void SetCurLanguage(Language language) { curLanguage = language; }

    // A money text of `cashCount` US-dollar cents in the current language: "₩" with the amount in won
    // (cents × 10), "¥" with the amount in yen (cents × 1), or "$" with dollars and two decimals. Other
    // languages have no money form: the error is logged and the plain number comes back.
    static std::string ConvertCashToLanguage(int cashCount);

private:
    static inline Language curLanguage = Language::English;
};
