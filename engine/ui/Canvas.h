#pragma once
// A root of UI drawn over the whole screen, in canvas units (origin at the screen's centre, y up).
// Canvases draw in order of their sorting order; the layout step fills in their size and scale.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    Camera* WorldCamera() const { return worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);

    // Screen pixels per canvas unit, and the canvas size in units, as of the last layout.
    float PixelsPerUnit() const { return pixelsPerUnit; }
    Vector2 Size() const { return size; }
    // Screen pixels have their origin at the top-left corner and y down.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    void Fields(FieldVisitor& visitor) override;

    // Called by the layout step.
    void SetMetrics(Vector2 canvasSize, float pixelsPerUnit_, Vector2 screenSize_);

private:
    int sortingOrder = 0;
    Ref<Camera> worldCamera;
    float pixelsPerUnit = 1;
    Vector2 size{540, 960};
    Vector2 screenSize{540, 960};
};

}  // namespace engine
