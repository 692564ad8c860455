/*
 * Plays an icon's whole path as one tween sequence on its node: out to a random point, a pause,
 * flight and scaling together, then the callback. The target is a position fixed at the call, so
 * an icon does not follow a target that moves afterwards.
 */
#include "game/effects/ExplodeOutAndFlyObject.h"

#include <cmath>
#include <numbers>
#include <random>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

ENGINE_COMPONENT(ExplodeOutAndFlyObject);

namespace {

// Uniform over the disc's area: the square root keeps points from crowding the centre.
engine::Vector3 RandomInsideUnitCircle() {
    // Seeded once and shared, so icons spawned in the same frame draw successive numbers and
    // scatter.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Half the radius encloses a quarter of the area, and a quarter of the draws land there: the
    // square root of 0.25 is 0.5.
    float radius = std::sqrt(unit(random));
    float angle = unit(random) * 2 * std::numbers::pi_v<float>;
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

}  // namespace

void ExplodeOutAndFlyObject::ExplodeOutAndFly(float range_, float explodeDuration_, engine::Ease explodeEase_,
                                              float stopDuration_, engine::Vector3 targetPos_,
                                              float flyDuration_, engine::Ease flyEase_,
                                              std::function<void()> onMoveEnd_) {
    engine::Node& node = *GetNode();
    node.SetActive(true);
    range = range_;
    explodeDuration = explodeDuration_;
    explodeEase = explodeEase_;
    stopDuration = stopDuration_;
    targetPos = targetPos_;
    flyDuration = flyDuration_;
    flyEase = flyEase_;
    onMoveEnd = std::move(onMoveEnd_);

    // Measured from where the node stands now, so it must be in place before the call. A range of
    // 2 gives a point at most 2 units away, at the same z.
    engine::Vector3 out = node.Position() + RandomInsideUnitCircle() * range;
    engine::Sequence& sequence = engine::MakeSequence(node);
    sequence.Append(engine::DOMove(node, out, explodeDuration).SetEase(explodeEase));
    sequence.AppendInterval(stopDuration);
    sequence.Append(engine::DOMove(node, targetPos, flyDuration).SetEase(flyEase));
    // Join runs the scaling alongside the flight appended just before it, so the icon reaches full
    // size as it arrives.
    sequence.Join(engine::DOScale(node, engine::Vector3::One(), flyDuration));
    sequence.AppendCallback([this] {
        if (onMoveEnd) onMoveEnd();
    });
}
