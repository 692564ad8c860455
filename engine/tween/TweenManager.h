#pragma once
// Advances every running tween of a scene once per frame.

namespace engine {

class TweenManager {
public:
    void Update(float deltaTime, float unscaledDeltaTime);
};

}  // namespace engine
