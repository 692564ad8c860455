#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <iterator>

namespace engine {

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    std::move(pending.begin(), pending.end(), std::back_inserter(tweens));
    pending.clear();
    for (auto& tween : tweens)
        if (!tween->nested) tween->Advance(tween->unscaled ? unscaledDeltaTime : deltaTime);
    // A tween whose target went away goes through Die first, so that a sequence takes its steps along.
    for (auto& tween : tweens)
        if (!tween->IsActive()) tween->Die();
    std::erase_if(tweens, [](const std::unique_ptr<Tween>& tween) { return tween->killed; });
}

int TweenManager::Kill(const Node& target, bool complete) {
    // Gathered first: completion callbacks may add tweens, and may start new ones on this very node.
    std::vector<Tween*> victims;
    for (auto* list : {&tweens, &pending})
        for (auto& tween : *list)
            if (!tween->nested && tween->IsActive() && tween->targetNode == &target)
                victims.push_back(tween.get());
    for (Tween* tween : victims) tween->Kill(complete);
    return static_cast<int>(victims.size());
}

}  // namespace engine
