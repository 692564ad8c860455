#pragma once
// A dictionary kept in the settings store as the JSON text {"keys":[...],"values":[...]}, its pairs in the
// order they were added. Every operation reads the whole dictionary from the store and every change writes
// the whole dictionary back, so nothing is cached.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "game/data/DuplicateKeyError.h"
#include "game/data/Serialization.h"
#include "game/data/StoredData.h"
#include "game/data/StoredDataFormatError.h"

template <class TKey, class TValue>
class DictionaryData : public StoredData {
public:
    using Dictionary = typename Serialization<TKey, TValue>::Dictionary;

    explicit DictionaryData(std::string key, Dictionary dic = {})
        : StoredData(std::move(key)), defaultValue(std::move(dic)) {}

    // A key that holds nothing (or the empty text) is given the default dictionary first, so it holds it
    // from then on. A stored text that is not such a dictionary, or holds a key twice, reads as the
    // default dictionary; entries past the shorter of its two arrays are dropped.
    Dictionary Value() const {
        const std::string text = Store().GetString(Key());
        if (text.empty()) {
            Write(defaultValue);
            return defaultValue;
        }
        try {
            return Parse(text);
        } catch (const StoredDataFormatError& error) {
            ReportUnreadable(error, text);
            return defaultValue;
        }
    }
    // Throws DuplicateKeyError, writing nothing, when the dictionary holds a key twice.
    bool SetValue(const Dictionary& dictionary) {
        for (auto pair = dictionary.begin(); pair != dictionary.end(); ++pair)
            if (Find(dictionary.begin(), pair, pair->first) != pair) ThrowDuplicate();
        return Write(dictionary);
    }

    std::size_t Count() const { return Value().size(); }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (auto& pair : Value()) keys.push_back(std::move(pair.first));
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        for (auto& pair : Value()) values.push_back(std::move(pair.second));
        return values;
    }
    bool ContainsKey(const TKey& key) const {
        const Dictionary dictionary = Value();
        return Find(dictionary.begin(), dictionary.end(), key) != dictionary.end();
    }
    bool ContainsValue(const TValue& value) const {
        const Dictionary dictionary = Value();
        return std::any_of(dictionary.begin(), dictionary.end(),
                           [&](const auto& pair) { return pair.second == value; });
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        Dictionary dictionary = Value();
        auto found = Find(dictionary.begin(), dictionary.end(), key);
        if (found == dictionary.end()) return false;
        value = std::move(found->second);
        return true;
    }
    // Throws DuplicateKeyError, writing nothing, when the key is already there.
    bool Add(TKey key, TValue value) {
        Dictionary dictionary = Value();
        if (Find(dictionary.begin(), dictionary.end(), key) != dictionary.end()) ThrowDuplicate();
        dictionary.emplace_back(std::move(key), std::move(value));
        return Write(dictionary);
    }
    // False when the key was not there or the store refused the write.
    bool Remove(const TKey& key) {
        Dictionary dictionary = Value();
        auto found = Find(dictionary.begin(), dictionary.end(), key);
        if (found == dictionary.end()) return false;
        dictionary.erase(found);
        return Write(dictionary);
    }
    // Throws std::out_of_range for a key that is not there.
    TValue operator[](const TKey& key) const {
        Dictionary dictionary = Value();
        auto found = Find(dictionary.begin(), dictionary.end(), key);
        if (found == dictionary.end())
            throw std::out_of_range("the stored dictionary '" + Key() + "' lacks the key");
        return std::move(found->second);
    }
    // Replacing a key moves it to the end, as removing and adding it would.
    bool Set(TKey key, TValue value) {
        Dictionary dictionary = Value();
        auto found = Find(dictionary.begin(), dictionary.end(), key);
        if (found != dictionary.end()) dictionary.erase(found);
        dictionary.emplace_back(std::move(key), std::move(value));
        return Write(dictionary);
    }
    bool Clear() { return Write(Dictionary{}); }

    // The stored text as it is when it does not read as a dictionary, so that the debug console shows
    // what needs mending.
    std::string ToString() const override {
        const std::string text = Store().GetString(Key());
        try {
            return engine::JsonRecords::ToJsonText(
                Serialization<TKey, TValue>(text.empty() ? Value() : Parse(text)));
        } catch (const StoredDataFormatError&) {
            return text;
        }
    }
    // Stores the text as it is once it reads as a dictionary.
    bool ResetValue(std::string_view obj) override {
        Parse(obj);
        return Store().SetString(Key(), obj);
    }

private:
    template <class It>
    static It Find(It begin, It end, const TKey& key) {
        return std::find_if(begin, end, [&](const auto& pair) { return pair.first == key; });
    }

    [[noreturn]] void ThrowDuplicate() const {
        throw DuplicateKeyError("the stored dictionary '" + Key() + "' already holds the key");
    }

    Dictionary Parse(std::string_view text) const {
        try {
            engine::Result<Serialization<TKey, TValue>> record =
                engine::JsonRecords::ParseRecord<Serialization<TKey, TValue>>(text);
            if (record) return std::move(record).Value().ToDictionary();
            ThrowFormatError(
                text, "a dictionary {\"keys\":[...],\"values\":[...]} (" + record.ErrorMessage() + ")");
        } catch (const DuplicateKeyError&) {
            ThrowFormatError(text, "a dictionary with each key once");
        }
    }

    // Const because the first read of an empty key writes the default.
    bool Write(const Dictionary& dictionary) const {
        return Store().SetString(Key(),
                                 engine::JsonRecords::ToJsonText(Serialization<TKey, TValue>(dictionary)));
    }

    Dictionary defaultValue;
};
