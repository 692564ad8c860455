#pragma once
// Tints one drawable with one colour while its control can be used and another while it cannot.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/ui/InteractableObserverBase.h"

class InteractableObserverGraphicColor : public InteractableObserverBase {
public:
    void OnInteractableChange(bool interactable) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Graphic> graphic;
    engine::Color enableColor;
    engine::Color disableColor;
};
