#pragma once
// Where the Android layer draws a native ad: a UI rectangle in screen pixels, its pivot as an offset from
// the screen's centre (y up), and its size. The field names are the JSON keys the layer reads.

#include <cstdint>
#include <string>

#include "engine/json/Json.h"
#include "engine/math/Vector2.h"
#include "game/board/Vector2Int.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

struct NativeAdDisplayConfig {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t adViewType = 1;

    // `resolution` and `pixelRate` are the window manager's canvas size and pixels per canvas unit.
    static NativeAdDisplayConfig FromRect(const engine::Node& rect, const engine::Camera& uiCamera,
                                          Vector2Int resolution, engine::Vector2 pixelRate);

    std::string ToString() const;
    // In the order of the fields, as the layer's own serialiser writes them.
    std::string ToJson() const;

    bool operator==(const NativeAdDisplayConfig&) const = default;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(NativeAdDisplayConfig, x, y, width, height, adViewType)
};
