#pragma once
// Tints one drawable with one colour while its toggle is on and another while it is off.

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ToggleObserverBase.h"

class ToggleObserverGraphicColor : public ToggleObserverBase {
public:
    void OnValueChanged(bool isOn) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Graphic> graphic;
    engine::Color colorOn;
    engine::Color colorOff;
};
