#include "engine/app/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/FrameBackend.h"
#include "engine/app/Input.h"
#include "engine/core/Guarded.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/LayoutSystem.h"

namespace engine {

MainLoop::MainLoop(Scene& scene_, const Clock& clock_) : scene(scene_), clock(clock_) {
    Time::Start(clock);
}

// The clock may go with the loop; time must not be read from it after that.
MainLoop::~MainLoop() {
    Time::Stop(clock);
}

void MainLoop::RunFrame() {
    Time::BeginFrame();
    Input::BeginFrame();
    if (backend) Guarded([&] { backend->PollEvents(*this); }, [] { return "Platform event handling"; });
    for (auto& poll : services) Guarded(poll, [] { return "A frame service"; });
    DeliverHostMessages();
    scene.RunUpdate();
    scene.Coroutines().RunTimedPass();
    scene.AdvanceAnimation(Time::DeltaTime(), Time::UnscaledDeltaTime());
    scene.RunLateUpdate();
    LayoutSystem::Run(scene);
    lastFrameDrawn = false;
    if (backend) Guarded([&] { lastFrameDrawn = backend->Draw(scene); }, [] { return "Drawing"; });
    scene.Coroutines().RunEndOfFramePass();
    scene.ProcessDestroyQueue();
}

namespace {

// A tenth of a second of frames that showed nothing new. Whatever changes the picture without an event or
// a sequence's timed wait (an update that counts down, a reply) is then seen within a rest frame; input
// and timed waits wake the loop at once. The rest frame is shorter than the longest frame step, so game
// time keeps pace with the clock across it.
constexpr int FramesBeforeRest = 6;
constexpr double RestFrameSeconds = 1.0 / 10;

void SleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

void MainLoop::Run() {
    int unchangedFrames = 0;
    while (!quitRequested) {
        const double frameStart = clock.Now();
        RunFrame();
        if (targetFrameRate <= 0) continue;
        unchangedFrames = lastFrameDrawn ? 0 : unchangedFrames + 1;
        const double shortest = 1.0 / targetFrameRate;
        if (backend && unchangedFrames >= FramesBeforeRest && RestFrameSeconds > shortest) {
            const double restEnd = frameStart + RestFrameSeconds;
            const double now = clock.Now();
            backend->WaitForEvents(std::min(restEnd, now + scene.Coroutines().SecondsToNextTimedWait()) - now);
        }
        SleepFor(frameStart + shortest - clock.Now());
    }
}

void MainLoop::DeliverHostMessages() {
    for (auto& message : messages.TakeAll()) {
        Node* node = scene.FindActiveByName(message.objectName);
        if (!node) {
            Log::Error("SendMessage " + message.methodName + ": no active object named " +
                       message.objectName);
            continue;
        }
        bool delivered = false;
        std::vector<Ref<Component>> components;
        for (auto& c : node->Components()) components.emplace_back(c.get());
        for (auto& ref : components) {
            Component* c = ref.Get();
            if (!c || !c->Type() || !c->Type()->HasMethod(message.methodName)) continue;
            delivered = true;
            Guarded([&] { c->Type()->Invoke(*c, message.methodName, message.text); },
                    [&] {
                        return "Host message " + message.methodName + " to " + c->TypeName() + " on " +
                               node->Path();
                    });
        }
        if (!delivered)
            Log::Error("SendMessage: no component on " + message.objectName + " has a method " +
                       message.methodName);
    }
}

void MainLoop::NotifyPause(bool paused) {
    scene.ForEachActiveComponent([&](Component& c) {
        Guarded([&] { c.OnApplicationPause(paused); },
                [&] { return "OnApplicationPause of " + c.TypeName() + " on " + c.GetNode()->Path(); });
    });
}

void MainLoop::RequestQuit() {
    if (quitRequested) return;
    quitRequested = true;
    scene.ForEachActiveComponent([&](Component& c) {
        Guarded([&] { c.OnApplicationQuit(); },
                [&] { return "OnApplicationQuit of " + c.TypeName() + " on " + c.GetNode()->Path(); });
    });
}

}  // namespace engine
