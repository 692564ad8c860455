/*
 * Keeps a tree of nodes under one hidden root, runs the callbacks of their components and takes
 * nodes and components out again. The update phases gather the components of active nodes into a
 * list, then test each one again as they walk it, since callbacks change the flags. Destroy
 * requests only mark the object and queue a Ref to it; ProcessDestroyQueue later sends OnDisable
 * and OnDestroy and frees it.
 */
#include "engine/scene/Scene.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Scene::Scene()
    : root(std::make_unique<Node>("")),
      tweens(std::make_unique<TweenManager>()),
      animators(std::make_unique<AnimatorSystem>()) {
    // The root has no parent to take these from, so they are set by hand; isSceneRoot also makes
    // QueueDestroy refuse it.
    root->isSceneRoot = true;
    root->scene = this;
    root->activeInHierarchy = true;
}

// The child count is read anew on each turn, so a root that a callback adds is taken down too.
Scene::~Scene() {
    // Every component hears OnDisable and OnDestroy before the world goes away.
    while (root->ChildCount() > 0) DestroyNow(*root->GetChild(root->ChildCount() - 1));
}

Node* Scene::CreateRoot(std::string name) {
    return root->AddChild(std::move(name));
}

Node* Scene::AdoptRoot(std::unique_ptr<Node> tree) {
    return root->AdoptChild(std::move(tree));
}

int Scene::RootCount() const {
    return root->ChildCount();
}

Node* Scene::GetRoot(int index) const {
    return root->GetChild(index);
}

Node* Scene::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    return root->Find(path);
}

// Depth first with an explicit stack. Children are pushed last to first so that the first is
// popped first: with roots A (child B) and C, the visits go A, B, C.
Node* Scene::FindActiveByName(std::string_view name) const {
    std::vector<Node*> stack{root.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n != root.get() && n->ActiveInHierarchy() && n->Name() == name) return n;
        for (int i = n->ChildCount() - 1; i >= 0; --i) stack.push_back(n->GetChild(i));
    }
    return nullptr;
}

// An inactive node cuts off its whole subtree. A component queued for destruction drops out at
// once, but a queued node's own flag is not tested, so its components keep running until the queue
// is processed.
void Scene::CollectActive(Node& node, std::vector<Component*>& out) {
    if (!node.ActiveInHierarchy()) return;
    for (auto& c : node.components)
        if (c->enableNotified && !c->destroyRequested) out.push_back(c.get());
    for (auto& child : node.children) CollectActive(*child, out);
}

void Scene::RunUpdate() {
    // Destruction is deferred to the frame's end, so the pointers gathered here stay valid for the
    // whole walk; each is re-checked because earlier callbacks may disable it.
    walk.clear();
    CollectActive(*root, walk);
    for (Component* c : walk) {
        if (c->started || !c->enableNotified || c->destroyRequested) continue;
        // Set before the call, so a Start that fails is not tried again next frame.
        c->started = true;
        Guarded([c] { c->Start(); },
                [c] { return "Start of " + c->TypeName() + " on " + c->GetNode()->Path(); });
    }
    for (Component* c : walk) {
        if (!c->started || !c->enableNotified || c->destroyRequested) continue;
        Guarded([c] { c->Update(); },
                [c] { return "Update of " + c->TypeName() + " on " + c->GetNode()->Path(); });
    }
}

void Scene::RunLateUpdate() {
    walk.clear();
    CollectActive(*root, walk);
    for (Component* c : walk) {
        // A component that became active after this frame's Start pass has not started yet and
        // waits for the next RunUpdate.
        if (!c->started || !c->enableNotified || c->destroyRequested) continue;
        Guarded([c] { c->LateUpdate(); },
                [c] { return "LateUpdate of " + c->TypeName() + " on " + c->GetNode()->Path(); });
    }
}

void Scene::AdvanceAnimation(float deltaTime, float unscaledDeltaTime) {
    tweens->Update(deltaTime, unscaledDeltaTime);
    animators->Update(deltaTime, unscaledDeltaTime);
}

