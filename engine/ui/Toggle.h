#pragma once
// A selectable on / off switch that a click flips; its check graphic is shown while it is on.

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    ListenerList<bool> onValueChanged{*this, "onValueChanged"};

    bool IsOn() const { return isOn; }
    // Tells the listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* CheckGraphic() const { return graphic.Get(); }
    void SetCheckGraphic(Graphic* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void ShowCheck();

    bool isOn = false;
    Ref<Graphic> graphic;
};

}  // namespace engine
