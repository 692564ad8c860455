#pragma once
// Checked reads of controller and clip JSON: a wrong shape throws a failure naming the JSON path, which
// the parsers turn into an error value at their boundary.

#include <initializer_list>
#include "engine/json/Json.h"
#include <string>
#include <string_view>

namespace engine {

class AnimationJson {
public:
    struct Failure {
        std::string message;
    };

    [[noreturn]] static void Fail(const std::string& at, const std::string& what);
    static const nlohmann::json& Object(const nlohmann::json& j, const std::string& at);
    static const nlohmann::json& Array(const nlohmann::json& j, const std::string& at);
    static float Number(const nlohmann::json& j, const std::string& at);
    static const std::string& Text(const nlohmann::json& j, const std::string& at);
    static bool Flag(const nlohmann::json& j, const std::string& at);
    // A number as people write it ("0.5", not "0.500000").
    static std::string Show(float value);
    // A misspelt key would otherwise be ignored without a word.
    static void OnlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                         const std::string& at);
};

}  // namespace engine
