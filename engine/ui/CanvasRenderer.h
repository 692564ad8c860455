#pragma once
// Turns the scene's canvases into the frame's draw list, and lists what the pointer can hit in the same
// order: canvases by ascending sorting order, then each tree depth-first in sibling order.

#include <optional>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

struct RaycastTarget {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // From the graphic's node space to screen pixels, as it was drawn.
    Affine2D localToScreen;
    // The masks' clip above it in screen pixels: a point outside cannot hit it.
    std::optional<Rect> clip;
};

class CanvasRenderer {
public:
    // Appends the enabled graphics of the active nodes under each enabled root canvas, leaving out the
    // subtrees that a canvas group fades to nothing or a mask hides entirely, and sets the list's texture
    // scale to the largest of the canvases' scales.
    static void Build(Scene& scene, DrawList& out);
    // Appends, bottom-most first, the enabled raycast-target graphics that no canvas group keeps from
    // blocking raycasts. A canvas group's alpha does not matter here: a faded panel still blocks.
    static void CollectRaycastTargets(Scene& scene, std::vector<RaycastTarget>& out);

    // From canvas units (y up, origin at the screen's centre) to screen pixels (y down).
    static Affine2D CanvasToScreen(const Canvas& canvas);
};

}  // namespace engine
