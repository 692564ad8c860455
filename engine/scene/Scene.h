#pragma once
// The live world: the root nodes, the sequences, tweens and animators running on them, and the
// deferred destruction that happens at the end of each frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/coro/CoroutineScheduler.h"

namespace engine {

class Node;
class Component;
class TweenManager;
class AnimatorSystem;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Node* CreateRoot(std::string name);
    Node* AdoptRoot(std::unique_ptr<Node> tree);
    int RootCount() const;
    Node* GetRoot(int index) const;
    // A path of names whose first element is a root's name.
    Node* Find(std::string_view path) const;
    // The first active node of that name in tree order, as host messages address objects.
    Node* FindActiveByName(std::string_view name) const;

    CoroutineScheduler& Coroutines() { return coroutines; }
    TweenManager& Tweens() { return *tweens; }
    AnimatorSystem& Animators() { return *animators; }

    // The frame's phases, in the order the main loop calls them.
    void RunUpdate();
    void RunLateUpdate();
    void AdvanceAnimation(float deltaTime, float unscaledDeltaTime);
    void ProcessDestroyQueue();

    // Calls `f` on every enabled component of an active node, in tree order.
    void ForEachActiveComponent(const std::function<void(Component&)>& f);

    void QueueDestroy(Node& node);
    void QueueDestroy(Component& component);

private:
    friend class Node;

    void CollectActive(Node& node, std::vector<Component*>& out);
    void DestroyNow(Node& node);
    void NotifyDestroyed(Node& node);
    void DestroyComponentNow(Component& component);

    std::unique_ptr<Node> root;
    CoroutineScheduler coroutines;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<AnimatorSystem> animators;
    std::vector<Ref<Node>> nodesToDestroy;
    std::vector<Ref<Component>> componentsToDestroy;
    std::vector<Component*> walk;
};

// Destruction is deferred to the end of the frame; until then the object stays usable. Outside a
// scene (a template's tree) a child node is removed at once.
void Destroy(Node* node);
void Destroy(Component* component);

}  // namespace engine
