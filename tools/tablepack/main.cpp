// tablepack: seals a data table, written as tab-separated UTF-8 text, into the package under the name
// the game's table loader looks for.
//
// The first line names the columns (the record's fields), each optionally with its type: "id:int",
// "delayTime:float", "loop:bool", or text when none is given (TableSource describes the form). Every
// further line is one row, one cell per column. The table is named after the file: "LanguageInfo.tsv" is
// the table "LanguageInfo". A big table may be a folder of parts instead ("LanguageInfo/Board.tsv",
// "LanguageInfo/Shop.tsv", ...), each with the same header line, read in the order of their names, so that
// the texts of each group of screens are kept, and changed, apart.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "engine/json/Json.h"

#include "engine/app/CommandLine.h"
#include "engine/core/Result.h"
#include "engine/json/JsonRecords.h"
#include "game/app/GameSettings.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/net/Utils.h"
#include "tools/tablepack/TableSource.h"

namespace {

engine::Result<std::filesystem::path> Pack(const std::filesystem::path& source,
                                           const std::filesystem::path& settingsFile,
                                           const std::filesystem::path& package) {
    engine::Result<GameSettings> settings = GameSettings::Load(settingsFile);
    if (!settings) return engine::Error{settings.ErrorMessage()};
    CoreUtils::Utils::AESKey = settings.Value().ResourceKey;

    engine::Result<nlohmann::ordered_json> table = TableSource::Load(source);
    if (!table) return engine::Error{table.ErrorMessage()};
    engine::Result<std::string> sealed =
        CoreUtils::Utils::AESEncrypt(engine::JsonRecords::ToJsonText(table.Value()));
    if (!sealed) return engine::Error{sealed.ErrorMessage()};

    engine::Result<std::string> resource = XlsxJsonStructureLoader::ResourcePath(source.stem().string());
    if (!resource) return engine::Error{resource.ErrorMessage()};
    std::string relative = resource.Value();
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::filesystem::path file = package / (relative + ".txt");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << sealed.Value();
    if (!out.flush()) return engine::Error{file.string() + ": cannot be written"};
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine app(
        "Seals a tab-separated data table into the package as the game's table loader reads it.");
    std::string source;
    std::string settings;
    std::string package;
    app.Add("table", source, "Table source, <TableName>.tsv or a folder <TableName> of .tsv parts").Required();
    app.Add("--settings", settings, "Build settings file with the resource key").Required();
    app.Add("--package", package, "Package folder to write into").Required();
    if (std::optional<int> exit = app.Parse(argc, argv)) return *exit;

    engine::Result<std::filesystem::path> written = Pack(source, settings, package);
    if (!written) {
        std::cerr << "tablepack: " << written.ErrorMessage() << '\n';
        return 1;
    }
    std::cout << "tablepack: " << source << " -> " << written.Value().string() << '\n';
    return 0;
}
