#pragma once
// The build settings, read once at start from the settings file that the build copies into the package
// and that the game server reads too; no address or key is written in code.
//
// The file is one JSON object with every one of these keys:
//
//     {"GameServerUrl": "",            game-server base address, "http(s)://host[:port]" without a
//                                      trailing "/"; empty: the game runs the server in its own process
//      "TimeServerUrl": "",            time-server base address, the same form; empty: the same local server
//      "BodyKey": "<64 hex digits>",   AES-256 key of the sealed request bodies, lower-case hexadecimal
//      "ResourceKey": "<16 chars>",    AES-128 key of the level files and data tables, ASCII letters and
//      digits "BundlePrefixLength": 128}      how many leading bytes of each resource bundle file are stored
//                                      inverted (0 or more)

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

struct GameSettings {
    std::string GameServerUrl;
    std::string TimeServerUrl;
    std::string BodyKey;
    std::string ResourceKey;
    int BundlePrefixLength = 0;

    bool operator==(const GameSettings&) const = default;

    // Every error names the file and, where one is at fault, the field.
    static engine::Result<GameSettings> Load(const std::filesystem::path& path);
};
