/*
 * Reads the settings file whole and hands its text to the parser, which takes out the key and has
 * its digits turned into bytes. Each step returns at its first failure, and a parsing error gets
 * the file's name in front.
 */
#include "server/ServerSettings.h"

#include <fstream>
#include <sstream>

#include "engine/json/JsonRecords.h"
#include "protocol/SealedBody.h"

engine::Result<engine::Bytes> ServerSettings::ParseBodyKey(std::string_view settingsText) {
    engine::Result<nlohmann::json> json = engine::JsonRecords::Parse(settingsText);
    if (!json) return engine::Error{json.ErrorMessage()};
    if (!json.Value().is_object()) return engine::Error{"the settings are not a JSON object"};
    auto key = json.Value().find("BodyKey");
    // A missing key and one that is not text give the same error. This check must precede get_ref,
    // which throws on another type.
    if (key == json.Value().end() || !key->is_string())
        return engine::Error{"the settings hold no text BodyKey"};
    engine::Result<engine::Bytes> bytes = SealedBody::KeyFromHex(key->get_ref<const std::string&>());
    if (!bytes) return engine::Error{"BodyKey: " + bytes.ErrorMessage()};
    return bytes;
}

engine::Result<engine::Bytes> ServerSettings::LoadBodyKey(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return engine::Error{"cannot read the settings file " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    engine::Result<engine::Bytes> key = ParseBodyKey(text.str());
    if (!key) return engine::Error{file.string() + ": " + key.ErrorMessage()};
    return key;
}
