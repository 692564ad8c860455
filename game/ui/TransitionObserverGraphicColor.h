#pragma once
// Blends one drawable's colour as the pointer enters, leaves, presses and releases its control.

#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/ui/TransitionObserverBase.h"

class TransitionObserverGraphicColor : public TransitionObserverBase {
public:
    // Blends from the current colour, taking over from a blend that is still running.
    void ColorTo(engine::Color color, float duration);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Transit(Phase phase, float seconds) override;

private:
    engine::Ref<engine::Graphic> graphic;
    engine::Color colorIn{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    engine::Color colorOut = engine::Color::White();
    engine::Color colorDown{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    engine::Color colorUp = engine::Color::White();
    engine::Coroutine running;
};
