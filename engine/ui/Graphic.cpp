#include "engine/ui/Graphic.h"

#include "engine/scene/FieldVisitor.h"

namespace engine {

void Graphic::Fields(FieldVisitor& visitor) {
    visitor.Field("color", color);
    visitor.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
