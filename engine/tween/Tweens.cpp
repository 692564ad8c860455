/*
 * Turns each call into a PropertyTween whose getter and setter are bound to the target, and hands
 * it to the manager of the target's scene. The lambdas hold the target by reference, which works
 * because Tween checks that the target is alive before it starts or moves. The manager owns the
 * result, so a returned reference is good only until the dead tween is dropped.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// One shared instance stands in for every failed call; no manager owns or advances it. It is a
// Sequence so that both Make and MakeSequence can return it. Being dead, it stores nothing from
// chained setters, so nothing passes from one caller to the next.
Sequence& DeadSequence() {
    static Sequence dead(nullptr, nullptr);
    dead.Kill();
    return dead;
}

TweenManager* ManagerOf(const Node* node, std::string_view what) {
    if (!node) {
        Log::Error(std::string(what) + ": the component is on no node");
        return nullptr;
    }
    Scene* scene = node->GetScene();
    if (!scene) Log::Error(std::string(what) + " on " + node->Path() + ": the node is in no scene");
    return scene ? &scene->Tweens() : nullptr;
}

// The target decides how long the tween lives, while the node is what DOKill matches and log lines
// name. The node is dereferenced only after ManagerOf has found a manager, which it never does for
// a null node. A type other than float needs a static Lerp.
template <class T>
Tween& Make(std::string_view what, Object& target, Node* node, T end, float duration,
            typename PropertyTween<T>::Getter get, typename PropertyTween<T>::Setter set) {
    TweenManager* manager = ManagerOf(node, what);
    if (!manager) return DeadSequence();
    return manager->Add(std::make_unique<PropertyTween<T>>(manager, target, *node, end, duration,
                                                           std::move(get), std::move(set)));
}

}  // namespace

// The position is not read here but when the tween starts, so a delayed move sets out from
// wherever the node is by then.
Tween& DOMove(Node& node, Vector3 world, float duration) {
    return Make<Vector3>(
        "DOMove", node, &node, world, duration, [&node] { return node.Position(); },
        [&node](Vector3 v) { node.SetPosition(v); });
}

Tween& DOLocalMove(Node& node, Vector3 local, float duration) {
    return Make<Vector3>(
        "DOLocalMove", node, &node, local, duration, [&node] { return node.LocalPosition(); },
        [&node](Vector3 v) { node.SetLocalPosition(v); });
}

Tween& DOAnchorPos(Node& node, Vector2 anchoredPosition, float duration) {
    return Make<Vector2>(
        "DOAnchorPos", node, &node, anchoredPosition, duration, [&node] { return node.AnchoredPosition(); },
        [&node](Vector2 v) { node.SetAnchoredPosition(v); });
}

Tween& DOScale(Node& node, Vector3 scale, float duration) {
    return Make<Vector3>(
        "DOScale", node, &node, scale, duration, [&node] { return node.LocalScale(); },
        [&node](Vector3 v) { node.SetLocalScale(v); });
}

Tween& DOScale(Node& node, float scale, float duration) {
    return DOScale(node, Vector3(scale, scale, scale), duration);
}

// The graphic itself is the target, so the tween dies with the component even if its node lives
// on.
Tween& DOColor(Graphic& graphic, Color color, float duration) {
    return Make<Color>(
        "DOColor", graphic, graphic.GetNode(), color, duration, [&graphic] { return graphic.GetColor(); },
        [&graphic](Color c) { graphic.SetColor(c); });
}

Tween& DOFade(Graphic& graphic, float alpha, float duration) {
    return Make<float>(
        "DOFade", graphic, graphic.GetNode(), alpha, duration, [&graphic] { return graphic.Alpha(); },
        [&graphic](float a) { graphic.SetAlpha(a); });
}

Tween& DOFade(CanvasGroup& group, float alpha, float duration) {
    return Make<float>(
        "DOFade", group, group.GetNode(), alpha, duration, [&group] { return group.Alpha(); },
        [&group](float a) { group.SetAlpha(a); });
}

// A node in no scene has nothing to kill here, so unlike the factories this returns 0 without
// logging.
int DOKill(Node& node, bool complete) {
    Scene* scene = node.GetScene();
    return scene ? scene->Tweens().Kill(node, complete) : 0;
}

// With no target, DOKill cannot reach this sequence; stopping it early takes a Kill on the
// sequence itself.
Sequence& MakeSequence(Scene& scene) {
    return scene.Tweens().Add(std::make_unique<Sequence>(&scene.Tweens(), nullptr));
}

Sequence& MakeSequence(Node& target) {
    TweenManager* manager = ManagerOf(&target, "MakeSequence");
    if (!manager) return DeadSequence();
    return manager->Add(std::make_unique<Sequence>(manager, &target));
}

}  // namespace engine
