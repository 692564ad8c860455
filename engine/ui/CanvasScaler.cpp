/*
 * Computes a canvas scale by blending the logarithms of the screen's width and height ratios to a
 * reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFactor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A width ratio of 2 and a height ratio of 0.5 have logs 1 and -1; a match of 0.5 blends them
    // to 0, a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void CanvasScaler::Fields(FieldVisitor& visitor) {
    visitor.Field("referenceResolution", referenceResolution);
    visitor.Field("matchWidthOrHeight", matchWidthOrHeight);
}

}  // namespace engine
