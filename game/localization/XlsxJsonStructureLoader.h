#pragma once
// Reads the game's data tables (language, event codes, sounds): sealed JSON resources under "Jsons\\",
// each named by the sealed text of its own name, holding one record per row.

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

#include "engine/core/Result.h"
#include "engine/json/JsonRecords.h"
#include "game/resources/ClassName.h"

// A row record maps to and from JSON by its field names.
template <class T>
concept TableRecord = requires(const nlohmann::json& json, T& row) {
    from_json(json, row);
};

class XlsxJsonStructureLoader {
public:
    // A table file: {"data":[{...row...},{...row...}]}.
    template <class T>
    struct XlsxJsonStructure {
        std::vector<T> data;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(XlsxJsonStructure, data)
    };

    XlsxJsonStructureLoader() = delete;

    // "Jsons\\" and the sealed text of the name written twice, with every "/" of it made "a", so that the
    // resource's name reveals nothing and is a single file name. Fails only when the resource key is unset.
    static engine::Result<std::string> ResourcePath(std::string_view fileName);

    // The rows of the table `fileName`, in file order. Every error names the resource path: a table that
    // is missing (": was not found"), that does not open with the resource key, or whose JSON does not
    // fit T.
    template <TableRecord T>
    static engine::Result<std::vector<T>> Load(std::string_view fileName) {
        engine::Result<std::string> path = ResourcePath(fileName);
        if (!path) return engine::Error{path.ErrorMessage()};
        engine::Result<std::string> json = ReadTable(path.Value());
        if (!json) return engine::Error{json.ErrorMessage()};
        auto table = engine::JsonRecords::ParseRecord<XlsxJsonStructure<T>>(json.Value());
        if (!table) return engine::Error{path.Value() + ": " + table.ErrorMessage()};
        return std::move(table).Value().data;
    }

    // The table named after T without its namespace: "LanguageInfo" for XlsxInfo::LanguageInfo.
    template <TableRecord T>
    static engine::Result<std::vector<T>> Load() {
        return Load<T>(TableName(ClassName<T>()));
    }

    static std::string TableName(std::string_view qualifiedName);

private:
    // The opened JSON text of the resource at `path`.
    static engine::Result<std::string> ReadTable(const std::string& path);
};
