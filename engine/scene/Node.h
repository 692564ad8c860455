#pragma once
// A named scene node: ordered children (sibling order is drawing order), an active flag, a tag, a rect
// transform and the components it owns.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class Scene;

class Node : public Object {
public:
    // A node made this way belongs to no scene: it is a template's tree, whose components never run
    // until a copy of it (or the tree itself) is put under a node of a scene.
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    Scene* GetScene() const { return scene; }

    // Hierarchy. Scene roots have no parent.
    Node* Parent() const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* GetChild(int index) const;
    Node* AddChild(std::string childName);
    // Takes ownership of a tree built elsewhere (a template copy) and puts it last.
    Node* AdoptChild(std::unique_ptr<Node> child, bool worldPositionStays = false);
    // A null parent makes the node a scene root (or, outside a scene, is refused).
    void SetParent(Node* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Node* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name.
    Node* FindChild(std::string_view childName) const;
    // A descendant by a path of names separated by "/"; an empty path or "." is this node.
    Node* Find(std::string_view path) const;
    // Names from the scene root (or template root) down to this node, separated by "/".
    std::string Path() const;
    // The path of names from `ancestor` down to this node; none when it is not below `ancestor`.
    std::optional<std::string> RelativePath(const Node* ancestor) const;

    // Activation.
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddComponent(std::unique_ptr<Component>(std::move(owned)));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    // The drawer and the event system ask every node for its masks, groups and graphics every frame, so
    // the answer to a lookup by type is kept until the node's components change.
    template <class T>
    T* GetComponent() const {
        const std::vector<void*>& found = Lookup<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    // Calls `f` with each component of type T, in order. `f` may look up other components of the node,
    // which moves the kept answers, so each step asks again.
    template <class T, class F>
    void ForEachComponentOf(F&& f) const {
        for (std::size_t i = 0; i < Lookup<T>().size(); ++i) f(*static_cast<T*>(Lookup<T>()[i]));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy && scene) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy && scene) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->Parent())
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Rect transform. Positions are in the parent's space, in canvas units, with y upwards.
    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 v) {
        anchorMin = v;
        RectsChanged();
    }
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 v) {
        anchorMax = v;
        RectsChanged();
    }
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 v) {
        pivot = v;
        RectsChanged();
    }
    // The pivot's position relative to the anchor reference point.
    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition = v; }
    // The size beyond what the anchors span of the parent.
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 v) {
        sizeDelta = v;
        RectsChanged();
    }
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    void SetSizeWithCurrentAnchors(Vector2 size);
    // The node's rectangle in its own space, the pivot at the origin.
    Rect GetRect() const;

    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 v);
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 v) { localScale = v; }
    // Euler angles in degrees; z turns in the plane, x and y tilt towards the viewer.
    Vector3 LocalEulerAngles() const { return localEulerAngles; }
    void SetLocalEulerAngles(Vector3 v) { localEulerAngles = v; }

    Affine2D LocalToParent() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 corners[4]) const;

private:
    friend class Scene;
    friend class Component;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);

    Node* ParentInternal() const { return parent; }
    void AttachChild(std::unique_ptr<Node> child, int index);
    std::unique_ptr<Node> DetachFromParent();
    void SetSceneRecursive(Scene* newScene);
    void RefreshActiveInHierarchy();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    float WorldZ() const;

    template <class T>
    static constexpr char lookupKey = 0;
    struct ComponentLookup {
        const void* key;
        std::vector<void*> found;
    };
    template <class T>
    const std::vector<void*>& Lookup() const {
        using Plain = std::remove_const_t<T>;
        for (const ComponentLookup& lookup : lookups)
            if (lookup.key == &lookupKey<Plain>) return lookup.found;
        ComponentLookup& lookup = lookups.emplace_back(ComponentLookup{&lookupKey<Plain>, {}});
        for (auto& c : components)
            if (auto* t = dynamic_cast<Plain*>(c.get())) lookup.found.push_back(t);
        return lookup.found;
    }
    // Whenever `components` changes.
    void ForgetLookups() { lookups.clear(); }
    // A node's rectangle is its parent's, narrowed, so working it out walks up to the root; the draw walk
    // asks for every node's and its parent's each frame. Each node keeps the last one it worked out, good
    // until any node's size, anchors, pivot or parent changes (nodes are built on loading threads too).
    static void RectsChanged() { rectGeneration.fetch_add(1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> rectGeneration = 1;
    mutable std::uint64_t cachedRectGeneration = 0;
    mutable Rect cachedRect;

    std::string name;
    std::string tag;
    Node* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    mutable std::vector<ComponentLookup> lookups;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isSceneRoot = false;
    bool destroyRequested = false;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    float localZ = 0;
    Vector3 localScale = Vector3::One();
    Vector3 localEulerAngles;
};

}  // namespace engine
