/*
 * Switches a target node on or off at each notice, by comparing two flags.
 */
#include "game/ui/InteractableObserverVisible.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(InteractableObserverVisible);

void InteractableObserverVisible::Fields(engine::FieldVisitor& visitor) {
    InteractableObserverBase::Fields(visitor);
    visitor.Field("gaTarget", gaTarget);
    visitor.Field("visible", visible);
}

void InteractableObserverVisible::OnInteractableChange(bool interactable) {
    if (!gaTarget) {
        Dbg::LogError("InteractableObserverVisible on " + GetNode()->Path() + " has no target");
        return;
    }
    // With `visible` false, an unusable control gives false == false and shows the target; a
    // usable one hides it.
    gaTarget->SetActive(interactable == visible);
}
