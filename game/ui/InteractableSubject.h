#pragma once
// Watches whether the node's selectable control can be used and tells every interactable observer on
// the node when that changes.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/coro/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "game/ui/InteractableObserverBase.h"

class InteractableSubject : public engine::Component {
protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Notify();
    engine::Task NotifyAgainCo();

    engine::Ref<engine::Selectable> _selectable;
    std::vector<engine::Ref<InteractableObserverBase>> _observers;
    bool interactable = true;
    bool lookedUp = false;
};
