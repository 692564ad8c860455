/*
 * Steps the registered animators once per Update and lets them come and go meanwhile, with each
 * animator's own system pointer telling whether it still belongs here.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimatorSystem::Register(Animator& animator) {
    if (animator.system == this) return;
    animator.system = this;
    animators.emplace_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator.system != this) return;
    animator.system = nullptr;
    // Also clears out refs whose animator is gone.
    std::erase_if(animators, [&](const Ref<Animator>& ref) { return ref.Get() == &animator || !ref; });
}

void AnimatorSystem::Update(float deltaTime, float unscaledDeltaTime) {
    walk = animators;
    for (const Ref<Animator>& ref : walk) {
        Animator* animator = ref.Get();
        // An earlier animator's events may have destroyed or unregistered this one, which the copy
        // still lists.
        if (!animator || animator->system != this) continue;
        animator->Advance(animator->UpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime
                                                                                     : deltaTime);
    }
    walk.clear();
}

}  // namespace engine
