#pragma once
// One icon of a burst: moves out to a random point around where it was made, pauses, then flies to its
// target while growing back to full size.

#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

class ExplodeOutAndFlyObject : public engine::Component {
public:
    void ExplodeOutAndFly(float range, float explodeDuration, engine::Ease explodeEase, float stopDuration,
                          engine::Vector3 targetPos, float flyDuration, engine::Ease flyEase,
                          std::function<void()> onMoveEnd);

private:
    float range = 0;
    float explodeDuration = 0;
    engine::Ease explodeEase = engine::Ease::Linear;
    float stopDuration = 0;
    engine::Vector3 targetPos;
    float flyDuration = 0;
    engine::Ease flyEase = engine::Ease::InSine;
    std::function<void()> onMoveEnd;
};
