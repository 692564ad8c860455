#pragma once
// Binds every toggle observer on the node to the node's toggle, and reads and writes the toggle's value.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ToggleObserverBase.h"

class ToggleSubject : public engine::Component {
public:
    // False without a toggle beside it.
    bool IsOn();
    // Tells the observers when the value changes, as a click would.
    void SetIsOn(bool value);

protected:
    void OnEnable() override;

private:
    void LookUp();

    engine::Ref<engine::Toggle> _toggle;
    std::vector<engine::Ref<ToggleObserverBase>> _observers;
    bool lookedUp = false;
    bool bound = false;
};
