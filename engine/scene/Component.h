#pragma once
// Behaviour attached to a node, with the lifecycle awake / enable / start / update / late update /
// disable / destroy, coroutines it owns, and its serialised fields.

#include <string>

#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/coro/Task.h"

namespace engine {

class Node;
class Scene;
class FieldVisitor;
class ComponentType;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node* GetNode() const { return node; }
    // The registered type name (or the C++ name for unregistered test components).
    std::string TypeName() const;
    const ComponentType* Type() const { return type; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on a node that is active in the hierarchy of a scene: the state that gets updates.
    bool IsActiveAndEnabled() const;

    // Serialised fields, declared once: read from templates, copied by Instantiate, listed by tools.
    virtual void Fields(FieldVisitor& visitor);

    template <class T>
    T* GetComponent() const;

    // Runs the task at once until its first wait; it is stopped when this component is destroyed or
    // its node is deactivated. A component whose node is inactive cannot start one (logged).
    Coroutine StartCoroutine(Task task);
    void StopCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // Notifications broadcast to active components by the main loop.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Scene;
    friend class ComponentRegistry;
    friend void Destroy(Component* component);

    Node* node = nullptr;
    const ComponentType* type = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    // Whether OnEnable ran without a matching OnDisable; keeps enable/disable strictly paired.
    bool enableNotified = false;
    bool destroyRequested = false;
};

}  // namespace engine

#include "engine/scene/Node.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return node ? node->GetComponent<T>() : nullptr;
}
}  // namespace engine
