/*
 * Reads and writes a date and time as text. Value logs a bad text and falls back to the default,
 * while ResetValue lets the error reach its caller before SetValue runs.
 */
#include "game/data/DateTimeData.h"

#include <utility>

#include "engine/core/Result.h"
#include "game/data/StoredDataFormatError.h"

DateTimeData::DateTimeData(std::string key, DateTime defaultValue)
    : StoredData(std::move(key)), defaultValue(defaultValue) {}

DateTime DateTimeData::Value() const {
    const std::string stored = Store().GetString(Key(), defaultValue.ToString());
    try {
        return Parse(stored);
    } catch (const StoredDataFormatError& error) {
        ReportUnreadable(error, stored);
        return defaultValue;
    }
}

bool DateTimeData::SetValue(DateTime value) {
    return Store().SetString(Key(), value.ToString());
}

std::string DateTimeData::ToString() const {
    const std::string stored = Store().GetString(Key(), defaultValue.ToString());
    // Calls DateTime::Parse rather than this class's Parse, so a bad text comes back as a failed
    // result and neither throws nor gets logged.
    engine::Result<DateTime> time = DateTime::Parse(stored);
    return time ? time.Value().ToString() : stored;
}

bool DateTimeData::ResetValue(std::string_view obj) {
    return SetValue(Parse(obj));
}

DateTime DateTimeData::Parse(std::string_view text) const {
    engine::Result<DateTime> time = DateTime::Parse(text);
    if (!time) ThrowFormatError(text, "a date and time");
    return time.Value();
}
