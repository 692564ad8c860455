#pragma once
// Base of everything drawn on a canvas (images, texts): a colour tint and whether the pointer can
// hit it. Colour and alpha tweens and animation curves act on it.

#include <optional>

#include "engine/math/Affine2D.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

// What a graphic needs to put itself into the frame's draw list.
struct GraphicDrawContext {
    DrawList& list;
    // From the graphic's node space (canvas units, y up) to screen pixels (y down).
    Affine2D localToScreen;
    // The product of the canvas groups above it.
    float alpha = 1;
    std::optional<Rect> clip;
};

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    void Fields(FieldVisitor& visitor) override;

    // Adds this graphic's triangles; must not change its state beyond caches of what it draws.
    virtual void Draw(GraphicDrawContext& context) const { (void)context; }
    // Whether a point in the node's space hits it; the rectangle by default.
    virtual bool HitTest(Vector2 localPoint) const;

protected:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
