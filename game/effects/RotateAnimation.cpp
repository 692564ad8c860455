/*
 * Adds speed times frame time to one local Euler angle of the component's node, writing the other
 * two back as read. Awake takes the node reference that Update needs.
 */
#include "game/effects/RotateAnimation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(RotateAnimation);

void RotateAnimation::Fields(engine::FieldVisitor& visitor) {
    Component::Fields(visitor);
    visitor.Field("speed", speed);
    visitor.Field("direction", direction);
    visitor.Field("axis", axis);
}

void RotateAnimation::Awake() {
    tr = engine::Ref<engine::Node>(GetNode());
}

void RotateAnimation::Update() {
    if (!tr) return;
    // Angles grow anticlockwise, y being up.
    float step = speed * engine::Time::DeltaTime() * (direction == Direction::Clockwise ? -1.0f : 1.0f);
    engine::Vector3 angles = tr->LocalEulerAngles();
    // With the default fields, a frame of 0.02 s takes 2 degrees off z.
    switch (axis) {
        case Axis::X:
            angles.x += step;
            break;
        case Axis::Y:
            angles.y += step;
            break;
        case Axis::Z:
            angles.z += step;
            break;
    }
    tr->SetLocalEulerAngles(angles);
}
