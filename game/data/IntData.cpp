/*
 * Keeps the number in an integer cell, so only ResetValue has text to parse, and a bad text throws
 * there before SetValue runs.
 */
#include "game/data/IntData.h"

#include <utility>

IntData::IntData(std::string key, std::int32_t defaultValue)
    : StoredData(std::move(key)), defaultValue(defaultValue) {}

std::int32_t IntData::Value() const {
    return Store().GetInt(Key(), defaultValue);
}

bool IntData::SetValue(std::int32_t value) {
    return Store().SetInt(Key(), value);
}

std::string IntData::ToString() const {
    return std::to_string(Value());
}

bool IntData::ResetValue(std::string_view obj) {
    return SetValue(ParseInt32(obj));
}
