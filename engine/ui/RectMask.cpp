/*
 * Turns a node's rectangle into the upright screen box that encloses it under a given transform,
 * so for a rotated node the box is larger than the rectangle.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace engine {

ENGINE_COMPONENT(RectMask);

Rect RectMask::ScreenRect(const Affine2D& localToScreen) const {
    Rect r = GetNode()->GetRect();
    Vector2 corners[4] = {localToScreen.Apply(r.Min()), localToScreen.Apply({r.x, r.y + r.height}),
                          localToScreen.Apply(r.Max()), localToScreen.Apply({r.x + r.width, r.y})};
    // A rotation or flip can make a different corner the extreme one on each axis, so all four are
    // compared.
    Vector2 low = corners[0], high = corners[0];
    for (const Vector2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine
