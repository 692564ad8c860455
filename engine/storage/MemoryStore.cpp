/*
 * Implements the store's four operations on an ordered map in memory, where writes and removals
 * report success even for an absent key.
 */
#include "engine/storage/MemoryStore.h"

namespace engine {

std::optional<KeyValueStore::Value> MemoryStore::Read(std::string_view key) const {
    // The map's std::less<> compares with a string_view directly, so no temporary std::string is
    // built.
    auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

bool MemoryStore::Write(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    return true;
}

bool MemoryStore::Remove(std::string_view key) {
    auto found = values.find(key);
    if (found != values.end()) values.erase(found);
    return true;
}

bool MemoryStore::RemoveAll() {
    values.clear();
    return true;
}

}  // namespace engine
