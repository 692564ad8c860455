#pragma once
// Reads the game's JSON records (server replies, tables, saved state) and writes JSON text, with every
// failure reported as an error value.

#include <string>
#include <string_view>

#include "engine/json/Json.h"

#include "engine/core/Result.h"

namespace engine {

// A record maps by field name, and keys that the text leaves out keep the record's defaults, when it is
// declared with nlohmann's WITH_DEFAULT macros, either inside the struct:
//
//     struct Offer {
//         std::string Id;
//         int Mutiple = 1;
//         std::vector<int> Tiles;
//         NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Offer, Id, Mutiple, Tiles)
//     };
//
// or after it, in the struct's namespace: NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Offer, Id, ...).
// Nested records, vectors and maps of records map the same way. A key that is present with a value of
// the wrong kind (text where a number belongs, null, an array where a record belongs) is an error, and so
// is a number that does not fit its field (engine/json/Json.h); the error names the field's place. A number
// with a fraction read into an integer field drops the fraction, and true or false read as 1 or 0.
//
// Records are written with their keys in sorted order. A request body whose field order matters is built
// as an nlohmann::ordered_json, which keeps insertion order, and written with ToJsonText.
class JsonRecords {
public:
    template <class T>
    static Result<T> ParseRecord(std::string_view text) {
        Result<nlohmann::json> json = Parse(text);
        if (!json) return Error{json.ErrorMessage()};
        return FromJson<T>(json.Value());
    }

    template <class T>
    static Result<T> FromJson(const nlohmann::json& json) {
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception& e) {
            return Error{std::string("JSON does not fit the record: ") + e.what()};
        }
    }

    // Compact, with UTF-8 written as it is; bytes that are not valid UTF-8 become U+FFFD.
    template <class T>
    static std::string ToJsonText(const T& record) {
        return ToJsonText(nlohmann::json(record));
    }
    static std::string ToJsonText(const nlohmann::json& json);
    static std::string ToJsonText(const nlohmann::ordered_json& json);

    // Any JSON text, nested at most 512 levels deep, so that what is built from it recursively (records,
    // node trees) cannot run out of stack.
    static Result<nlohmann::json> Parse(std::string_view text);
};

}  // namespace engine
