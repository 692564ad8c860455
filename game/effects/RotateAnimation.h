/*
 * A component whose speed, direction and axis fields set the turn that its update adds to the
 * node.
 */
#pragma once
// Turns its node steadily about one axis.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

class RotateAnimation : public engine::Component {
public:
    enum class Direction { Clockwise = 0, Anticlockwise = 1 };
    enum class Axis { X = 0, Y = 1, Z = 2 };

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Degrees per second.
    float speed = 100;
    Direction direction = Direction::Clockwise;
    Axis axis = Axis::Z;
    // Set in Awake; Update does nothing while it is empty.
    engine::Ref<engine::Node> tr;
};
