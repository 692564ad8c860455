/*
 * Routes each change of the state through SetIsOnWithoutNotify, which also enables or disables the
 * check graphic; enabling the toggle or swapping the graphic applies the stored state again.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::Fields(FieldVisitor& visitor) {
    Selectable::Fields(visitor);
    visitor.Field("isOn", isOn);
    visitor.Field("graphic", graphic);
}

void Toggle::SetIsOn(bool value) {
    // An unchanged value returns before the listeners, so one that sets the same value again
    // cannot recurse.
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowCheck();
}

void Toggle::SetCheckGraphic(Graphic* value) {
    graphic = Ref<Graphic>(value);
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* check = graphic.Get()) check->SetEnabled(isOn);
}

}  // namespace engine
