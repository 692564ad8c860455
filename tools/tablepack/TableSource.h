#pragma once
// Reads a data table written as tab-separated UTF-8 text into the JSON the game's table loader expects,
// {"data":[{column: cell, ...}, ...]}, with each cell written as its column's declared type.
//
// The first line names the columns. A name may carry its type after a colon: "id:int", "delayTime:float",
// "loop:bool"; a name without one, or with ":text", is a text column. The key in the JSON is the name
// without the type. Cells of an int column are whole decimal numbers with an optional sign, of a float
// column decimal numbers ("0.5", "-2", "1e-3"), of a bool column "true" or "false"; every other cell,
// an empty one included, is an error naming its line and column. Blank lines are skipped. A big table may
// be a folder of parts, each with the same header line, read in the order of their file names.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/json/Json.h"

#include "engine/core/Result.h"

class TableSource {
public:
    TableSource() = delete;

    // `name` heads every error, normally the source file's path.
    static engine::Result<nlohmann::ordered_json> Read(std::istream& in, const std::string& name) {
        std::vector<Column> columns;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::vector<std::string> cells = SplitTabs(line);
            const std::string at = name + ":" + std::to_string(number) + ": ";
            if (columns.empty()) {
                engine::Result<std::vector<Column>> header = ReadHeader(cells);
                if (!header) return engine::Error{at + header.ErrorMessage()};
                columns = std::move(header).Value();
                continue;
            }
            if (cells.size() != columns.size())
                return engine::Error{at + std::to_string(cells.size()) + " cells, but the header names " +
                                     std::to_string(columns.size()) + " columns"};
            nlohmann::ordered_json row = nlohmann::ordered_json::object();
            for (std::size_t i = 0; i < columns.size(); ++i) {
                engine::Result<nlohmann::ordered_json> cell = ReadCell(columns[i].type, cells[i]);
                if (!cell)
                    return engine::Error{at + "column " + columns[i].name + ": " + cell.ErrorMessage()};
                row[columns[i].name] = std::move(cell).Value();
            }
            rows.push_back(std::move(row));
        }
        if (columns.empty()) return engine::Error{name + ": has no header line"};
        return nlohmann::ordered_json{{"data", std::move(rows)}};
    }

    // A .tsv file, or a folder of .tsv parts read as one table.
    static engine::Result<nlohmann::ordered_json> Load(const std::filesystem::path& source) {
        std::string header;
        if (!std::filesystem::is_directory(source)) return LoadPart(source, header);
        std::vector<std::filesystem::path> parts;
        for (const auto& entry : std::filesystem::directory_iterator(source))
            if (entry.path().extension() == ".tsv") parts.push_back(entry.path());
        std::sort(parts.begin(), parts.end());
        if (parts.empty()) return engine::Error{source.string() + ": has no .tsv part"};
        nlohmann::ordered_json table;
        std::string firstHeader;
        for (const std::filesystem::path& part : parts) {
            engine::Result<nlohmann::ordered_json> read = LoadPart(part, header);
            if (!read) return engine::Error{read.ErrorMessage()};
            if (table.is_null()) {
                table = std::move(read).Value();
                firstHeader = header;
                continue;
            }
            if (header != firstHeader)
                return engine::Error{part.string() + ": its header line differs from that of " +
                                     parts.front().string()};
            for (auto& row : read.Value()["data"]) table["data"].push_back(std::move(row));
        }
        return table;
    }

private:
    static engine::Result<nlohmann::ordered_json> LoadPart(const std::filesystem::path& source,
                                                           std::string& header) {
        std::ifstream in(source, std::ios::binary);
        if (!in) return engine::Error{source.string() + ": cannot be read"};
        std::getline(in, header);
        in.seekg(0);
        return Read(in, source.string());
    }

    enum class Type { Text, Int, Float, Bool };

    struct Column {
        std::string name;
        Type type;
    };

    static std::vector<std::string> SplitTabs(std::string_view line) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
            cells.emplace_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        cells.emplace_back(line.substr(start));
        return cells;
    }

    static engine::Result<std::vector<Column>> ReadHeader(const std::vector<std::string>& cells) {
        std::vector<Column> columns;
        for (const std::string& cell : cells) {
            const std::size_t colon = cell.find(':');
            const std::string name = cell.substr(0, colon);
            const std::string type = colon == std::string::npos ? "text" : cell.substr(colon + 1);
            if (name.empty()) return engine::Error{"a column has no name"};
            if (type == "text")
                columns.push_back({name, Type::Text});
            else if (type == "int")
                columns.push_back({name, Type::Int});
            else if (type == "float")
                columns.push_back({name, Type::Float});
            else if (type == "bool")
                columns.push_back({name, Type::Bool});
            else
                return engine::Error{"column " + name + " has the unknown type \"" + type +
                                     "\" (text, int, float or bool)"};
        }
        return columns;
    }

    // from_chars takes no plus sign, which a hand-written table may well have; "+-1" stays wrong.
    static const char* SkipPlus(const char* first, const char* last) {
        if (last - first >= 2 && first[0] == '+' && first[1] != '-') return first + 1;
        return first;
    }

    static engine::Result<nlohmann::ordered_json> ReadCell(Type type, const std::string& cell) {
        const char* first = cell.data();
        const char* last = cell.data() + cell.size();
        switch (type) {
            case Type::Text:
                return nlohmann::ordered_json(cell);
            case Type::Int: {
                std::int64_t value = 0;
                first = SkipPlus(first, last);
                auto [end, error] = std::from_chars(first, last, value);
                if (error != std::errc() || end != last || cell.empty())
                    return engine::Error{"\"" + cell + "\" is not a whole number"};
                return nlohmann::ordered_json(value);
            }
            case Type::Float: {
                double value = 0;
                first = SkipPlus(first, last);
                auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
                if (error != std::errc() || end != last || cell.empty())
                    return engine::Error{"\"" + cell + "\" is not a number"};
                return nlohmann::ordered_json(value);
            }
            case Type::Bool:
                if (cell == "true") return nlohmann::ordered_json(true);
                if (cell == "false") return nlohmann::ordered_json(false);
                return engine::Error{"\"" + cell + "\" is neither true nor false"};
        }
        return engine::Error{"unknown column type"};
    }
};
