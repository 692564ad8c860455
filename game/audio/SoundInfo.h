#pragma once
// One row of the sound table: a SoundType value, the resource path of its clip and how long after the
// request it starts.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"

namespace XlsxInfo {

struct SoundInfo {
    std::int32_t id = 0;
    std::string filePath;
    // Seconds; 0 or less starts the sound at once.
    float delayTime = 0;

    bool operator==(const SoundInfo&) const = default;

    SoundInfo Clone() const { return *this; }

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(SoundInfo, id, filePath, delayTime)
};

}  // namespace XlsxInfo
