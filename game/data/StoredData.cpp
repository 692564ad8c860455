/*
 * Gives the stored values their shared store, number parsing and error reporting. Derived classes
 * fetch text through Store, parse it here, and on failure either let the StoredDataFormatError
 * pass or hand it to ReportUnreadable and use their default. The store pointer is shared by the
 * whole program and is not owned, so the store must outlive its use.
 */
#include "game/data/StoredData.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "engine/storage/MemoryStore.h"
#include "game/data/StoredDataFormatError.h"
#include "game/debug/Dbg.h"

namespace {

engine::KeyValueStore* currentStore = nullptr;

template <class Int>
bool ParseWhole(std::string_view text, Int& value) {
    // The cast matters: std::isspace is undefined for a negative char.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty()) return false;
    // from_chars takes a minus sign but no plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    // Both checks are needed: a number out of range sets error, while "12a" parses as 12 but
    // leaves stop at the a.
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace

StoredData::StoredData(std::string key) : key(std::move(key)) {}

void StoredData::SetStore(engine::KeyValueStore* store) {
    currentStore = store;
}

engine::KeyValueStore& StoredData::Store() {
    if (currentStore) return *currentStore;
    // Values written here are not copied into a store that is set later.
    static engine::MemoryStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Dbg::LogError("No settings store is set: the player's values are kept in memory only");
    }
    return fallback;
}

std::int32_t StoredData::ParseInt32(std::string_view text) const {
    std::int32_t value = 0;
    if (!ParseWhole(text, value)) ThrowFormatError(text, "a 32-bit whole number");
    return value;
}

std::int64_t StoredData::ParseInt64(std::string_view text) const {
    std::int64_t value = 0;
    if (!ParseWhole(text, value)) ThrowFormatError(text, "a 64-bit whole number");
    return value;
}

void StoredData::ReportUnreadable(const std::exception& error, std::string_view text) const {
    // The flag tells "nothing reported yet" from a reported empty text, which would otherwise
    // match the initial reportedText and go unlogged.
    if (reported && reportedText == text) return;
    reported = true;
    reportedText = text;
    Dbg::LogError(std::string(error.what()) + "; the default is used until the value is written again");
}

void StoredData::ThrowFormatError(std::string_view text, std::string_view expected) const {
    throw StoredDataFormatError("The stored value '" + key + "': \"" + std::string(text) + "\" is not " +
                                std::string(expected));
}
