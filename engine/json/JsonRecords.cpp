#include "engine/json/JsonRecords.h"

namespace engine {
namespace {

// Copying and writing a tree recurse once per level, so a text nested deeply enough would exhaust the
// stack later; no record of the game comes near this depth.
constexpr int MaxDepth = 512;

struct TooDeep {};

}  // namespace

std::string JsonRecords::ToJsonText(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonRecords::ToJsonText(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<nlohmann::json> JsonRecords::Parse(std::string_view text) {
    const auto limitDepth = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::exception& e) {
        return Error{std::string("malformed JSON: ") + e.what()};
    } catch (const TooDeep&) {
        return Error{"JSON nested deeper than " + std::to_string(MaxDepth) + " levels"};
    }
}

}  // namespace engine
