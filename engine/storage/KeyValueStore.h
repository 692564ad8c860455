#pragma once
// The settings that survive restarts: a flat map from text keys to one integer, float or text value each.
// A read gives the caller's default when the key is absent or holds a value of another type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/SettingsChange.h"

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Writes return false when the value could not be stored; the store has logged why.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    // Deleting a key that is absent succeeds.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

protected:
    using Value = SettingsValue;

private:
    virtual std::optional<Value> Read(std::string_view key) const = 0;
    virtual bool Write(std::string_view key, const Value& value) = 0;
    virtual bool Remove(std::string_view key) = 0;
    virtual bool RemoveAll() = 0;
};

}  // namespace engine
