#pragma once
// What the main loop asks of the platform once per frame: deliver its events (input, pause,
// quit) and draw the scene. A window backend and a headless one implement it.

namespace engine {

class MainLoop;
class Scene;

class FrameBackend {
public:
    virtual ~FrameBackend() = default;
    virtual void PollEvents(MainLoop& loop) = 0;
    // Lays out and draws; must not change the scene's state.
    virtual void Draw(Scene& scene) = 0;
};

}  // namespace engine
