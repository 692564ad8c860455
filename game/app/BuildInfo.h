#pragma once
// The build record, read at start-up from the packaged text resource "BuildInfo": version and store pages.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

struct BuildInfo {
    // Where start-up reads it from.
    static constexpr const char* ResourcePath = "BuildInfo";

    std::string GameVersion;
    // Becomes the player's install version on the first start.
    std::int32_t InternalGameVersion = 0;
    std::string IOSAppUrl;
    // The store page that the rating window opens.
    std::string AndroidAppUrl;

    bool operator==(const BuildInfo&) const = default;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BuildInfo, GameVersion, InternalGameVersion, IOSAppUrl,
                                                AndroidAppUrl)
};
