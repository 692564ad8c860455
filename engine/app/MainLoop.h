#pragma once
// The frame loop. One frame: platform events and input, queued host messages, update, sequences
// waiting for the next frame or for time, tweens and animators, late update, layout and drawing,
// sequences waiting for the end of the frame, deferred destruction.

#include <functional>
#include <vector>

#include "engine/app/HostMessageQueue.h"

namespace engine {

class Clock;
class FrameBackend;
class Scene;

class MainLoop {
public:
    MainLoop(Scene& scene, const Clock& clock);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Without a backend the loop neither polls events nor draws (tests, bots without a screen).
    void SetBackend(FrameBackend* value) { backend = value; }
    // Polled once per frame right after the platform events, e.g. the HTTP client.
    void AddFrameService(std::function<void()> poll) { services.push_back(std::move(poll)); }
    HostMessageQueue& Messages() { return messages; }
    Scene& GetScene() { return scene; }

    void RunFrame();
    // Runs frames until quit, sleeping to keep the target frame rate. Once the picture has stood still
    // for a while, frames come at a rest rate instead, and any platform event brings the next one at once.
    void Run();
    // Frames per second; 0 or less runs as fast as it can.
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return targetFrameRate; }

    // From the platform: the app went to the background (true) or came back (false).
    void NotifyPause(bool paused);
    // Tells every component the app is quitting and ends Run after this frame.
    void RequestQuit();
    bool QuitRequested() const { return quitRequested; }

private:
    void DeliverHostMessages();

    Scene& scene;
    const Clock& clock;
    FrameBackend* backend = nullptr;
    std::vector<std::function<void()>> services;
    HostMessageQueue messages;
    int targetFrameRate = 60;
    bool quitRequested = false;
    bool lastFrameDrawn = false;
};

}  // namespace engine
