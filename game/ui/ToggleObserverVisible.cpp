/*
 * Switches the target node active or inactive from the toggle's value, at binding and at each
 * change.
 */
#include "game/ui/ToggleObserverVisible.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(ToggleObserverVisible);

void ToggleObserverVisible::Fields(engine::FieldVisitor& visitor) {
    ToggleObserverBase::Fields(visitor);
    visitor.Field("target", target);
    visitor.Field("visible", visible);
}

void ToggleObserverVisible::OnValueChanged(bool isOn) {
    if (!target) {
        Dbg::LogError("ToggleObserverVisible on " + GetNode()->Path() + " has no target");
        return;
    }
    // With `visible` false, a toggle that is on gives false and hides the target; off gives true
    // and shows it.
    target->SetActive(isOn == visible);
}
