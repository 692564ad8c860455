#include "game/ui/InteractableSubject.h"

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(InteractableSubject);

void InteractableSubject::OnEnable() {
    if (lookedUp) return;
    lookedUp = true;
    _selectable = engine::Ref<engine::Selectable>(GetComponent<engine::Selectable>());
    for (auto& c : GetNode()->Components())
        if (auto* observer = dynamic_cast<InteractableObserverBase*>(c.get()))
            _observers.emplace_back(observer);
    if (!_selectable) {
        Dbg::LogError("InteractableSubject on " + GetNode()->Path() + " has no selectable control beside it");
        return;
    }
    interactable = _selectable->Interactable();
    Notify();
}

void InteractableSubject::LateUpdate() {
    if (!_selectable || _selectable->Interactable() == interactable) return;
    interactable = _selectable->Interactable();
    Notify();
    // Whatever else reacts to the switch (a state transition, an animation) may still be changing the
    // control; a second pass once that has settled leaves the observers' look on top.
    StartCoroutine(NotifyAgainCo());
}

void InteractableSubject::Notify() {
    for (auto& observer : _observers)
        if (observer) observer->OnInteractableChange(interactable);
}

engine::Task InteractableSubject::NotifyAgainCo() {
    co_await engine::WaitForSeconds{0.2};
    Notify();
}
