/*
 * Checks the type of a JSON value before reading it. Each reader takes the value with its path and
 * either returns the content or leaves through Fail, so callers can use the result without testing
 * it.
 */
#include "engine/anim/AnimationJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace engine {

void AnimationJson::Fail(const std::string& at, const std::string& what) {
    throw Failure{(at.empty() ? "/" : at) + ": " + what};
}

const nlohmann::json& AnimationJson::Object(const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) Fail(at, "expected an object");
    return j;
}

const nlohmann::json& AnimationJson::Array(const nlohmann::json& j, const std::string& at) {
    if (!j.is_array()) Fail(at, "expected an array");
    return j;
}

// The range is checked on the double, because converting a double beyond float's range is
// undefined: 1e39 is refused here. Integers pass as numbers too.
float AnimationJson::Number(const nlohmann::json& j, const std::string& at) {
    if (!j.is_number()) Fail(at, "expected a number");
    const double value = j.get<double>();
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail(at, "expected a finite number that fits a float, not " + j.dump());
    return static_cast<float>(value);
}

// The reference points into j, so it is valid only while j lives unchanged.
const std::string& AnimationJson::Text(const nlohmann::json& j, const std::string& at) {
    if (!j.is_string()) Fail(at, "expected a string");
    return j.get_ref<const std::string&>();
}

bool AnimationJson::Flag(const nlohmann::json& j, const std::string& at) {
    if (!j.is_boolean()) Fail(at, "expected true or false");
    return j.get<bool>();
}

std::string AnimationJson::Show(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Pass a value already checked with Object, since items() on an array yields its indices as keys.
void AnimationJson::OnlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                             const std::string& at) {
    for (auto& [key, value] : object.items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(at + "/" + key, "unknown key");
}

}  // namespace engine
