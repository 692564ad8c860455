#pragma once
// Shows a node only while its toggle's state matches `visible`: the "on" picture, or the "off" one.

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/ui/ToggleObserverBase.h"

class ToggleObserverVisible : public ToggleObserverBase {
public:
    void OnValueChanged(bool isOn) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Node> target;
    bool visible = false;
};
