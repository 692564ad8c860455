#pragma once
// The fields of an opened request body, each read as the kind it must be; a missing field or one of the
// wrong kind is an error that names the field (never its value, which may be a secret).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/json/Json.h"

class RequestFields {
public:
    // `body` must be a JSON object.
    explicit RequestFields(const nlohmann::json& body_) : body(body_) {}

    // Integers only: a fraction, true or false, or a number that does not fit is refused.
    engine::Result<std::int32_t> Int32(const char* key) const;
    engine::Result<std::int64_t> Int64(const char* key) const;
    // A text of at most `maxLength` bytes.
    engine::Result<std::string> Text(const char* key, std::size_t maxLength) const;
    // Nothing when the key is absent.
    engine::Result<std::optional<std::string>> OptionalText(const char* key, std::size_t maxLength) const;

private:
    const nlohmann::json& body;
};
