/*
 * Turns a UI rectangle into the pixel position and size an ad is drawn at, and writes them as text
 * or JSON.
 */
#include "game/platform/NativeAdDisplayConfig.h"

#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"

NativeAdDisplayConfig NativeAdDisplayConfig::FromRect(const engine::Node& rect,
                                                      const engine::Camera& uiCamera, Vector2Int resolution,
                                                      engine::Vector2 pixelRate) {
    // The camera's screen has y down from the top; the layer's has y up from the bottom.
    const engine::Vector3 screen = uiCamera.WorldToScreenPoint(rect.Position());
    const float screenHeight = pixelRate.y * static_cast<float>(resolution.y);
    const engine::Rect size = rect.GetRect();
    NativeAdDisplayConfig config;
    // With a 1080 by 1920 canvas at rate 0.5, screen point (270, 240) gives x = 270 - 270 = 0 and
    // y = (960 - 240) - 480 = 240, above the centre. The casts cut fractions towards zero.
    config.x = static_cast<std::int32_t>(screen.x - pixelRate.x * static_cast<float>(resolution.x / 2));
    config.y = static_cast<std::int32_t>((screenHeight - screen.y) -
                                         pixelRate.y * static_cast<float>(resolution.y / 2));
    config.width = static_cast<std::int32_t>(size.width * pixelRate.x);
    config.height = static_cast<std::int32_t>(size.height * pixelRate.y);
    return config;
}

std::string NativeAdDisplayConfig::ToString() const {
    return "x is: " + std::to_string(x) + ",y is: " + std::to_string(y) +
           ",width is: " + std::to_string(width) + ",height is: " + std::to_string(height);
}

std::string NativeAdDisplayConfig::ToJson() const {
    // The ordered type keeps the keys as listed; the plain json type would sort them by name.
    const nlohmann::ordered_json json{
        {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"adViewType", adViewType}};
    return json.dump();
}
