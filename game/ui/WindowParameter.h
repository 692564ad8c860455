#pragma once
// The one payload a window is shown with: a label and a value of any type, read back only as the type it
// holds; a read as another type is logged and refused.

#include <any>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Result.h"

class WindowParameter {
public:
    explicit WindowParameter(std::any content_)
        : name("defaultWindowParameter"), content(std::move(content_)) {}
    WindowParameter(std::string name_, std::any content_)
        : name(std::move(name_)), content(std::move(content_)) {}

    template <class T>
    engine::Result<T> GetContent() const {
        if (const T* value = std::any_cast<T>(&content)) return *value;
        return engine::Error{RefuseRead(typeid(T))};
    }

    // Zero, false or empty when the content is of another type (logged).
    std::uint8_t ByteValue() const { return ValueOr<std::uint8_t>(0); }
    bool BoolValue() const { return ValueOr<bool>(false); }
    std::int32_t IntValue() const { return ValueOr<std::int32_t>(0); }
    float FloatValue() const { return ValueOr<float>(0); }
    std::int64_t LongValue() const { return ValueOr<std::int64_t>(0); }
    std::string StringValue() const { return ValueOr<std::string>({}); }

    std::string name;
    std::any content;

private:
    template <class T>
    T ValueOr(T fallback) const {
        engine::Result<T> read = GetContent<T>();
        return read ? std::move(read).Value() : fallback;
    }
    // Logs the refusal and returns its text.
    std::string RefuseRead(const std::type_info& wanted) const;
};
