#pragma once
// A package of the test's own holding a language table sealed with a test key, loaded into LanguageData
// for the test's lifetime; the device locale is reset afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LanguageInfo.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/net/Utils.h"
#include "tests/game/resources/PackageFolder.h"

inline constexpr const char* kTestResourceKey = "TestResourceKey1";

class LanguageTablePackage {
public:
    LanguageTablePackage() { CoreUtils::Utils::AESKey = kTestResourceKey; }
    ~LanguageTablePackage() {
        LanguageData::SetDeviceLocale("");
        CoreUtils::Utils::AESKey.clear();
    }

    // The file that holds the table `name`, relative to the package, with "/" for folders.
    static std::string File(const std::string& name) {
        engine::Result<std::string> path = XlsxJsonStructureLoader::ResourcePath(name);
        EXPECT_TRUE(path.Ok()) << path.ErrorMessage();
        std::string file = path.Ok() ? path.Value() : name;
        std::replace(file.begin(), file.end(), '\\', '/');
        return file + ".txt";
    }

    // Seals `json` as the table `name`.
    void WriteJson(const std::string& name, const std::string& json) const {
        engine::Result<std::string> sealed = CoreUtils::Utils::AESEncrypt(json);
        ASSERT_TRUE(sealed.Ok()) << sealed.ErrorMessage();
        package.Write(File(name), sealed.Value());
    }

    void WriteRaw(const std::string& name, const std::string& content) const {
        package.Write(File(name), content);
    }

    // Seals the rows as the language table and has LanguageData read it.
    void Load(const std::vector<XlsxInfo::LanguageInfo>& rows) const {
        nlohmann::json table{{"data", rows}};
        WriteJson("LanguageInfo", engine::JsonRecords::ToJsonText(table));
        LanguageData::LoadLanguageInfo();
    }

    const PackageFolder& Package() const { return package; }

private:
    PackageFolder package;
};

// A row whose text in each language names the language: "English text", "Japanese text", ...
inline XlsxInfo::LanguageInfo RowNamingLanguages(std::string key) {
    nlohmann::json row{{"Key", std::move(key)}};
    for (int value = 1; value <= 17; ++value) {
        std::string language = ToString(static_cast<Language>(value));
        row[language] = language + " text";
    }
    return row.get<XlsxInfo::LanguageInfo>();
}
