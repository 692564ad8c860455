#pragma once
// Clips what its node and the nodes below it draw to the node's rectangle, as scroll areas need; the
// pointer cannot hit what the clip hides either.

#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectMask : public Component {
public:
    // The screen-pixel box around the node's rectangle, x and y its top-left corner.
    Rect ScreenRect(const Affine2D& localToScreen) const;
};

}  // namespace engine
