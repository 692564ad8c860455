#pragma once
// Blends every drawable on its node and below as the pointer enters, leaves, presses and releases the
// control, each relative to the colour it had when first seen.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/coro/Coroutine.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/ui/TransitionObserverBase.h"

class TransitionObserverGraphicGroupColor : public TransitionObserverBase {
public:
    // Blends each drawable from its current colour to its first-seen colour times `color`, taking over
    // from the blends that are still running.
    void ColorTo(engine::Color color, float duration);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Transit(Phase phase, float seconds) override;

private:
    engine::Color colorIn{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    engine::Color colorOut = engine::Color::White();
    engine::Color colorDown{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    engine::Color colorUp = engine::Color::White();
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    std::vector<engine::Color> colors;
    bool collected = false;
    std::vector<engine::Coroutine> running;
};
