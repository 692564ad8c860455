/*
 * Reads typed fields out of a JSON body and reports a missing or unsuitable one as an error naming
 * its key. Int32 builds on Int64 and OptionalText on Text, so each pair shares its checks and
 * messages.
 */
#include "server/RequestFields.h"

#include <limits>
#include <utility>

namespace {

engine::Error Missing(const char* key) {
    return engine::Error{std::string("the field ") + key + " is missing"};
}
engine::Error Wrong(const char* key, const char* kind) {
    return engine::Error{std::string("the field ") + key + " must be " + kind};
}

}  // namespace

engine::Result<std::int64_t> RequestFields::Int64(const char* key) const {
    auto found = body.find(key);
    if (found == body.end()) return Missing(key);
    // The unsigned case comes first because is_number_integer also holds for unsigned values. One
    // above 9223372036854775807 would otherwise turn negative when read as signed.
    if (found->is_number_unsigned()) {
        const auto value = found->get_ref<const nlohmann::json::number_unsigned_t&>();
        if (!std::in_range<std::int64_t>(value)) return Wrong(key, "a 64-bit integer");
        return static_cast<std::int64_t>(value);
    }
    // A number written with a fraction, even 3.0, is stored as floating point and falls through to
    // the error.
    if (found->is_number_integer()) return found->get_ref<const nlohmann::json::number_integer_t&>();
    return Wrong(key, "an integer");
}

engine::Result<std::int32_t> RequestFields::Int32(const char* key) const {
    engine::Result<std::int64_t> value = Int64(key);
    if (!value) return engine::Error{value.ErrorMessage()};
    // 2147483648 is refused here rather than wrapping to a negative figure.
    if (!std::in_range<std::int32_t>(value.Value())) return Wrong(key, "a 32-bit integer");
    return static_cast<std::int32_t>(value.Value());
}

engine::Result<std::string> RequestFields::Text(const char* key, std::size_t maxLength) const {
    auto found = body.find(key);
    if (found == body.end()) return Missing(key);
    if (!found->is_string()) return Wrong(key, "a text");
    const auto& text = found->get_ref<const std::string&>();
    // The limit counts bytes, so a non-ASCII character uses several; a text of exactly `maxLength`
    // passes.
    if (text.size() > maxLength)
        return engine::Error{std::string("the field ") + key + " is longer than " +
                             std::to_string(maxLength) + " bytes"};
    return text;
}

engine::Result<std::optional<std::string>> RequestFields::OptionalText(const char* key,
                                                                       std::size_t maxLength) const {
    // Only an absent key gives the empty optional; a key present with null goes on to Text and is
    // refused.
    if (!body.contains(key)) return std::optional<std::string>();
    engine::Result<std::string> text = Text(key, maxLength);
    if (!text) return engine::Error{text.ErrorMessage()};
    return std::optional<std::string>(std::move(text.Value()));
}
