#pragma once
// A scene and its main loop on a fake clock, stepped frame by frame: how tests and bots run the game.

#include "engine/app/MainLoop.h"
#include "engine/scene/Scene.h"
#include "engine/time/FakeClock.h"

namespace engine {

class HeadlessRunner {
public:
    HeadlessRunner() : loop(scene, clock) {}

    Scene& GetScene() { return scene; }
    MainLoop& Loop() { return loop; }
    FakeClock& Clock() { return clock; }

    // Moves the clock by `frameSeconds` before each frame.
    void Step(int frames = 1, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(frameSeconds);
            loop.RunFrame();
        }
    }

private:
    // The clock outlives the scene, whose components may read time while being destroyed.
    FakeClock clock;
    Scene scene;
    MainLoop loop;
};

}  // namespace engine
