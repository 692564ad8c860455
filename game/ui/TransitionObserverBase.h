#pragma once
// Base of the components that blend a control's look as the pointer enters, leaves, presses and
// releases it: which of those it reacts to, how long a blend lasts, and on which time it runs.

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/coro/Task.h"
#include "engine/scene/Component.h"
#include "game/ui/ITransitionObserver.h"

class TransitionObserverBase : public engine::Component, public ITransitionObserver {
public:
    // Enter and leave blend over `duration`; press and release, over half of it.
    void OnMoveIn() override;
    void OnMoveOut() override;
    void OnPointDown() override;
    void OnPointUp() override;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    enum class Phase { In, Out, Down, Up };

    virtual void Transit(Phase phase, float seconds) = 0;

    // Calls `apply` at the end of every frame with the part of `seconds` passed so far, capped at 1, and
    // lastly with exactly 1. Only normal and unscaled time advance it.
    engine::Task Blend(float seconds, std::function<void(float)> apply);

private:
    engine::AnimatorUpdateMode animatorUpdateMode = engine::AnimatorUpdateMode::Normal;
    float duration = 0.2f;
    bool enableEnterAndExit = true;
    bool enableDownAndUp = true;
};
