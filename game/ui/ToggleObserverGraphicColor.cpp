/*
 * Picks one of two configured colours from the toggle's value, at binding and again at each
 * change, and sets it without a blend. A missing graphic is logged with the node's path and the
 * call does nothing more.
 */
#include "game/ui/ToggleObserverGraphicColor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(ToggleObserverGraphicColor);

void ToggleObserverGraphicColor::Fields(engine::FieldVisitor& visitor) {
    ToggleObserverBase::Fields(visitor);
    visitor.Field("graphic", graphic);
    visitor.Field("colorOn", colorOn);
    visitor.Field("colorOff", colorOff);
}

void ToggleObserverGraphicColor::OnValueChanged(bool isOn) {
    if (!graphic) {
        Dbg::LogError("ToggleObserverGraphicColor on " + GetNode()->Path() + " has no graphic");
        return;
    }
    graphic->SetColor(isOn ? colorOn : colorOff);
}