void Scene::ForEachActiveComponent(const std::function<void(Component&)>& f) {
    // A list of its own instead of walk, so a callback of RunUpdate or RunLateUpdate can call this
    // without clearing the vector being walked.
    std::vector<Component*> list;
    CollectActive(*root, list);
    for (Component* c : list)
        if (c->enableNotified && !c->destroyRequested) f(*c);
}

void Scene::QueueDestroy(Node& node) {
    if (node.destroyRequested || node.isSceneRoot) return;
    node.destroyRequested = true;
    nodesToDestroy.emplace_back(&node);
}

void Scene::QueueDestroy(Component& component) {
    if (component.destroyRequested) return;
    component.destroyRequested = true;
    componentsToDestroy.emplace_back(&component);
}

void Scene::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!nodesToDestroy.empty() || !componentsToDestroy.empty()) {
        // Moved out first, because callbacks may queue more and would otherwise grow the vector
        // being looped over. The test on each Ref skips objects already gone, such as a child
        // queued after its parent.
        auto components = std::move(componentsToDestroy);
        componentsToDestroy.clear();
        for (auto& c : components)
            if (c) DestroyComponentNow(*c);
        auto nodes = std::move(nodesToDestroy);
        nodesToDestroy.clear();
        for (auto& n : nodes)
            if (n) DestroyNow(*n);
    }
}

// OnDisable goes from parent to children, OnDestroy from children to parent. For a panel with one
// button: panel OnDisable, button OnDisable, button OnDestroy, panel OnDestroy.
void Scene::NotifyDestroyed(Node& node) {
    for (auto& c : node.components) {
        Component& comp = *c;
        if (comp.enableNotified) {
            comp.enableNotified = false;
            Guarded([&] { comp.OnDisable(); },
                    [&] { return "OnDisable of " + comp.TypeName() + " on " + node.Path(); });
        }
        coroutines.StopAll(comp);
    }
    for (auto& child : node.children) NotifyDestroyed(*child);
    for (auto& c : node.components) {
        Component& comp = *c;
        if (!comp.awoken) continue;
        Guarded([&] { comp.OnDestroy(); },
                [&] { return "OnDestroy of " + comp.TypeName() + " on " + node.Path(); });
    }
}

void Scene::DestroyNow(Node& node) {
    node.destroyRequested = true;
    node.activeInHierarchy = false;
    NotifyDestroyed(node);
    // Holds the detached subtree until the function ends; the node is freed with it, so callers
    // must not use it afterwards.
    std::unique_ptr<Node> owned = node.DetachFromParent();
}

void Scene::DestroyComponentNow(Component& component) {
    // Kept because erase_if below frees the component, while its node is still needed for
    // ForgetLookups.
    Node* node = component.node;
    if (component.enableNotified) {
        component.enableNotified = false;
        Guarded([&] { component.OnDisable(); },
                [&] { return "OnDisable of " + component.TypeName() + " on " + node->Path(); });
    }
    coroutines.StopAll(component);
    if (component.awoken)
        Guarded([&] { component.OnDestroy(); },
                [&] { return "OnDestroy of " + component.TypeName() + " on " + node->Path(); });
    auto& list = node->components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    node->ForgetLookups();
}

void Destroy(Node* node) {
    if (!node) return;
    if (Scene* scene = node->GetScene()) {
        scene->QueueDestroy(*node);
    } else if (node->Parent()) {
        std::unique_ptr<Node> owned = node->DetachFromParent();
    } else {
        Log::Error("Destroy: " + node->Name() + " is the root of a tree owned elsewhere");
    }
}

void Destroy(Component* component) {
    if (!component || !component->GetNode()) return;
    if (Scene* scene = component->GetNode()->GetScene()) {
        scene->QueueDestroy(*component);
    } else {
        Node* node = component->GetNode();
        std::erase_if(node->components,
                      [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
        node->ForgetLookups();
    }
}

}  // namespace engine
