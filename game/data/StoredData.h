#pragma once
// The base of every value the game keeps in the settings store: its store key, and the text view through
// which the debug console shows a value and writes an edited one back.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

class StoredData {
public:
    virtual ~StoredData() = default;

    const std::string& Key() const { return key; }

    virtual std::string ToString() const = 0;
    // Overwrites the stored value from text. Throws StoredDataFormatError, having written nothing, when the
    // text does not read as the value's type; returns false when the store refused the write.
    virtual bool ResetValue(std::string_view obj) = 0;

    // The one store that every value reads and writes; start-up sets it before anything reads a value, and
    // null unsets it. Without a store set, values live in memory only and an error is logged once.
    static void SetStore(engine::KeyValueStore* store);
    static engine::KeyValueStore& Store();

protected:
    explicit StoredData(std::string key);
    StoredData(const StoredData&) = default;
    StoredData& operator=(const StoredData&) = default;

    // Whole numbers as the game has always written them: decimal digits with an optional sign, spaces
    // around them allowed. Out of range or anything else throws StoredDataFormatError naming the key.
    std::int32_t ParseInt32(std::string_view text) const;
    std::int64_t ParseInt64(std::string_view text) const;
    [[noreturn]] void ThrowFormatError(std::string_view text, std::string_view expected) const;
    // A stored text that does not read as the value's type is logged once for each such text this value
    // meets, so that a value read every frame does not fill the log; the reader goes on with its default,
    // and the next write replaces the text.
    void ReportUnreadable(const std::exception& error, std::string_view text) const;

private:
    std::string key;
    mutable std::string reportedText;
    mutable bool reported = false;
};
