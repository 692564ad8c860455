#pragma once
// Base of everything drawn on a canvas (images, texts): a colour tint and whether the pointer can
// hit it. Colour and alpha tweens and animation curves act on it.

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }

    void Fields(FieldVisitor& visitor) override;

protected:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
