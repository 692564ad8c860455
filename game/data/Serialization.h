#pragma once
// The JSON records that stored lists and dictionaries are written as: {"values":[...]} for a list, and
// {"keys":[...],"values":[...]} for a dictionary, its pairs side by side in the dictionary's order.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

#include "game/data/DuplicateKeyError.h"

template <class... T>
class Serialization;

template <class T>
class Serialization<T> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> values) : values(std::move(values)) {}

    const std::vector<T>& ToList() const& { return values; }
    std::vector<T> ToList() && { return std::move(values); }

    // A text without "values" reads as an empty list.
    friend void to_json(nlohmann::json& json, const Serialization& record) {
        json = nlohmann::json{{"values", record.values}};
    }
    friend void from_json(const nlohmann::json& json, Serialization& record) {
        record.values = json.value("values", std::vector<T>{});
    }

private:
    std::vector<T> values;
};

// The dictionary keeps its pairs in the order they were added, as the stored text does.
template <class TKey, class TValue>
class Serialization<TKey, TValue> {
public:
    using Dictionary = std::vector<std::pair<TKey, TValue>>;

    Serialization() = default;
    explicit Serialization(Dictionary target) : target(std::move(target)) {}

    const Dictionary& ToDictionary() const& { return target; }
    Dictionary ToDictionary() && { return std::move(target); }

    friend void to_json(nlohmann::json& json, const Serialization& record) {
        std::vector<TKey> keys;
        std::vector<TValue> values;
        keys.reserve(record.target.size());
        values.reserve(record.target.size());
        for (const auto& [key, value] : record.target) {
            keys.push_back(key);
            values.push_back(value);
        }
        json = nlohmann::json{{"keys", std::move(keys)}, {"values", std::move(values)}};
    }

    // Pairs up keys and values as far as the shorter array goes. Throws DuplicateKeyError when a key
    // comes twice.
    friend void from_json(const nlohmann::json& json, Serialization& record) {
        const auto keys = json.value("keys", std::vector<TKey>{});
        const auto values = json.value("values", std::vector<TValue>{});
        const std::size_t count = std::min(keys.size(), values.size());
        Dictionary target;
        target.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto same = [&](const auto& pair) { return pair.first == keys[i]; };
            if (std::any_of(target.begin(), target.end(), same))
                throw DuplicateKeyError("the stored dictionary holds a key twice");
            target.emplace_back(keys[i], values[i]);
        }
        record.target = std::move(target);
    }

private:
    Dictionary target;
};
