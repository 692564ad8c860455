/*
 * Turns the settings file into a GameSettings or into the first error met. Load reads and parses
 * the whole text, then has Reader check one field after another in a fixed order: addresses, keys,
 * prefix length. Each check hands back a value or an error, and Load returns at the first error,
 * so a half-filled settings object never reaches the caller.
 */
#include "game/app/GameSettings.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/json/Json.h"

#include "engine/json/JsonRecords.h"

namespace {

// Hexadecimal digits carry 4 bits each, so 64 of them make 256 bits; 16 ASCII characters of 8 bits
// make 128.
constexpr std::size_t BodyKeyLength = 64;
constexpr std::size_t ResourceKeyLength = 16;

// Plain range comparisons do not depend on the locale and also reject bytes outside ASCII, whether
// char is signed or not.
bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsAsciiLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBaseAddress(std::string_view address) {
    const bool http = address.starts_with("http://") || address.starts_with("https://");
    const std::size_t host = address.find("//") + 2;
    return http && address.size() > host && !address.ends_with('/');
}

// Holds the parsed JSON by reference, so that value must outlive the reader; in Load it is
// declared first and therefore destroyed last.
class Reader {
public:
    Reader(const std::filesystem::path& path, const nlohmann::json& json) : file(path.string()), json(json) {}

    engine::Error FileError(std::string_view what) const { return {file + ": " + std::string(what)}; }
    engine::Error FieldError(std::string_view field, std::string_view what) const {
        return FileError("field \"" + std::string(field) + "\" " + std::string(what));
    }

    engine::Result<std::string> Text(const char* field) const {
        const auto found = json.find(field);
        if (found == json.end()) return FieldError(field, "is missing");
        if (!found->is_string()) return FieldError(field, "must be a text");
        return found->get<std::string>();
    }

    // A key is a text of a fixed length in bytes, from a small alphabet.
    engine::Result<std::string> Key(const char* field, std::size_t length, bool (*allowed)(char),
                                    std::string_view alphabet) const {
        // Size counts bytes, not characters: 15 ASCII letters and one two-byte UTF-8 letter are
        // reported as 17 bytes. The error texts give the length or the rule but never the key
        // itself, so it does not end up in a log.
        engine::Result<std::string> key = Text(field);
        if (!key) return key;
        const std::string must = "must be " + std::to_string(length) + " " + std::string(alphabet);
        if (key.Value().size() != length)
            return FieldError(field, must + ", got " + std::to_string(key.Value().size()) + " bytes");
        if (!std::all_of(key.Value().begin(), key.Value().end(), allowed))
            return FieldError(field, must + ", got another character");
        return key;
    }

    engine::Result<int> Count(const char* field) const {
        const auto found = json.find(field);
        if (found == json.end()) return FieldError(field, "is missing");
        // The range is tested in 64 bits before the value is narrowed to int: 2147483648 is
        // refused instead of wrapping. A negative number takes the signed branch and fails there,
        // and 128.0 fails both branches because it is stored as a floating-point number.
        const bool fits = found->is_number_unsigned()
                              ? found->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                              : found->is_number_integer() && found->get<std::int64_t>() >= 0 &&
                                    found->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits)
            return FieldError(
                field, "must be a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()));
        return found->get<int>();
    }

private:
    std::string file;
    const nlohmann::json& json;
};

}  // namespace

engine::Result<GameSettings> GameSettings::Load(const std::filesystem::path& path) {
    const std::string file = path.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{file + ": cannot open the settings file"};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return engine::Error{file + ": cannot read the settings file"};

    engine::Result<nlohmann::json> json = engine::JsonRecords::ParseRecord<nlohmann::json>(text);
    if (!json) return engine::Error{file + ": " + json.ErrorMessage()};
    // The reader is built before the object check so that this error can name the file too.
    const Reader reader(path, json.Value());
    if (!json.Value().is_object()) return reader.FileError("the settings must be one JSON object");

    GameSettings settings;
    // Pairing each field name with the member it fills lets both addresses share one set of
    // checks. An empty text skips the address check and is stored as it is.
    for (auto [field, address] : {std::pair{"GameServerUrl", &settings.GameServerUrl},
                                  std::pair{"TimeServerUrl", &settings.TimeServerUrl}}) {
        engine::Result<std::string> value = reader.Text(field);
        // The error is wrapped anew because the field's result and Load's result are different
        // types.
        if (!value) return engine::Error{value.ErrorMessage()};
        if (!value.Value().empty() && !IsBaseAddress(value.Value()))
            return reader.FieldError(field,
                                     "must be empty or \"http://host\" or \"https://host\" without a "
                                     "trailing \"/\", got \"" +
                                         value.Value() + "\"");
        *address = std::move(value.Value());
    }

    engine::Result<std::string> bodyKey =
        reader.Key("BodyKey", BodyKeyLength, IsLowerHex, "lower-case hexadecimal digits");
    if (!bodyKey) return engine::Error{bodyKey.ErrorMessage()};
    settings.BodyKey = std::move(bodyKey.Value());

    engine::Result<std::string> resourceKey =
        reader.Key("ResourceKey", ResourceKeyLength, IsAsciiLetterOrDigit, "ASCII letters and digits");
    if (!resourceKey) return engine::Error{resourceKey.ErrorMessage()};
    settings.ResourceKey = std::move(resourceKey.Value());

    engine::Result<int> prefix = reader.Count("BundlePrefixLength");
    if (!prefix) return engine::Error{prefix.ErrorMessage()};
    settings.BundlePrefixLength = prefix.Value();
    return settings;
}
