#pragma once
// The current display language, worked out from the device's locale, and the texts that depend on it:
// the language table's texts by key and money texts.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/ActionEvent.h"
#include "game/localization/Language.h"
#include "game/localization/LanguageInfo.h"

class LanguageData {
public:
    using Dictionary = std::map<std::string, XlsxInfo::LanguageInfo, std::less<>>;

    LanguageData() = delete;

    // The device's locale as the platform reports it, language and country code joined by "_" ("zh_TW");
    // a POSIX codeset or modifier after it ("zh_TW.UTF-8") is ignored. Until it is set the language is
    // English. Ends a language chosen with SetCurLanguage.
    static void SetDeviceLocale(std::string locale);
    static const std::string& DeviceLocale();

    // EN, JA, KO, RU and IN (the code under which Android reports Indonesian) give their languages; ZH gives
    // Traditional Chinese with the country TW or HK and Simplified Chinese otherwise; any other language
    // code gives English. Codes compare without regard to case.
    static Language LanguageOfLocale(std::string_view locale);

    // The language of the device's locale, worked out on every read.
    static Language SystemLanguage();
    // SystemLanguage, unless a language was chosen with SetCurLanguage since the locale was last set.
    static Language CurLanguage();
    // Shows the game in `language` whatever the locale says, also in the ten languages that no device
    // locale selects.
    static void SetCurLanguage(Language language);

    // Raised after the current language changes; the localized components refresh on it.
    static ActionEvent& OnLanguageChanged();

    // The language table by key, read from the package on first use. A table that cannot be read is
    // logged and leaves the dictionary empty; of rows with the same key the first is kept (logged).
    static const Dictionary& LanguageInfoDic();
    // Reads the language table from the package again, for start-up once the package folder and the
    // resource key are set.
    static void LoadLanguageInfo();

    // The text of `key` in the current language, or in English where that language's cell is empty. A
    // key the table lacks is logged and comes back itself, so that the key is what the player sees.
    static std::string GetLocalization(std::string_view key);

    // A money text of `cashCount` US-dollar cents in the current language: "₩" with the amount in won
    // (cents × 10), "¥" with the amount in yen (cents × 1), or "$" with dollars and two decimals. Other
    // languages have no money form: the error is logged and the plain number comes back.
    static std::string ConvertCashToLanguage(int cashCount);

private:
    // Raises OnLanguageChanged when `change` leaves another current language than before.
    static void ChangeLanguage(const std::function<void()>& change);

    static inline std::string deviceLocale;
    static inline std::optional<Language> chosenLanguage;
};
