#pragma once
// The tuning of one burst of flying icons, set on its group in the window template.

#include "engine/tween/Ease.h"

namespace engine {
class FieldVisitor;
}

struct ExplodeOutAndFlyConfig {
    float spawnInterval = 0;
    // The radius of the explosion, in world units.
    float range = 2;
    float explodeOutDuration = 0.5f;
    engine::Ease explodeEase = engine::Ease::Linear;
    float explodeOutPauseDuration = 0;
    // Added to the pause once per icon index.
    float explodeOutPauseInterval = 0;
    float flyDuration = 0.3f;
    // Added to the flight once per icon index, so that icons spawned together still arrive one by one.
    float flyInterval = 0.1f;
    engine::Ease flyEase = engine::Ease::InSine;
    bool scaleTarget = true;
    float scaleDuration = 0.1f;

    void Fields(engine::FieldVisitor& visitor);
};
