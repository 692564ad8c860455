/*
 * Exposes the tint and the raycast flag to field visitors, and tests hits against the node's whole
 * rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {

void Graphic::Fields(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace engine

namespace engine {

bool Graphic::HitTest(Vector2 localPoint) const {
    return GetNode()->GetRect().Contains(localPoint);
}

}  // namespace engine
