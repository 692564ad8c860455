#pragma once
// The one setting the server takes from the game's settings file: the body key, which the game and
// the server must share and which is never written in code or in a log.

#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/crypto/Bytes.h"

class ServerSettings {
public:
    // The settings file: one JSON object whose "BodyKey" holds 64 hexadecimal digits.
    static engine::Result<engine::Bytes> LoadBodyKey(const std::filesystem::path& file);
    static engine::Result<engine::Bytes> ParseBodyKey(std::string_view settingsText);
};
