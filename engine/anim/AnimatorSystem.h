#pragma once
// Advances every enabled animator of a scene once per frame.

namespace engine {

class AnimatorSystem {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
