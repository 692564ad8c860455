/*
 * Tints a whole group of graphics by multiplying each one's remembered colour with the phase's
 * colour. The group and its colours are gathered on the first blend and kept, and each graphic
 * then gets its own coroutine, all of which are stopped when the next phase begins.
 */
#include "game/ui/TransitionObserverGraphicGroupColor.h"

#include <cstddef>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

ENGINE_COMPONENT(TransitionObserverGraphicGroupColor);

void TransitionObserverGraphicGroupColor::Fields(engine::FieldVisitor& visitor) {
    TransitionObserverBase::Fields(visitor);
    visitor.Field("colorIn", colorIn);
    visitor.Field("colorOut", colorOut);
    visitor.Field("colorDown", colorDown);
    visitor.Field("colorUp", colorUp);
}

void TransitionObserverGraphicGroupColor::Transit(Phase phase, float seconds) {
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

void TransitionObserverGraphicGroupColor::ColorTo(engine::Color color, float duration) {
    for (engine::Coroutine c : running) StopCoroutine(c);
    running.clear();
    // Gathered once, before this component has tinted anything; reading the colours again later
    // would take tinted ones as the base and darken them further each time.
    if (!collected) {
        collected = true;
        std::vector<engine::Graphic*> found;
        GetNode()->GetComponentsInChildren(found, true);
        for (engine::Graphic* g : found) {
            _graphics.emplace_back(g);
            colors.push_back(g->GetColor());
        }
    }
    for (std::size_t i = 0; i < _graphics.size(); ++i) {
        engine::Ref<engine::Graphic> target = _graphics[i];
        // A graphic that is gone is skipped but not erased, because `_graphics` and `colors` are
        // matched by index.
        if (!target) continue;
        engine::Color from = target->GetColor();
        // A channel first seen at 0.5 goes to about 0.39 under the default `colorDown` (200/255),
        // and back to 0.5 under white.
        engine::Color to = colors[i] * color;
        running.push_back(StartCoroutine(Blend(duration, [target, from, to](float t) {
            if (target) target->SetColor(t < 1 ? engine::Color::Lerp(from, to, t) : to);
        })));
    }
}
