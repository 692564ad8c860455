#pragma once
// Shows one picture on an image while its control can be used and another while it cannot.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/InteractableObserverBase.h"

class InteractableObserverSprite : public InteractableObserverBase {
public:
    void OnInteractableChange(bool interactable) override;
    void Fields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Image> image;
    // Sprite references, "atlas:frame".
    std::string enableSprite;
    std::string disableSprite;
};
