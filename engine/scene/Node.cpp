/*
 * Keeps a tree of nodes in which a parent owns its children, tells components when they become
 * active or inactive, and works out positions and rectangles from anchors, pivot and the parent's
 * size. A change of parent goes through DetachFromParent and AttachChild, which passes the scene
 * down and then calls RefreshActiveInHierarchy; that in turn drives ActivateComponent and
 * DeactivateComponent. Parent hides a scene's internal root node, so walks that use it stop at the
 * topmost visible node. Rectangles are cached against a counter shared by all nodes, so a setter
 * that affects size must call RectsChanged.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

Node::Node(std::string name_) : name(std::move(name_)) {}

Node::~Node() {
    // Children first, so that a component's destructor never sees a half-destroyed parent.
    children.clear();
    components.clear();
    ForgetLookups();
}

Node* Node::Parent() const {
    return parent && !parent->isSceneRoot ? parent : nullptr;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children[index].get();
}

Node* Node::AddChild(std::string childName) {
    return AdoptChild(std::make_unique<Node>(std::move(childName)));
}

Node* Node::AdoptChild(std::unique_ptr<Node> child, bool worldPositionStays) {
    if (!child) return nullptr;
    Node* raw = child.get();
    // Read before attaching, because afterwards Position already includes the new parent's
    // transform.
    Vector3 world = raw->Position();
    AttachChild(std::move(child), ChildCount());
    if (worldPositionStays) raw->SetPosition(world);
    return raw;
}

// The scene must reach the whole subtree before the refresh, since a node with no scene counts as
// inactive. An index past the end appends.
void Node::AttachChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->parent = this;
    RectsChanged();
    children.insert(children.begin() + std::clamp(index, 0, ChildCount()), std::move(child));
    if (raw->scene != scene) raw->SetSceneRecursive(scene);
    raw->RefreshActiveInHierarchy();
}

// Hands ownership to the caller, who must keep the result or the node is destroyed. The scene and
// active flags stay as they were until AttachChild brings them up to date.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent) return nullptr;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    RectsChanged();
    return self;
}

void Node::SetSceneRecursive(Scene* newScene) {
    scene = newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

// A node is not its own child here, which is why SetParent tests that case separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent; n; n = n->parent)
        if (n == ancestor) return true;
    return false;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (isSceneRoot) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("SetParent: " + Path() + " cannot become a child of itself or of its descendant");
        return;
    }
    if (!newParent) {
        if (!scene) {
            Log::Error("SetParent: " + Path() + " is in no scene and cannot become a scene root");
            return;
        }
        newParent = scene->root.get();
    }
    // Asking for the current parent moves the node behind its siblings and leaves its position
    // alone, whatever worldPositionStays says.
    if (newParent == parent) {
        SetAsLastSibling();
        return;
    }
    if (!parent) {
        Log::Error("SetParent: " + name + " is the root of a tree owned elsewhere; use AdoptChild");
        return;
    }
    if (newParent->scene != scene) {
        Log::Error("SetParent: " + Path() + " cannot move between a scene and a template's tree");
        return;
    }
    Vector3 world = Position();
    // Nothing is refreshed between the two calls, so a move between two active parents sends no
    // OnDisable or OnEnable.
    std::unique_ptr<Node> self = DetachFromParent();
    newParent->AttachChild(std::move(self), newParent->ChildCount());
    if (worldPositionStays) SetPosition(world);
}

int Node::GetSiblingIndex() const {
    if (!parent) return 0;
    auto& siblings = parent->children;
    for (int i = 0; i < static_cast<int>(siblings.size()); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int from = GetSiblingIndex();
    // The index is the place in the finished list: moving A to 2 in A, B, C, D leaves B, C, D
    // after the erase, then gives B, C, A, D.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent) SetSiblingIndex(static_cast<int>(parent->children.size()) - 1);
}

Node* Node::FindChild(std::string_view childName) const {
    for (auto& child : children)
        if (child->name == childName) return child.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty parts and "." stay on the current node, so "a//b" and "./a/b" both reach a/b. A
        // missing name makes `current` null, which ends the loop.
        if (!part.empty() && part != ".") current = current->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

std::string Node::Path() const {
    std::string result = name;
    for (const Node* n = Parent(); n; n = n->Parent()) result = n->name + "/" + result;
    return result;
}

// For Title under Panel under Window, asked from Window, the result is "Panel/Title"; the
// ancestor's own name is left out.
std::optional<std::string> Node::RelativePath(const Node* ancestor) const {
    if (this == ancestor) return std::string(".");
    std::string result = name;
    for (const Node* n = parent; n; n = n->parent) {
        if (n == ancestor) return result;
        result = n->name + "/" + result;
    }
    return std::nullopt;
}

void Node::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    // Outside a scene this is false, so a template's components stay asleep. The parent's flag is
    // set before its children are refreshed, so they read the new value.
    bool should = scene && activeSelf && (!parent || parent->activeInHierarchy);
    if (isSceneRoot) should = true;
    if (should == activeInHierarchy) return;
    activeInHierarchy = should;
    // Lifecycle callbacks may add, remove or move things; walk what was there and re-check each step.
    std::vector<Component*> snapshot;
    for (auto& c : components) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
        if (c->node != this) continue;
        if (should)
            ActivateComponent(*c);
        else
            DeactivateComponent(*c);
    }
    std::vector<Node*> kids;
    for (auto& child : children) kids.push_back(child.get());
    for (Node* child : kids)
        if (child->parent == this) child->RefreshActiveInHierarchy();
}

void Node::ActivateComponent(Component& c) {
    if (!activeInHierarchy || c.destroyRequested) return;
    if (!c.awoken) {
        // Set before the call, so that an Awake which triggers activation again does not run a
        // second time.
        c.awoken = true;
        Guarded([&] { c.Awake(); }, [&] { return "Awake of " + c.TypeName() + " on " + Path(); });
    }
    // Awake may have switched the node or the component off, so both are tested again.
    // enableNotified records that an OnDisable is owed.
    if (activeInHierarchy && c.enabled && !c.enableNotified) {
        c.enableNotified = true;
        Guarded([&] { c.OnEnable(); }, [&] { return "OnEnable of " + c.TypeName() + " on " + Path(); });
    }
}

void Node::DeactivateComponent(Component& c) {
    if (c.enableNotified) {
        c.enableNotified = false;
        Guarded([&] { c.OnDisable(); }, [&] { return "OnDisable of " + c.TypeName() + " on " + Path(); });
    }
    // Done even when no OnEnable was sent, so the coroutines of a disabled component stop too.
    if (scene) scene->Coroutines().StopAll(c);
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->node = this;
    components.push_back(std::move(component));
    // The kept answers must go before ActivateComponent, because Awake may look up the component
    // just added.
    ForgetLookups();
    ComponentRegistry::Bind(*raw);
    ActivateComponent(*raw);
    return raw;
}

Vector2 Node::OffsetMin() const {
    return anchoredPosition - sizeDelta.Scale(pivot);
}

// Moves the lower left corner and holds the upper right one. With pivot 0.5, position 0 and size
// 100 the corner is at -50; setting -30 gives offset 20, size 80 and position 10, so OffsetMax is
// still 50.
void Node::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset.Scale(Vector2::One() - pivot);
    RectsChanged();
}

Vector2 Node::OffsetMax() const {
    return anchoredPosition + sizeDelta.Scale(Vector2::One() - pivot);
}

// The mirror case: size grows by the whole offset and the position by the pivot's share of it,
// which leaves OffsetMin unchanged.
void Node::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += offset.Scale(pivot);
    RectsChanged();
}

void Node::SetSizeWithCurrentAnchors(Vector2 size) {
    Vector2 parentSize = Parent() ? Parent()->GetRect().Size() : Vector2{};
    // With a parent 400 wide and anchors from 0 to 1, a wanted width of 300 stores -100, which
    // GetRect adds back to 400.
    sizeDelta = size - parentSize.Scale(anchorMax - anchorMin);
    RectsChanged();
}

Rect Node::GetRect() const {
    // Read once before the work, so that a change made meanwhile leaves an older stamp on the
    // result and the next call works it out again. The counter starts at 1 and the stamp at 0, so
    // the first call computes.
    const std::uint64_t generation = rectGeneration.load(std::memory_order_relaxed);
    if (cachedRectGeneration == generation) return cachedRect;
    Vector2 size = sizeDelta;
    if (const Node* p = Parent()) size += p->GetRect().Size().Scale(anchorMax - anchorMin);
    cachedRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    cachedRectGeneration = generation;
    return cachedRect;
}

Vector3 Node::LocalPosition() const {
    Vector2 position = anchoredPosition;
    if (const Node* p = Parent()) {
        Rect parentRect = p->GetRect();
        // The anchor point, as a fraction of the parent's rectangle, is the pivot's place between
        // the two anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4.
        Vector2 reference = Vector2{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                                    anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
        position += parentRect.Min() + parentRect.Size().Scale(reference);
    }
    return {position.x, position.y, localZ};
}

void Node::SetLocalPosition(Vector3 v) {
    Vector3 current = LocalPosition();
    // The anchor part does not depend on anchoredPosition, so shifting by the difference lands
    // exactly on the target. The cached rectangle holds no position and stays valid.
    anchoredPosition += Vector2{v.x - current.x, v.y - current.y};
    localZ = v.z;
}

Affine2D Node::LocalToParent() const {
    constexpr float degrees = std::numbers::pi_v<float> / 180.0f;
    // Tilt is flattened into scale: 60 degrees about y halves the width, and 180 degrees mirrors
    // it.
    Vector2 scale{localScale.x * std::cos(localEulerAngles.y * degrees),
                  localScale.y * std::cos(localEulerAngles.x * degrees)};
    return Affine2D::FromTransform(LocalPosition().XY(), localEulerAngles.z, scale);
}

Affine2D Node::LocalToWorld() const {
    Affine2D m = LocalToParent();
    // Each parent is multiplied on the left, so a point passes through the innermost transform
    // first.
    for (const Node* p = Parent(); p; p = p->Parent()) m = p->LocalToParent() * m;
    return m;
}

// Depth is a plain sum up the tree; scale and rotation do not affect it.
float Node::WorldZ() const {
    float z = localZ;
    for (const Node* p = Parent(); p; p = p->Parent()) z += p->localZ;
    return z;
}

Vector3 Node::Position() const {
    Vector2 p = Parent() ? Parent()->LocalToWorld().Apply(LocalPosition().XY()) : LocalPosition().XY();
    return {p.x, p.y, WorldZ()};
}

void Node::SetPosition(Vector3 world) {
    // Without a visible parent, world and local space are the same, so the values go in unchanged.
    float parentZ = Parent() ? Parent()->WorldZ() : 0;
    Vector2 local = Parent() ? Parent()->WorldToLocal().Apply(world.XY()) : world.XY();
    SetLocalPosition({local.x, local.y, world.z - parentZ});
}

Vector3 Node::TransformPoint(Vector3 local) const {
    Vector2 p = LocalToWorld().Apply(local.XY());
    return {p.x, p.y, WorldZ() + local.z};
}

Vector3 Node::InverseTransformPoint(Vector3 world) const {
    Vector2 p = WorldToLocal().Apply(world.XY());
    return {p.x, p.y, world.z - WorldZ()};
}

void Node::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    Affine2D m = LocalToWorld();
    float z = WorldZ();
    Vector2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) {
        Vector2 p = m.Apply(local[i]);
        corners[i] = {p.x, p.y, z};
    }
}

}  // namespace engine
