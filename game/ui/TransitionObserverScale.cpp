/*
 * Maps each phase to a scale and blends the target node to it from whatever scale it has at that
 * moment. One coroutine handle is kept, and the old blend is stopped before the new one starts so
 * that two never write the scale together.
 */
#include "game/ui/TransitionObserverScale.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(TransitionObserverScale);

void TransitionObserverScale::Fields(engine::FieldVisitor& visitor) {
    TransitionObserverBase::Fields(visitor);
    visitor.Field("trTarget", trTarget);
    visitor.Field("shrinkScale", shrinkScale);
    visitor.Field("magnifyScale", magnifyScale);
}

void TransitionObserverScale::Transit(Phase phase, float seconds) {
    switch (phase) {
        case Phase::In:
            return ScaleTo({magnifyScale, magnifyScale, 1}, seconds);
        case Phase::Out:
            // Leaving and releasing both end at a scale of one, not at a scale remembered from the
            // target.
            return ScaleTo(engine::Vector3::One(), seconds);
        case Phase::Down:
            return ScaleTo({shrinkScale, shrinkScale, 1}, seconds);
        case Phase::Up:
            return ScaleTo(engine::Vector3::One(), seconds);
    }
}

void TransitionObserverScale::ScaleTo(engine::Vector3 scale, float duration) {
    StopCoroutine(running);
    running = {};
    if (!trTarget) {
        Dbg::LogError("TransitionObserverScale on " + GetNode()->Path() + " has no target");
        return;
    }
    engine::Vector3 from = trTarget->LocalScale();
    // A press at 1.1 with `shrinkScale` 0.9 passes 1.0 halfway; the last step sets the exact
    // scale.
    running = StartCoroutine(Blend(duration, [target = trTarget, from, scale](float t) {
        if (target) target->SetLocalScale(t < 1 ? engine::Vector3::Lerp(from, scale, t) : scale);
    }));
}
