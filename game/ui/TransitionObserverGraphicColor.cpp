/*
 * Maps each phase to a configured colour and blends the graphic to it, with a single coroutine
 * handle so that one blend at most is in progress. Each blend starts from the colour showing at
 * that moment, so an interrupted one continues without a jump.
 */
#include "game/ui/TransitionObserverGraphicColor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "game/debug/Dbg.h"

ENGINE_COMPONENT(TransitionObserverGraphicColor);

void TransitionObserverGraphicColor::Fields(engine::FieldVisitor& visitor) {
    TransitionObserverBase::Fields(visitor);
    visitor.Field("graphic", graphic);
    visitor.Field("colorIn", colorIn);
    visitor.Field("colorOut", colorOut);
    visitor.Field("colorDown", colorDown);
    visitor.Field("colorUp", colorUp);
}

void TransitionObserverGraphicColor::Transit(Phase phase, float seconds) {
    switch (phase) {
        case Phase::In:
            return ColorTo(colorIn, seconds);
        case Phase::Out:
            return ColorTo(colorOut, seconds);
        case Phase::Down:
            return ColorTo(colorDown, seconds);
        case Phase::Up:
            return ColorTo(colorUp, seconds);
    }
}

void TransitionObserverGraphicColor::ColorTo(engine::Color color, float duration) {
    // Stopped before the new blend starts, or both would write the colour each frame.
    StopCoroutine(running);
    running = {};
    if (!graphic) {
        Dbg::LogError("TransitionObserverGraphicColor on " + GetNode()->Path() + " has no graphic");
        return;
    }
    engine::Color from = graphic->GetColor();
    running = StartCoroutine(Blend(duration, [target = graphic, from, color](float t) {
        // The reference is checked at every step because the graphic may go away during the blend.
        // The last step sets the exact colour instead of an interpolated one.
        if (target) target->SetColor(t < 1 ? engine::Color::Lerp(from, color, t) : color);
    }));
}
