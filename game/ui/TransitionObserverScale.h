#pragma once
// Grows a node while the pointer is over its control and shrinks it while pressed.

#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "game/ui/TransitionObserverBase.h"

class TransitionObserverScale : public TransitionObserverBase {
public:
    // Blends the target's local scale from where it is, taking over from a blend that is still running.
    void ScaleTo(engine::Vector3 scale, float duration);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Transit(Phase phase, float seconds) override;

private:
    engine::Ref<engine::Node> trTarget;
    float shrinkScale = 0.9f;
    float magnifyScale = 1.1f;
    engine::Coroutine running;
};
