/*
 * Folds the widget's own flag, the canvas groups above it and the pointer and selection events
 * into one SelectionState. The handlers record what happened in a flag and then call
 * EvaluateState, the one place that stores the state and calls the listeners. Update runs the same
 * evaluation, so a change with no event behind it still reaches them.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

ENGINE_COMPONENT(Selectable);

void Selectable::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("interactable", interactable);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    EvaluateState();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // The walk begins at the widget's own node and ends at the root; one enabled group that
    // refuses is enough, and disabled groups are passed over.
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (auto& c : n->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->Enabled() && !group->Interactable()) return false;
        }
    return true;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    EvaluateState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    EvaluateState();
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Down before the selection, so that observers see Pressed and not a Selected on the way.
    pointerDown = true;
    // A widget that is not interactable takes no selection but keeps pointerDown, so it shows
    // Pressed if it becomes interactable while still held.
    if (IsInteractable())
        if (EventSystem* eventSystem = EventSystem::Current()) eventSystem->SetSelectedGameObject(GetNode());
    EvaluateState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown = false;
    EvaluateState();
}

void Selectable::OnSelect() {
    hasSelection = true;
    EvaluateState();
}

void Selectable::OnDeselect() {
    hasSelection = false;
    EvaluateState();
}

void Selectable::OnEnable() {
    EvaluateState();
}

void Selectable::OnDisable() {
    // Without this reset, enabling the widget again would bring back a stale Pressed, Selected or
    // Highlighted.
    pointerInside = false;
    pointerDown = false;
    hasSelection = false;
    EvaluateState();
}

void Selectable::Update() {
    EvaluateState();
}

void Selectable::EvaluateState() {
    // The order is the priority: a selected widget under the pointer shows Selected, not
    // Highlighted.
    SelectionState next = !IsInteractable() ? SelectionState::Disabled
                          : pointerDown     ? SelectionState::Pressed
                          : hasSelection    ? SelectionState::Selected
                          : pointerInside   ? SelectionState::Highlighted
                                            : SelectionState::Normal;
    if (next == state) return;
    // Stored before the listeners run, so one that reads CurrentSelectionState or causes another
    // evaluation works with the new state.
    state = next;
    stateChanged.Invoke(next);
}

}  // namespace engine
