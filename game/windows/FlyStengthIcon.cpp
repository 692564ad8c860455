/*
 * Moves one shared icon to a target node and back, blocking input meanwhile. OnEnable records the
 * home parent, position and scale, Fly reparents and animates the icon, Land runs the caller's
 * action, and ResetPos restores the home values. holdsInput marks both the flight and the input
 * block, so it must be cleared through ReleaseInput alone.
 */
#include "game/windows/FlyStengthIcon.h"

#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(FlyStengthIcon);

void FlyStengthIcon::OnEnable() {
    Instance = this;
    engine::Node* node = GetNode();
    originParent = node->Parent();
    originLocalPos = node->LocalPosition();
    originLocalScale = node->LocalScale();
}

void FlyStengthIcon::Fly(std::function<void()> callback, engine::Node& target) {
    engine::Node& node = *GetNode();
    // The windows start one flight per press; a second one would take the icon from under the first.
    if (holdsInput) {
        Dbg::LogWarning("FlyStengthIcon: asked to fly while flying; the first flight goes on");
        return;
    }
    // Read before the reparenting, since the index counts within the home parent.
    sibling = node.GetSiblingIndex();
    node.SetParent(&target, true);
    BlockInput();
    // Move and scale run together for 0.6 s and a pause of 0.3 s follows, so Land comes about 0.9
    // s after the start.
    engine::Sequence& sequence = engine::MakeSequence(node);
    sequence.Append(engine::DOMove(node, target.Position(), FlyDuration));
    sequence.Join(engine::DOScale(node, engine::Vector3::One(), FlyDuration));
    sequence.AppendInterval(ArrivePause);
    sequence.AppendCallback([this, callback = std::move(callback)] { Land(callback); });
}

void FlyStengthIcon::BlockInput() {
    blockingManager = &UIManager::Instance();
    blockingMasks = &UIMaskManager::Instance();
    blockingManager->SetEnableEventSystem(false);
    holdsInput = true;
}

void FlyStengthIcon::ReleaseInput() {
    // Land, ResetPos and OnDestroy may all come here; the exchange lets only the first of them
    // unblock the input.
    if (!std::exchange(holdsInput, false)) return;
    if (blockingManager && blockingMasks) blockingManager->SetEnableEventSystem(true);
}

void FlyStengthIcon::Land(const std::function<void()>& callback) {
    // holdsInput is still set while the action runs, so a Fly called from within it is refused.
    if (callback) callback();
    ReleaseInput();
}

void FlyStengthIcon::ResetPos() {
    engine::Node& node = *GetNode();
    if (holdsInput) {
        // Called back mid-flight, the icon goes home without the flight's action, and input is freed.
        engine::DOKill(node);
        ReleaseInput();
    }
    if (engine::Node* parent = originParent.Get()) node.SetParent(parent, false);
    node.SetLocalPosition(originLocalPos);
    node.SetLocalScale(originLocalScale);
    // Comes after SetParent, because the index has meaning only under the home parent.
    node.SetSiblingIndex(sibling);
}

void FlyStengthIcon::OnDestroy() {
    // An icon enabled later may have taken Instance over; its entry must survive this one's end.
    if (Instance.Get() == this) Instance = nullptr;
    ReleaseInput();
}
