/*
 * Groups one switch with a speed and a maximum per axis; UIBaseWindow exposes the group as one
 * nested field and reads it each time it turns its node.
 */
#pragma once
// How far a window tilts with the device's acceleration.

#include "engine/scene/FieldVisitor.h"

struct RotateConfig {
    bool allowRotate = true;
    float rotateXSpeed = 1.0f;
    float rotateYSpeed = 1.0f;
    float maxRotationX = 180.0f;
    float maxRotationY = 180.0f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("allowRotate", allowRotate);
        v.Field("rotateXSpeed", rotateXSpeed);
        v.Field("rotateYSpeed", rotateYSpeed);
        v.Field("maxRotationX", maxRotationX);
        v.Field("maxRotationY", maxRotationY);
    }
};
