/*
 * Passes a 64-bit number through the store as decimal text, parsing it anew on each read. On text
 * that is no number, Value logs and returns the default, while ToString returns the text unlogged.
 */
#include "game/data/LongData.h"

#include <utility>

#include "game/data/StoredDataFormatError.h"

LongData::LongData(std::string key, std::int64_t defaultValue)
    : StoredData(std::move(key)), defaultValue(defaultValue) {}

std::int64_t LongData::Value() const {
    const std::string stored = Store().GetString(Key(), std::to_string(defaultValue));
    try {
        return ParseInt64(stored);
    } catch (const StoredDataFormatError& error) {
        ReportUnreadable(error, stored);
        return defaultValue;
    }
}

bool LongData::SetValue(std::int64_t value) {
    return Store().SetString(Key(), std::to_string(value));
}

std::string LongData::ToString() const {
    const std::string stored = Store().GetString(Key(), std::to_string(defaultValue));
    try {
        return std::to_string(ParseInt64(stored));
    } catch (const StoredDataFormatError&) {
        return stored;
    }
}

// The number is formatted again before it is stored, so " +42 " is kept as "42".
bool LongData::ResetValue(std::string_view obj) {
    return SetValue(ParseInt64(obj));
}
