// The language table: its JSON is sealed into the package and read by LanguageData as at start, then every
// row is looked up in every language, as the localized texts do.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/localization/LanguageData.h"
#include "game/localization/XlsxJsonStructureLoader.h"

FUZZ_TARGET(LanguageTableFuzz) {
    FuzzPackage::Instance();
    const FuzzInput input(data, size);
    engine::Result<std::string> path = XlsxJsonStructureLoader::ResourcePath("LanguageInfo");
    engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(input.Text());
    if (!path || !sealed) std::abort();
    std::string file = path.Value();
    std::replace(file.begin(), file.end(), '\\', '/');
    FuzzPackage::Instance().Write(file + ".txt", sealed.Value());

    LanguageData::LoadLanguageInfo();
    std::vector<std::string> keys;
    for (const auto& row : LanguageData::LanguageInfoDic()) keys.push_back(row.first);
    for (Language language : {Language::English, Language::Japanese, Language::Russian}) {
        LanguageData::SetCurLanguage(language);
        for (const std::string& key : keys) static_cast<void>(LanguageData::GetLocalization(key));
        static_cast<void>(LanguageData::ConvertCashToLanguage(1999));
    }
    return 0;
}
