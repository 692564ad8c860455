#pragma once
// What the event system knows about the pointer, handed to every pointer handler: where it is and was
// pressed (screen pixels), what it is over, and which nodes took its press and drag.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Node.h"
#include "engine/ui/Camera.h"  // Canvas.h needs it complete for its inline SetWorldCamera
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The topmost raycast-target graphic under a screen point; all null when the point hits nothing.
struct RaycastResult {
    Ref<Node> node;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
};

struct PointerEventData {
    // Screen pixels, origin top-left, y down.
    Vector2 position;
    Vector2 pressPosition;
    // The move since the previous pointer event.
    Vector2 delta;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // The deepest node the pointer is over, and it with the parents that heard the enter.
    Ref<Node> pointerEnter;
    std::vector<Ref<Node>> hovered;
    // The node that handled the press (its down handler, or else its click handler).
    Ref<Node> pointerPress;
    // The node the press hit, whether or not it handled it.
    Ref<Node> rawPointerPress;
    // The node whose drag handler the press found; it hears begin drag, drag and end drag.
    Ref<Node> pointerDrag;

    bool pressed = false;
    bool dragging = false;
    // Cleared once a drag handed the press to another node, so that no click follows.
    bool eligibleForClick = false;
    // A down handler may clear it to start dragging on the first move (a slider follows at once).
    bool useDragThreshold = true;
};

}  // namespace engine
