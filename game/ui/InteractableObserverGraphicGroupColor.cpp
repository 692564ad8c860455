/*
 * Gathers the drawables below its node at the first notice, and tints them at every one.
 */
#include "game/ui/InteractableObserverGraphicGroupColor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

ENGINE_COMPONENT(InteractableObserverGraphicGroupColor);

void InteractableObserverGraphicGroupColor::Fields(engine::FieldVisitor& visitor) {
    InteractableObserverBase::Fields(visitor);
    visitor.Field("enableColor", enableColor);
    visitor.Field("disableColor", disableColor);
}

void InteractableObserverGraphicGroupColor::OnInteractableChange(bool interactable) {
    if (!collected) {
        // Gathering runs once only; a second run would record tinted colours as the originals.
        collected = true;
        std::vector<engine::Graphic*> found;
        GetNode()->GetComponentsInChildren(found, true);
        for (engine::Graphic* g : found) {
            _graphics.emplace_back(g);
            colors.push_back(g->GetColor());
        }
    }
    engine::Color tint = interactable ? enableColor : disableColor;
    // Multiplies the recorded colour, not the current one, so repeated notices do not darken
    // further. Destroyed drawables are skipped while their indices stay paired.
    for (std::size_t i = 0; i < _graphics.size(); ++i)
        if (engine::Graphic* g = _graphics[i].Get()) g->SetColor(colors[i] * tint);
}
