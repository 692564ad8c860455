#pragma once
// Shows a node only while the control's usability matches `visible`: a lock over an unusable button,
// or a glow over a usable one.

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/ui/InteractableObserverBase.h"

class InteractableObserverVisible : public InteractableObserverBase {
public:
    void OnInteractableChange(bool interactable) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Node> gaTarget;
    bool visible = false;
};
