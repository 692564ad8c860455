#include "game/effects/DelayDestroy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(DelayDestroy);

void DelayDestroy::Init(float delayTime, std::function<void()> onDestroy_) {
    onDestroy = std::move(onDestroy_);
    engine::Node* node = GetNode();
    // A sequence rather than a coroutine, so that deactivating the node does not cancel the schedule.
    engine::MakeSequence(*node).AppendInterval(delayTime).AppendCallback([node] { engine::Destroy(node); });
}

void DelayDestroy::OnDestroy() {
    auto callback = std::move(onDestroy);
    onDestroy = nullptr;
    if (callback) callback();
}
