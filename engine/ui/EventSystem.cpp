/*
 * The current system's Update takes each pointer event through Process, which first moves the
 * pointer, with its raycast, hover and drag, and then handles a press or a release. These steps
 * share one PointerEventData, which the pointer handlers also receive. Handlers run in the middle
 * of the steps and may change the scene, so nodes are kept between events as Ref and looked up
 * again. Selection is separate state, cleared by a press that lands elsewhere and when the system
 * is disabled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

ENGINE_COMPONENT(EventSystem);

namespace {

// Kept in the order of enabling. The last entry is the current system, so disabling it hands the
// role back to the one enabled before it.
std::vector<EventSystem*>& EnabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

template <class Handler>
bool HasHandler(const Node& node) {
    for (auto& c : node.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The node itself or its nearest parent with an active handler of that kind.
template <class Handler>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (HasHandler<Handler>(*n)) return n;
    return nullptr;
}

// Calls every active handler of that kind on the node. The list is taken first because a handler may
// add or remove components.
template <class Handler, class... Params, class... Args>
void Execute(Node* node, const char* what, void (Handler::*method)(Params...), Args&&... args) {
    if (!node) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : node->Components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& target : targets) {
        Component* c = target.Get();
        // Checked again for each target, as a handler called earlier in this loop may have removed
        // or disabled it.
        if (!c || !c->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<Handler*>(c);
        // The arguments are passed on as they are, not forwarded, because the loop uses them again
        // for the next target.
        Guarded([&] { (handler->*method)(args...); },
                [&] { return std::string(what) + " of " + c->TypeName() + " on " + c->GetNode()->Path(); });
    }
}

// The node and its parents up to, not including, `stop`.
std::vector<Ref<Node>> PathUpTo(Node* node, const Node* stop) {
    std::vector<Ref<Node>> path;
    for (Node* n = node; n && n != stop; n = n->Parent()) path.emplace_back(n);
    return path;
}

// Climbs from `a` upwards, so the first match is the deepest node the two share. Null when either
// is null or they have no common ancestor.
Node* CommonRoot(Node* a, Node* b) {
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

// A node scaled to nothing has no point of its own, although its collapsed inverse would give one.
std::optional<Vector2> WorldToLocal(const Node& node, Vector2 world) {
    Affine2D toWorld = node.LocalToWorld();
    if (toWorld.Determinant() == 0) return std::nullopt;
    return toWorld.Inverse().Apply(world);
}

}  // namespace

EventSystem* EventSystem::Current() {
    auto& systems = EnabledSystems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::Fields(FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("dragThreshold", dragThreshold);
}

void EventSystem::OnEnable() {
    auto& systems = EnabledSystems();
    // Erased first, so that a system is listed once and enabling it again moves it to the back.
    std::erase(systems, this);
    systems.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(EnabledSystems(), this);
    // Whoever heard a press, a drag or an enter hears its end, so that nothing stays pressed or lit.
    if (pointer.pressed) {
        // Cleared before Release, so that the pressed node hears the up, and a dragged one the end
        // of its drag, without a click.
        pointer.eligibleForClick = false;
        Release();
    }
    UpdateHover(nullptr);
    SetSelectedGameObject(nullptr);
    // Makes the first event after enabling again report no movement, instead of a jump from the
    // old position.
    hasPosition = false;
}

void EventSystem::Update() {
    // With several systems enabled, each would otherwise deliver the same events.
    if (Current() != this) return;
    for (const PointerEvent& event : Input::PointerEvents()) Process(event);
}

void EventSystem::Process(const PointerEvent& event) {
    // The pointer moves first, so that a press or release acts on what lies under its own
    // position. An Up far from its press can therefore begin a drag here and end it in Release.
    MovePointer(event.position);
    if (event.type == PointerEventType::Down) Press();
    if (event.type == PointerEventType::Up) Release();
}

void EventSystem::MovePointer(Vector2 position) {
    pointer.delta = hasPosition ? position - pointer.position : Vector2{};
    pointer.position = position;
    hasPosition = true;
    pointer.pointerCurrentRaycast = Raycast(*GetNode()->GetScene(), position);
    UpdateHover(pointer.pointerCurrentRaycast.node.Get());
    if (pointer.pressed) Drag();
}

void EventSystem::UpdateHover(Node* newEnter) {
    Node* oldEnter = pointer.pointerEnter.Get();
    if (!newEnter || !oldEnter) {
        // The list is taken out before any handler runs, so a handler that leads to another hover
        // update, for example by disabling this system, does not change it during the loop.
        auto hovered = std::move(pointer.hovered);
        pointer.hovered.clear();
        for (auto& node : hovered)
            Execute(node.Get(), "OnPointerExit", &IPointerExitHandler::OnPointerExit, pointer);
        pointer.pointerEnter.Reset();
        oldEnter = nullptr;
        if (!newEnter) return;
    }
    if (oldEnter == newEnter) return;
    // Only the nodes below the common one change state. Moving from C in A/B/C to D in A/D sends
    // exits to C and B, then an enter to D, and nothing to A. Without an old target the common
    // node is null, and the path runs up to the root.
    Node* common = CommonRoot(oldEnter, newEnter);
    for (auto& node : PathUpTo(oldEnter, common)) {
        std::erase(pointer.hovered, node);
        Execute(node.Get(), "OnPointerExit", &IPointerExitHandler::OnPointerExit, pointer);
    }
    pointer.pointerEnter = Ref<Node>(newEnter);
    // Deepest first, so that leaving everything tells the children before their parents.
    auto entered = PathUpTo(newEnter, common);
    pointer.hovered.insert(pointer.hovered.begin(), entered.begin(), entered.end());
    for (auto& node : entered)
        Execute(node.Get(), "OnPointerEnter", &IPointerEnterHandler::OnPointerEnter, pointer);
}

void EventSystem::Press() {
    // A second Down without an Up between them first ends the earlier press, so its handlers still
    // hear it finish.
    if (pointer.pressed) Release();
    Node* current = pointer.pointerCurrentRaycast.node.Get();
    pointer.pressed = true;
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    pointer.useDragThreshold = true;
    pointer.delta = {};
    pointer.pressPosition = pointer.position;
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    // Compares the nodes that handle selection, so pressing another child of the selected node
    // keeps it selected. A press outside clears the selection, but this code does not select the
    // new node; that takes a call to SetSelectedGameObject.
    if (GetEventHandler<ISelectHandler>(current) != selected.Get()) SetSelectedGameObject(nullptr);

    Node* downHandler = GetEventHandler<IPointerDownHandler>(current);
    // Falls back to the click handler, so that a node that takes clicks but not presses can still
    // be clicked.
    pointer.pointerPress =
        Ref<Node>(downHandler ? downHandler : GetEventHandler<IPointerClickHandler>(current));
    pointer.rawPointerPress = Ref<Node>(current);
    pointer.pointerDrag = Ref<Node>(GetEventHandler<IDragHandler>(current));
    Execute(downHandler, "OnPointerDown", &IPointerDownHandler::OnPointerDown, pointer);
}

void EventSystem::Release() {
    Node* current = pointer.pointerCurrentRaycast.node.Get();
    Node* pressed = pointer.pointerPress.Get();
    Execute(pressed, "OnPointerUp", &IPointerUpHandler::OnPointerUp, pointer);
    // Released over the pressed node or a child of it whose clicks it takes.
    if (pressed && pointer.eligibleForClick && GetEventHandler<IPointerClickHandler>(current) == pressed)
        Execute(pressed, "OnPointerClick", &IPointerClickHandler::OnPointerClick, pointer);
    // The press is cleared only after the up and click calls, whose handlers can still read the
    // pressed node from the event data. OnEndDrag comes last and finds it already cleared.
    pointer.pressed = false;
    pointer.eligibleForClick = false;
    pointer.pointerPress.Reset();
    pointer.rawPointerPress.Reset();
    Node* dragged = pointer.pointerDrag.Get();
    if (dragged && pointer.dragging) Execute(dragged, "OnEndDrag", &IEndDragHandler::OnEndDrag, pointer);
    pointer.dragging = false;
    pointer.pointerDrag.Reset();
}

void EventSystem::Drag() {
    Node* dragged = pointer.pointerDrag.Get();
    // An event without movement neither begins nor continues a drag.
    if (!dragged || pointer.delta == Vector2{}) return;
    if (!pointer.dragging) {
        float moved = Vector2::Distance(pointer.position, pointer.pressPosition);
        // Measured from the press, not from the last event: with a threshold of 10, a distance of
        // 10 does not begin a drag and 11 does. A handler can clear useDragThreshold to skip the
        // wait; each press sets it again.
        if (pointer.useDragThreshold && moved <= float(dragThreshold)) return;
        Execute(dragged, "OnBeginDrag", &IBeginDragHandler::OnBeginDrag, pointer);
        pointer.dragging = true;
    }
    // A drag taken by another node (a list under a button) ends the press without a click.
    if (Node* pressed = pointer.pointerPress.Get(); pressed && pressed != dragged) {
        Execute(pressed, "OnPointerUp", &IPointerUpHandler::OnPointerUp, pointer);
        pointer.eligibleForClick = false;
        pointer.pointerPress.Reset();
        pointer.rawPointerPress.Reset();
    }
    // The event that begins a drag also sends its first OnDrag.
    Execute(dragged, "OnDrag", &IDragHandler::OnDrag, pointer);
}

void EventSystem::SetSelectedGameObject(Node* node) {
    // The flag is set while the handlers below run, so a handler cannot start a second change
    // inside the first.
    if (selecting) {
        Log::Error("SetSelectedGameObject(" + (node ? node->Path() : std::string("null")) +
                   ") was called while the selection was changing; ignored");
        return;
    }
    Node* previous = selected.Get();
    if (node == previous) return;
    selecting = true;
    // Stored before the handlers run, so OnDeselect already sees the new node as the selected one.
    selected = Ref<Node>(node);
    Execute(previous, "OnDeselect", &IDeselectHandler::OnDeselect);
    Execute(node, "OnSelect", &ISelectHandler::OnSelect);
    selecting = false;
}

RaycastResult EventSystem::Raycast(Scene& scene, Vector2 screen) {
    std::vector<RaycastTarget> targets;
    CanvasRenderer::CollectRaycastTargets(scene, targets);
    // Targets are listed in drawing order, so going backwards meets the topmost first and the
    // first hit wins.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->clip && !it->clip->Contains(screen)) continue;
        // A node scaled to nothing covers no point, although its collapsed inverse would map every point to
        // it.
        if (it->localToScreen.Determinant() == 0) continue;
        if (it->graphic->HitTest(it->localToScreen.Inverse().Apply(screen)))
            return {Ref<Node>(it->graphic->GetNode()), Ref<Graphic>(it->graphic), Ref<Canvas>(it->canvas)};
    }
    return {};
}

std::optional<Vector2> EventSystem::ScreenToLocalPoint(const Node& node, Vector2 screen) {
    const Canvas* canvas = nullptr;
    // The loop does not stop at the first canvas, so the one nearest the root is used.
    for (const Node* n = &node; n; n = n->Parent())
        if (auto* c = n->GetComponent<Canvas>()) canvas = c;
    if (!canvas) return std::nullopt;
    // Canvas units serve as the world space that the node's transform is inverted from.
    return WorldToLocal(node, canvas->ScreenToCanvas(screen));
}

}  // namespace engine
