/*
 * Keeps one process-wide set of timing values that Start resets and BeginFrame recomputes, so the
 * frame getters give the same answer for the whole frame. The clock is borrowed, not owned, so it
 * must outlive its use here or be taken away with Stop first. Once it is gone, both places that
 * read it fall back on the last stored reading.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {
namespace {

struct TimeState {
    const Clock* clock = nullptr;
    double startTime = 0;
    double lastFrameTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1;
    int frameCount = 0;
    double gameTime = 0;
    double unscaledTime = 0;
};

TimeState timeState;

}  // namespace

float Time::DeltaTime() {
    return timeState.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return timeState.unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return timeState.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    timeState.fixedDeltaTime = seconds;
}
float Time::MaximumDeltaTime() {
    return timeState.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    timeState.maximumDeltaTime = seconds;
}
float Time::TimeScale() {
    return timeState.timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale would run game time backwards, so it is raised to 0, which freezes it.
    timeState.timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return timeState.frameCount;
}
double Time::GameTime() {
    return timeState.gameTime;
}
double Time::UnscaledTime() {
    return timeState.unscaledTime;
}

double Time::RealtimeSinceStartup() {
    return (timeState.clock ? timeState.clock->Now() : timeState.lastFrameTime) - timeState.startTime;
}

void Time::Start(const Clock& clock) {
    // The fixed step and the cap survive the reset, so values set before the loop starts stay in
    // force; the time scale returns to 1.
    float fixed = timeState.fixedDeltaTime, maximum = timeState.maximumDeltaTime;
    timeState = TimeState{};
    timeState.fixedDeltaTime = fixed;
    timeState.maximumDeltaTime = maximum;
    timeState.clock = &clock;
    timeState.startTime = timeState.lastFrameTime = clock.Now();
}

void Time::Stop(const Clock& clock) {
    // Stopping a clock that has already been replaced must not detach its successor.
    if (timeState.clock != &clock) return;
    timeState.lastFrameTime = clock.Now();
    timeState.clock = nullptr;
}

void Time::BeginFrame() {
    // Without a clock the difference is 0: frames are still counted, but no time passes.
    double now = timeState.clock ? timeState.clock->Now() : timeState.lastFrameTime;
    double raw = std::max(0.0, now - timeState.lastFrameTime);
    timeState.lastFrameTime = now;
    timeState.unscaledDeltaTime = static_cast<float>(raw);
    // The cap comes before the scale: with the default cap, a 2 s frame at scale 0.5 gives 1/3 *
    // 0.5 = 1/6 s.
    timeState.deltaTime =
        std::min(timeState.unscaledDeltaTime, timeState.maximumDeltaTime) * timeState.timeScale;
    timeState.gameTime += timeState.deltaTime;
    timeState.unscaledTime += timeState.unscaledDeltaTime;
    ++timeState.frameCount;
}

}  // namespace engine
