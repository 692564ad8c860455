#pragma once
// Scales a canvas with the screen: a reference resolution and a blend between matching the screen's
// width (0) and its height (1), in the log domain so that the two axes weigh evenly.

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vector2 ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(Vector2 value) { referenceResolution = value; }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { matchWidthOrHeight = value; }

    // Screen pixels per canvas unit for a screen of this size.
    float ScaleFactor(Vector2 screenSize) const;

    void Fields(FieldVisitor& visitor) override;

private:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
};

}  // namespace engine
