/*
 * Forwards four pointer events to the transition observers on the same node, with Listeners
 * deciding for each event who is told. The components are looked up on the first event and kept,
 * while the control's usability is asked again every time.
 */
#include "game/ui/TransitionSubject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(TransitionSubject);

void TransitionSubject::OnPointerEnter(engine::PointerEventData&) {
    for (TransitionObserverBase* observer : Listeners()) observer->OnMoveIn();
}

void TransitionSubject::OnPointerExit(engine::PointerEventData&) {
    for (TransitionObserverBase* observer : Listeners()) observer->OnMoveOut();
}

void TransitionSubject::OnPointerDown(engine::PointerEventData&) {
    for (TransitionObserverBase* observer : Listeners()) observer->OnPointDown();
}

void TransitionSubject::OnPointerUp(engine::PointerEventData&) {
    for (TransitionObserverBase* observer : Listeners()) observer->OnPointUp();
}

std::vector<TransitionObserverBase*> TransitionSubject::Listeners() {
    if (!lookedUp) {
        // Set before the search, so a missing control is logged once and later events quietly find
        // no listeners. Observers added to the node after this are not picked up.
        lookedUp = true;
        _selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
        for (auto& c : GetNode()->Components())
            if (auto* observer = dynamic_cast<TransitionObserverBase*>(c.get()))
                _observers.emplace_back(observer);
        if (!_selectable)
            Dbg::LogError("TransitionSubject on " + GetNode()->Path() +
                          " has no selectable control beside it");
    }
    // Built anew for each event, leaving out observers that have gone since the lookup, so the
    // handlers can call the pointers without a check.
    std::vector<TransitionObserverBase*> listeners;
    if (!_selectable || !_selectable->IsInteractable()) return listeners;
    for (auto& observer : _observers)
        if (observer) listeners.push_back(observer.Get());
    return listeners;
}
