/*
 * Keeps the current language and serves the texts that depend on it. The device locale and an
 * optional chosen language are the shared state; the current language is derived from them on each
 * read, and both setters pass through ChangeLanguage, which compares the derived result before and
 * after. Texts come from one shared table, which the first lookup reads unless LoadLanguageInfo
 * ran earlier.
 */
#include "game/localization/LanguageData.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "game/debug/Dbg.h"
#include "game/localization/Extensions.h"
#include "game/localization/XlsxJsonStructureLoader.h"

namespace {

// `loaded` means that a read was attempted, not that it succeeded. It is set before reading, so
// after a failure lookups see an empty table and do not try again; only a direct call of
// LoadLanguageInfo does.
struct Table {
    bool loaded = false;
    LanguageData::Dictionary rows;
};

Table& SharedTable() {
    static Table table;
    return table;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    // std::toupper is defined only for EOF and values that fit unsigned char, so a byte above 127
    // must not reach it as a negative char.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

}  // namespace

void LanguageData::SetDeviceLocale(std::string locale) {
    ChangeLanguage([&] {
        deviceLocale = std::move(locale);
        chosenLanguage.reset();
    });
}

const std::string& LanguageData::DeviceLocale() {
    return deviceLocale;
}

// "zh_TW.UTF-8" is first cut to "zh_TW", then split into "ZH" and "TW", which gives Traditional
// Chinese. Without an underscore the country stays empty, so a bare "zh" gives Simplified Chinese.
Language LanguageData::LanguageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::size_t underscore = locale.find('_');
    std::string language = Upper(locale.substr(0, underscore));
    std::string country;
    if (underscore != std::string_view::npos) {
        std::string_view rest = locale.substr(underscore + 1);
        country = Upper(rest.substr(0, rest.find('_')));
    }
    if (language == "EN") return Language::English;
    if (language == "JA") return Language::Japanese;
    if (language == "KO") return Language::Korean;
    if (language == "ZH")
        return country == "TW" || country == "HK" ? Language::TraditionalChinese
                                                  : Language::SimplifiedChinese;
    if (language == "RU") return Language::Russian;
    if (language == "IN") return Language::Indonesia;
    return Language::English;
}

Language LanguageData::SystemLanguage() {
    return LanguageOfLocale(deviceLocale);
}

Language LanguageData::CurLanguage() {
    return chosenLanguage ? *chosenLanguage : SystemLanguage();
}

void LanguageData::SetCurLanguage(Language language) {
    ChangeLanguage([&] { chosenLanguage = language; });
}

void LanguageData::ChangeLanguage(const std::function<void()>& change) {
    Language before = CurLanguage();
    change();
    // The effective languages are compared, so choosing Japanese on a device that is already
    // Japanese raises nothing.
    if (CurLanguage() != before) OnLanguageChanged().Invoke();
}

ActionEvent& LanguageData::OnLanguageChanged() {
    static ActionEvent event;
    return event;
}

const LanguageData::Dictionary& LanguageData::LanguageInfoDic() {
    if (!SharedTable().loaded) LoadLanguageInfo();
    return SharedTable().rows;
}

void LanguageData::LoadLanguageInfo() {
    Table& table = SharedTable();
    table.loaded = true;
    // References to rows of the earlier table become invalid here. No event is raised after a
    // reload, so labels already shown keep their text until their next refresh.
    table.rows.clear();
    engine::Result<std::vector<XlsxInfo::LanguageInfo>> rows =
        XlsxJsonStructureLoader::Load<XlsxInfo::LanguageInfo>();
    if (!rows) {
        Dbg::LogError("The language table cannot be read: " + rows.ErrorMessage());
        return;
    }
    // English is what every other language falls back to, so a row without it shows nothing at all.
    std::vector<std::string> blank;
    for (const XlsxInfo::LanguageInfo& row : rows.Value())
        if (row.English.empty()) blank.push_back(row.Key);
    if (!blank.empty())
        Dbg::LogErrorFormat("LanguageInfo: {0} rows have no English text (a missing column?), the first {1}",
                            std::to_string(blank.size()), blank.front());
    for (XlsxInfo::LanguageInfo& row : rows.Value()) {
        // The key is copied because the whole row, its Key included, is moved into the map.
        // try_emplace moves nothing when the key already exists, so row.Key is still readable for
        // the message below.
        std::string key = row.Key;
        if (!table.rows.try_emplace(std::move(key), std::move(row)).second)
            Dbg::LogErrorFormat("LanguageInfo holds the key {0} twice; the first row is kept", row.Key);
    }
}

std::string LanguageData::GetLocalization(std::string_view key) {
    const Dictionary& rows = LanguageInfoDic();
    auto row = rows.find(key);
    if (row == rows.end()) {
        Dbg::LogErrorFormat("LanguageInfoDic doesn't contains key:{0}", key);
        return std::string(key);
    }
    const std::string& text = row->second.Text(CurLanguage());
    return text.empty() ? row->second.English : text;
}

std::string LanguageData::ConvertCashToLanguage(int cashCount) {
    Language curLanguage = CurLanguage();
    switch (curLanguage) {
        // 199 cents give "₩1990"; the test for at least 1 keeps zero as "₩0" instead of "₩00".
        case Language::Korean:
            // Won are cents × 10: the digits with a zero appended, which never overflows.
            return "₩" + std::to_string(cashCount) + (cashCount >= 1 ? "0" : "");
        case Language::Japanese:
            return "¥" + std::to_string(cashCount);
        case Language::English:
            return Extensions::ToCashString(cashCount, true);
        default:
            Dbg::LogErrorFormat("LanguageInfo doesn't have language:{0}", ToString(curLanguage));
            return std::to_string(cashCount);
    }
}
