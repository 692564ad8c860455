/*
 * Measures a target in the mask node's local space, opens a hole around it and closes that hole
 * over shrinkSeconds. Show sets the fixed parameters and the starting radius, then starts Shrink;
 * Shrink moves the radius once a frame and ends in ShrinkEnd, which runs the caller's callback.
 * Points go through the node's inverse transform before they are measured, so the lengths are
 * local to the mask.
 */
#include "game/ui/UIGuideMask.h"

#include <algorithm>
#include <cmath>

#include "engine/coro/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/ui/UIManager.h"

ENGINE_COMPONENT(UIGuideMask);

namespace {
float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

void UIGuideMask::Fields(engine::FieldVisitor& v) {
    Component::Fields(v);
    v.Field("maskImg", maskImg);
    v.Field("radius", radius);
    v.Field("shrinkSeconds", shrinkSeconds);
}

// The target's world x and y are read as a screen point, the way the mask's drawing sees the screen.
engine::Vector3 UIGuideMask::WordToMaskPos(engine::Vector3 world) const {
    engine::Vector3 point = world;
    if (engine::Camera* camera = UIManager::Instance().UICamera())
        point = camera->ScreenToWorldPoint({world.x, world.y, 0});
    return GetNode()->InverseTransformPoint(point);
}

void UIGuideMask::Show(engine::Node& target, std::function<void()> onShrinkEnd_) {
    onShrinkEnd = std::move(onShrinkEnd_);
    engine::Vector3 corners[4];
    target.GetWorldCorners(corners);
    const engine::Vector3 bottomLeft = WordToMaskPos(corners[0]);
    const engine::Vector3 topLeft = WordToMaskPos(corners[1]);
    const engine::Vector3 bottomRight = WordToMaskPos(corners[3]);
    extenY = Distance(bottomLeft, topLeft) / 2;
    extenX = Distance(bottomLeft, bottomRight) / 2;
    engine::Image& mask = *maskImg;
    mask.SetFloat("_EXTENX", extenX);
    mask.SetFloat("_EXTENY", extenY);
    // Halfway along the bottom edge for x and up the left edge for y, which is the centre of an
    // upright rectangle: x from 100 to 300 gives 200.
    const engine::Vector3 center = WordToMaskPos({corners[0].x + (corners[3].x - corners[0].x) / 2,
                                                  corners[0].y + (corners[1].y - corners[0].y) / 2, 0});
    mask.SetVector("_Center", {center.x, center.y, 0, 0});
    engine::Vector3 own[4];
    GetNode()->GetWorldCorners(own);
    // Reaching the node's farthest corner makes the hole start out around the whole node.
    for (engine::Vector3 corner : own)
        circleRadius = std::max(circleRadius, Distance(center, GetNode()->InverseTransformPoint(corner)));
    mask.SetFloat("_Silder", circleRadius);
    StartCoroutine(Shrink());
}

engine::Task UIGuideMask::Shrink() {
    timer = 0;
    while (timer < shrinkSeconds) {
        co_await engine::WaitForEndOfFrame{};
        timer += engine::Time::DeltaTime();
        // The clamp keeps a long last frame from carrying the radius past its goal. From 900 down
        // to 100, half the time gives 900 + (100 - 900) * 0.5 = 500.
        const float t = std::clamp(timer / shrinkSeconds, 0.0f, 1.0f);
        currentRadius = circleRadius + (radius - circleRadius) * t;
        if (maskImg) maskImg->SetFloat("_Silder", currentRadius);
    }
    ShrinkEnd();
}

void UIGuideMask::ShrinkEnd() {
    if (onShrinkEnd) onShrinkEnd();
}
