/*
 * Turns the four pointer events into phases with a length, which a subclass carries out in
 * Transit, normally by running Blend as a coroutine. The two switches are tested here, so a
 * disabled pair never reaches Transit.
 */
#include "game/ui/TransitionObserverBase.h"

#include <algorithm>

#include "engine/coro/Awaitables.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"

void TransitionObserverBase::Fields(engine::FieldVisitor& visitor) {
    engine::Component::Fields(visitor);
    visitor.Field("animatorUpdateMode", animatorUpdateMode);
    visitor.Field("duration", duration);
    visitor.Field("enableEnterAndExit", enableEnterAndExit);
    visitor.Field("enableDownAndUp", enableDownAndUp);
}

void TransitionObserverBase::OnMoveIn() {
    if (enableEnterAndExit) Transit(Phase::In, duration);
}

void TransitionObserverBase::OnMoveOut() {
    if (enableEnterAndExit) Transit(Phase::Out, duration);
}

void TransitionObserverBase::OnPointDown() {
    if (enableDownAndUp) Transit(Phase::Down, duration * 0.5f);
}

void TransitionObserverBase::OnPointUp() {
    if (enableDownAndUp) Transit(Phase::Up, duration * 0.5f);
}

engine::Task TransitionObserverBase::Blend(float seconds, std::function<void(float)> apply) {
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::WaitForEndOfFrame{};
        if (animatorUpdateMode == engine::AnimatorUpdateMode::Normal)
            elapsed += engine::Time::DeltaTime();
        else if (animatorUpdateMode == engine::AnimatorUpdateMode::UnscaledTime)
            elapsed += engine::Time::UnscaledDeltaTime();
        // A press with `duration` 0.2 blends over 0.1 seconds: frames of 0.04 give 0.4, 0.8 and
        // then 1, capped from 1.2. With `seconds` at zero the loop is skipped, so nothing is
        // divided by zero and only the final call below happens.
        apply(std::min(elapsed / seconds, 1.0f));
    }
    apply(1);
}
