// tablepack: seals a data table, written as tab-separated UTF-8 text, into the package under the name
// the game's table loader looks for.
//
// The first line names the columns (the record's fields); every further line is one row, one cell per
// column, written into the table as text. The table is named after the file: "LanguageInfo.tsv" is the
// table "LanguageInfo".

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/json/JsonRecords.h"
#include "game/app/GameSettings.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/net/Utils.h"

namespace {

std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

// {"data":[{column: cell, ...}, ...]}; blank lines are skipped, and a row with another number of cells
// than the header is an error naming its line.
engine::Result<nlohmann::ordered_json> ReadTable(const std::filesystem::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) return engine::Error{source.string() + ": cannot be read"};
    std::vector<std::string> columns;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (columns.empty()) {
            columns = std::move(cells);
            continue;
        }
        if (cells.size() != columns.size())
            return engine::Error{source.string() + ":" + std::to_string(number) + ": " +
                                 std::to_string(cells.size()) + " cells, but the header names " +
                                 std::to_string(columns.size()) + " columns"};
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < columns.size(); ++i) row[columns[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    if (columns.empty()) return engine::Error{source.string() + ": has no header line"};
    return nlohmann::ordered_json{{"data", std::move(rows)}};
}

engine::Result<std::filesystem::path> Pack(const std::filesystem::path& source,
                                           const std::filesystem::path& settingsFile,
                                           const std::filesystem::path& package) {
    engine::Result<GameSettings> settings = GameSettings::Load(settingsFile);
    if (!settings) return engine::Error{settings.ErrorMessage()};
    CoreUtils::Utils::AESKey = settings.Value().ResourceKey;

    engine::Result<nlohmann::ordered_json> table = ReadTable(source);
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
    CLI::App app{"Seals a tab-separated data table into the package as the game's table loader reads it."};
    std::string source;
    std::string settings;
    std::string package;
    app.add_option("table", source, "Table source, <TableName>.tsv")->required();
    app.add_option("--settings", settings, "Build settings file with the resource key")->required();
    app.add_option("--package", package, "Package folder to write into")->required();
    CLI11_PARSE(app, argc, argv);

    engine::Result<std::filesystem::path> written = Pack(source, settings, package);
    if (!written) {
        std::cerr << "tablepack: " << written.ErrorMessage() << '\n';
        return 1;
    }
    std::cout << "tablepack: " << source << " -> " << written.Value().string() << '\n';
    return 0;
}
