/*
 * Passes a flag to and from the settings store as 1 or 0; the default is handed over in the same
 * form with each read.
 */
#include "game/data/BoolData.h"

#include <utility>

BoolData::BoolData(std::string key, bool defaultValue)
    : StoredData(std::move(key)), defaultValue(defaultValue) {}

bool BoolData::Value() const {
    return Store().GetInt(Key(), defaultValue ? 1 : 0) > 0;
}

bool BoolData::SetValue(bool value) {
    return Store().SetInt(Key(), value ? 1 : 0);
}

std::string BoolData::ToString() const {
    return Value() ? "True" : "False";
}

bool BoolData::ResetValue(std::string_view obj) {
    return SetValue(obj != "0");
}
