#pragma once
// A key-value store that lives only as long as the object: the settings backend of tests and scenarios.

#include <functional>
#include <map>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace engine {

class MemoryStore : public KeyValueStore {
private:
    std::optional<Value> Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;
    bool Remove(std::string_view key) override;
    bool RemoveAll() override;

    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine
