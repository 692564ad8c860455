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

TimeState state;

}  // namespace

float Time::DeltaTime() {
    return state.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return state.unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return state.fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    state.fixedDeltaTime = seconds;
}
float Time::MaximumDeltaTime() {
    return state.maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    state.maximumDeltaTime = seconds;
}
float Time::TimeScale() {
    return state.timeScale;
}
void Time::SetTimeScale(float scale) {
    state.timeScale = std::max(0.0f, scale);
}
int Time::FrameCount() {
    return state.frameCount;
}
double Time::GameTime() {
    return state.gameTime;
}
double Time::UnscaledTime() {
    return state.unscaledTime;
}

double Time::RealtimeSinceStartup() {
    return state.clock ? state.clock->Now() - state.startTime : 0;
}

void Time::Start(const Clock& clock) {
    float fixed = state.fixedDeltaTime, maximum = state.maximumDeltaTime;
    state = TimeState{};
    state.fixedDeltaTime = fixed;
    state.maximumDeltaTime = maximum;
    state.clock = &clock;
    state.startTime = state.lastFrameTime = clock.Now();
}

void Time::BeginFrame() {
    double now = state.clock ? state.clock->Now() : state.lastFrameTime;
    double raw = std::max(0.0, now - state.lastFrameTime);
    state.lastFrameTime = now;
    state.unscaledDeltaTime = static_cast<float>(raw);
    state.deltaTime = std::min(state.unscaledDeltaTime, state.maximumDeltaTime) * state.timeScale;
    state.gameTime += state.deltaTime;
    state.unscaledTime += state.unscaledDeltaTime;
    ++state.frameCount;
}

}  // namespace engine
