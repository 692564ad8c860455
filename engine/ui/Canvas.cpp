/*
 * Exposes the sorting order and camera to field visitors, and converts points between screen
 * pixels and canvas units with the metrics last stored by SetMetrics.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/Camera.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

void Canvas::Fields(FieldVisitor& visitor) {
    visitor.Field("sortingOrder", sortingOrder);
    visitor.Field("worldCamera", worldCamera);
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera = Ref<Camera>(camera);
}

void Canvas::SetMetrics(Vector2 canvasSize, float pixelsPerUnit_, Vector2 screenSize_) {
    size = canvasSize;
    pixelsPerUnit = pixelsPerUnit_;
    screenSize = screenSize_;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    // On a 1080 by 1920 screen at 2 pixels per unit, pixel (0, 0) becomes (-270, 480). The scale
    // is a divisor, so it must not be zero.
    return {(screen.x - screenSize.x / 2) / pixelsPerUnit, (screenSize.y / 2 - screen.y) / pixelsPerUnit};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    return {canvas.x * pixelsPerUnit + screenSize.x / 2, screenSize.y / 2 - canvas.y * pixelsPerUnit};
}

}  // namespace engine
