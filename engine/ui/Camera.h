#pragma once
// An orthographic camera looking at the scene's plane, centred on its node: converts screen pixels
// (origin top-left, y down) to world points and back. The UI camera's view is kept equal to its
// canvas, so world points are canvas units.

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
public:
    // Half the visible height in world units.
    float OrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float value) { orthographicSize = value; }

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    void Fields(FieldVisitor& visitor) override;

private:
    float orthographicSize = 5;
};

}  // namespace engine
