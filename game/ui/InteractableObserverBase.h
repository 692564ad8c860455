#pragma once
// Base of the components that change a control's look when it becomes usable or unusable; the
// interactable subject on the same node finds them by this type.

#include "engine/scene/Component.h"
#include "game/ui/IInteractableObserver.h"

class InteractableObserverBase : public engine::Component, public IInteractableObserver {};
