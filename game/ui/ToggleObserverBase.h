#pragma once
// Base of the components that show whether a toggle is on; bound to it they show its state at once.

#include "engine/scene/Component.h"
#include "game/ui/IToggleObserver.h"

class ToggleObserverBase : public engine::Component, public IToggleObserver {
public:
    void InitSubject(ToggleSubject& subject) override;
};
