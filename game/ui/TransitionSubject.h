#pragma once
// Hears the pointer enter, leave, press and release its node and, while the node's selectable control
// can be used, tells every transition observer on the node.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "game/ui/TransitionObserverBase.h"

class TransitionSubject : public engine::Component,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    // The observers to tell, or none while the control cannot be used.
    std::vector<TransitionObserverBase*> Listeners();

    engine::Ref<engine::Selectable> _selectable;
    std::vector<engine::Ref<TransitionObserverBase>> _observers;
    bool lookedUp = false;
};
