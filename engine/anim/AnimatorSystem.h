#pragma once
// Advances every enabled animator of a scene once per frame, in the order they were enabled.

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Animator;

class AnimatorSystem {
public:
    // Animators join when enabled and leave when disabled; one that joins during Update (from an
    // animation event) first moves in the next frame.
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    void Update(float deltaTime, float unscaledDeltaTime);

private:
    std::vector<Ref<Animator>> animators;
    // Events may enable, disable or destroy animators, so the walk runs over a copy.
    std::vector<Ref<Animator>> walk;
};

}  // namespace engine
