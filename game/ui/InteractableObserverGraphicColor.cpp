/*
 * Exposes the drawable and both colours to the engine's field visitor by name, and applies one of
 * the colours at each notice. The chosen colour replaces whatever the drawable had, so neither
 * depends on the one before.
 */
#include "game/ui/InteractableObserverGraphicColor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(InteractableObserverGraphicColor);

void InteractableObserverGraphicColor::Fields(engine::FieldVisitor& visitor) {
    InteractableObserverBase::Fields(visitor);
    visitor.Field("graphic", graphic);
    visitor.Field("enableColor", enableColor);
    visitor.Field("disableColor", disableColor);
}

void InteractableObserverGraphicColor::OnInteractableChange(bool interactable) {
    if (!graphic) {
        Dbg::LogError("InteractableObserverGraphicColor on " + GetNode()->Path() + " has no graphic");
        return;
    }
    graphic->SetColor(interactable ? enableColor : disableColor);
}
