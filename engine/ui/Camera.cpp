/*
 * Converts between pixels and world units with a scale taken from the screen height alone; the two
 * conversions are inverses and must change together.
 */
#include "engine/ui/Camera.h"

#include "engine/app/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {

ENGINE_COMPONENT(Camera);

void Camera::Fields(FieldVisitor& visitor) {
    visitor.Field("orthographicSize", orthographicSize);
}

// With size 5 on a 2000x1000 screen a pixel is 0.01 units, so pixel (1500, 250) lies 5 right of
// and 2.5 above the centre. The depth passes through unchanged.
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    float unitsPerPixel = orthographicSize * 2 / h;
    Vector3 centre = GetNode()->Position();
    return {centre.x + (screen.x - w / 2) * unitsPerPixel, centre.y + (h / 2 - screen.y) * unitsPerPixel,
            screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    float pixelsPerUnit = h / (orthographicSize * 2);
    Vector3 centre = GetNode()->Position();
    return {w / 2 + (world.x - centre.x) * pixelsPerUnit, h / 2 - (world.y - centre.y) * pixelsPerUnit,
            world.z};
}

}  // namespace engine
