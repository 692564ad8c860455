#pragma once
// Fits the camera of its node to the screen's shape so that the visible world is always 10.8 units wide.

#include "engine/core/Ref.h"
#include "engine/ui/Camera.h"
#include "game/resources/OptimizedComponent.h"

class CameraScaler : public OptimizedComponent {
public:
    void AdjustOrthographic();

protected:
    void Awake() override;

private:
    engine::Ref<engine::Camera> camera;
};
