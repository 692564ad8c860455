#pragma once
// A selectable that calls its listeners when it is clicked while interactable.

#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    ListenerList<> onClick{*this, "onClick"};

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
