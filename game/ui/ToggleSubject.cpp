/*
 * Finds the toggle and its observers once, on whichever of the public calls or the first enabling
 * comes first, then gives each observer the current value and a listener for changes.
 */
#include "game/ui/ToggleSubject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(ToggleSubject);

bool ToggleSubject::IsOn() {
    LookUp();
    return _toggle && _toggle->IsOn();
}

void ToggleSubject::SetIsOn(bool value) {
    LookUp();
    if (_toggle) _toggle->SetIsOn(value);
}

void ToggleSubject::OnEnable() {
    // Enabling can happen repeatedly; a second pass would add a second listener per observer.
    if (bound) return;
    bound = true;
    LookUp();
    if (!_toggle) return;
    for (auto& observer : _observers) {
        if (!observer) continue;
        observer->InitSubject(*this);
        // The listener holds its own copy of the reference and checks it at each change, since the
        // observer may be gone by then.
        _toggle->onValueChanged.AddListener([observer](bool isOn) {
            if (observer) observer->OnValueChanged(isOn);
        });
    }
}

void ToggleSubject::LookUp() {
    if (lookedUp) return;
    lookedUp = true;
    _toggle = engine::Ref<engine::Toggle>(GetComponent<engine::Toggle>());
    if (!_toggle) {
        Dbg::LogError("ToggleSubject on " + GetNode()->Path() + " has no toggle beside it");
        return;
    }
    for (auto& c : GetNode()->Components())
        if (auto* observer = dynamic_cast<ToggleObserverBase*>(c.get())) _observers.emplace_back(observer);
}
