/*
 * Gives typed access to settings on top of four virtual operations that a backend supplies;
 * setters wrap the argument in a Value, and getters unwrap it through ReadAs.
 */
#include "engine/storage/KeyValueStore.h"

namespace engine {
namespace {

template <class T, class Stored, class Default>
T ReadAs(const std::optional<Stored>& value, Default defaultValue) {
    // Types must match exactly, with no conversion: if the integer 3 is stored, GetFloat with
    // default 1.5 gives 1.5.
    if (value && std::holds_alternative<T>(*value)) return std::get<T>(*value);
    return T(defaultValue);
}

}  // namespace

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return ReadAs<std::int32_t>(Read(key), defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    return ReadAs<float>(Read(key), defaultValue);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ReadAs<std::string>(Read(key), defaultValue);
}

// True for a value of any type, so a getter of another type can still give its default.
bool KeyValueStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    return Write(key, Value(value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Write(key, Value(value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, Value(std::string(value)));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return Remove(key);
}

bool KeyValueStore::DeleteAll() {
    return RemoveAll();
}

}  // namespace engine
