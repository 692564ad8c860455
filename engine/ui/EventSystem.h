#pragma once
// Turns this frame's pointer events into enter / exit / down / up / click / drag events on the topmost
// raycast-target graphic and its parents, and keeps the selected node.

#include <optional>

#include "engine/app/Input.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
public:
    // The most recently enabled event system; only it delivers events.
    static EventSystem* Current();

    // Whether the pointer was over a raycast target at its last event.
    bool IsPointerOverGameObject() const { return pointer.pointerEnter.Get() != nullptr; }
    Node* CurrentSelectedGameObject() const { return selected.Get(); }
    // Deselects the old node and selects the new one (either may be null).
    void SetSelectedGameObject(Node* node);

    // Screen pixels the pointer must move from its press before a drag begins.
    int DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(int pixels) { dragThreshold = pixels; }

    // The topmost raycast target under a screen point, in drawing order of the canvases and their trees.
    static RaycastResult Raycast(Scene& scene, Vector2 screen);
    // A screen point in the node's own space, through the root canvas above it; none without a canvas.
    static std::optional<Vector2> ScreenToLocalPoint(const Node& node, Vector2 screen);

    void Fields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Process(const PointerEvent& event);
    void MovePointer(Vector2 position);
    void UpdateHover(Node* newEnter);
    void Drag();
    void Press();
    void Release();

    int dragThreshold = 10;
    PointerEventData pointer;
    bool hasPosition = false;
    Ref<Node> selected;
    bool selecting = false;
};

}  // namespace engine
