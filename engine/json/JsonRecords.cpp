#include "engine/json/JsonRecords.h"

#include <algorithm>

namespace engine {
namespace {

// Copying and writing a tree recurse once per level, so a text nested deeply enough would exhaust the
// stack later; no record of the game comes near this depth.
constexpr int MaxDepth = 512;

// How deeply the text nests arrays and objects, in one pass over it. (A parse callback could count too,
// but nlohmann's callback parser rescans each parent array as it closes, which is quadratic.)
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::string JsonRecords::ToJsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonRecords::ToJsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<nlohmann::json> JsonRecords::Parse(std::string_view text) {
    if (NestingDepth(text) > MaxDepth)
        return Error{"JSON nested deeper than " + std::to_string(MaxDepth) + " levels"};
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Error{std::string("malformed JSON: ") + e.what()};
    }
}

}  // namespace engine
