#pragma once
// Fades a whole subtree at once and can make it ignore the pointer.

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    void Fields(FieldVisitor& visitor) override;

private:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine
