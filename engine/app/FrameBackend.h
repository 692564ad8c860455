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
    // Draws; must not change the scene's state. Whether the picture changed: a frame that would show
    // what is already on screen is not drawn again.
    virtual bool Draw(Scene& scene) = 0;
    // Returns when a platform event arrives or `seconds` have passed, whichever comes first.
    virtual void WaitForEvents(double seconds) = 0;
};

}  // namespace engine
