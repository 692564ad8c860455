/*
 * Converts vectors and colours to and from nlohmann JSON. The library finds these overloads by
 * argument-dependent lookup, so they must stay in the namespace of the types. Reading checks the
 * shape first and throws on a mismatch, leaving the target unchanged. Colours are always written
 * as arrays, even when they were read from text.
 */
#pragma once
// JSON forms of the math types as templates write them: vectors as arrays of numbers, colours as
// [r, g, b, a] in 0..1 or as "#RRGGBB" / "#RRGGBBAA" text.

#include <cstdlib>
#include "engine/json/Json.h"
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

inline void to_json(nlohmann::json& j, const Vector2& v) {
    j = nlohmann::json::array({v.x, v.y});
}
inline void from_json(const nlohmann::json& j, Vector2& v) {
    if (!j.is_array() || j.size() != 2) throw std::invalid_argument("expected [x, y]");
    v = {j.at(0).get<float>(), j.at(1).get<float>()};
}

inline void to_json(nlohmann::json& j, const Vector3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}
inline void from_json(const nlohmann::json& j, Vector3& v) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3)
        throw std::invalid_argument("expected [x, y] or [x, y, z]");
    // A two-element array is accepted as a flat position with z = 0.
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.size() == 3 ? j.at(2).get<float>() : 0.0f};
}

inline void to_json(nlohmann::json& j, const Color& c) {
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}
inline void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        // Every digit is checked here because strtoul would quietly stop at a bad character or
        // accept a sign.
        bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                   text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throw std::invalid_argument("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto byte = [&](std::size_t at) {
            return static_cast<std::uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
        };
        // Each offset skips the '#' and the pairs before it: "#FF8000" gives bytes 255, 128, 0 and
        // alpha 255.
        c = Color::FromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
        return;
    }
    if (!j.is_array() || j.size() < 3 || j.size() > 4) throw std::invalid_argument("expected [r, g, b, a]");
    // Three numbers mean an opaque colour; the values are not clamped.
    c = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
         j.size() == 4 ? j.at(3).get<float>() : 1.0f};
}

}  // namespace engine
