#pragma once
// Tints every drawable on its node and below while the control cannot be used, relative to the colour
// each had when first seen, so that differently coloured parts stay apart.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/ui/InteractableObserverBase.h"

class InteractableObserverGraphicGroupColor : public InteractableObserverBase {
public:
    void OnInteractableChange(bool interactable) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Color enableColor = engine::Color::White();
    engine::Color disableColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    std::vector<engine::Color> colors;
    bool collected = false;
};
