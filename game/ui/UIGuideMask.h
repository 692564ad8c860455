#pragma once
// A dark mask with a hole that shrinks onto a target: sets the mask image's parameters for the hole's
// centre, the target's half extents and the hole's radius, which the mask's drawing reads.

#include <functional>

#include "engine/coro/Task.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/resources/OptimizedComponent.h"

class UIGuideMask : public OptimizedComponent {
public:
    void Fields(engine::FieldVisitor& v) override;

    void Show(engine::Node& target, std::function<void()> onShrinkEnd);
    // The image whose parameters carry the mask's shape.
    engine::Image* MaskMaterial() const { return maskImg.Get(); }
    void ShrinkEnd();

    float CurrentRadius() const { return currentRadius; }

private:
    engine::Task Shrink();
    engine::Vector3 WordToMaskPos(engine::Vector3 world) const;

    engine::Ref<engine::Image> maskImg;
    float radius = 0;
    float circleRadius = 0;
    float extenX = 0;
    float extenY = 0;
    std::function<void()> onShrinkEnd;
    float currentRadius = 0;
    float timer = 0;
    float shrinkSeconds = 1;
};
