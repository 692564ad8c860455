#pragma once
// One change to the settings (a value set, a key deleted, everything deleted), as it travels from the
// store to the file, now or on a retry.

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using SettingsValue = std::variant<std::int32_t, float, std::string>;

struct SettingsChange {
    enum class Kind { Set, Delete, DeleteAll };
    Kind kind = Kind::Set;
    std::string key;
    SettingsValue value;
};

}  // namespace engine
