#pragma once
// A list kept in the settings store as the JSON text {"values":[...]}. Every operation reads the whole
// list from the store and every change writes the whole list back, so nothing is cached.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonRecords.h"
#include "game/data/Serialization.h"
#include "game/data/StoredData.h"
#include "game/data/StoredDataFormatError.h"

template <class T>
class ListData : public StoredData {
public:
    using List = std::vector<T>;

    explicit ListData(std::string key, List dic = {})
        : StoredData(std::move(key)), defaultValue(std::move(dic)) {}

    // A key that holds nothing (or the empty text) is given the default list first, so it holds it from
    // then on. A stored text that is not such a list reads as the default list.
    List Value() const {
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
    bool SetValue(const List& list) { return Write(list); }

    std::size_t Count() const { return Value().size(); }
    bool Contains(const T& item) const {
        const List list = Value();
        return std::find(list.begin(), list.end(), item) != list.end();
    }
    bool Add(T item) {
        List list = Value();
        list.push_back(std::move(item));
        return Write(list);
    }
    // Removes the first item equal to this one; false when there was none or the store refused the write.
    bool Remove(const T& item) {
        List list = Value();
        auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) return false;
        list.erase(found);
        return Write(list);
    }
    // Both throw std::out_of_range for an index past the end; Set then writes nothing.
    T operator[](std::size_t index) const { return Value().at(index); }
    bool Set(std::size_t index, T item) {
        List list = Value();
        list.at(index) = std::move(item);
        return Write(list);
    }
    bool Clear() { return Write(List{}); }

    // The stored text as it is when it does not read as a list, so that the debug console shows what
    // needs mending.
    std::string ToString() const override {
        const std::string text = Store().GetString(Key());
        try {
            return engine::JsonRecords::ToJsonText(Serialization<T>(text.empty() ? Value() : Parse(text)));
        } catch (const StoredDataFormatError&) {
            return text;
        }
    }
    // Stores the text as it is once it reads as a list.
    bool ResetValue(std::string_view obj) override {
        Parse(obj);
        return Store().SetString(Key(), obj);
    }

private:
    List Parse(std::string_view text) const {
        engine::Result<Serialization<T>> record = engine::JsonRecords::ParseRecord<Serialization<T>>(text);
        if (!record) ThrowFormatError(text, "a list {\"values\":[...]} (" + record.ErrorMessage() + ")");
        return std::move(record).Value().ToList();
    }
    // Const because the first read of an empty key writes the default.
    bool Write(const List& list) const {
        return Store().SetString(Key(), engine::JsonRecords::ToJsonText(Serialization<T>(list)));
    }

    List defaultValue;
};
