/*
 * Registers the component and exposes its alpha and its two pointer flags to field visitors under
 * fixed names.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

void CanvasGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("alpha", alpha);
    visitor.Field("blocksRaycasts", blocksRaycasts);
    visitor.Field("interactable", interactable);
}

}  // namespace engine
