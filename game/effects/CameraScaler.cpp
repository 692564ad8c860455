/*
 * Sets the camera's orthographic size from the screen's proportions on Awake, and again when
 * AdjustOrthographic is called after a change of screen size.
 */
#include "game/effects/CameraScaler.h"

#include "engine/app/Screen.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_COMPONENT(CameraScaler);

namespace {
constexpr float HalfWorldWidth = 5.4f;
}

void CameraScaler::Awake() {
    camera = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    AdjustOrthographic();
}

void CameraScaler::AdjustOrthographic() {
    if (!camera) {
        engine::Log::Error("CameraScaler " + GetNode()->Path() + " has no camera");
        return;
    }
    // Before the backend has reported a size there is no shape to fit.
    if (engine::Screen::Width() <= 0) return;
    // The size is half the visible height: a 1080 by 1920 screen gets 1920 * 5.4 / 1080 = 9.6.
    camera->SetOrthographicSize(static_cast<float>(engine::Screen::Height()) * HalfWorldWidth /
                                static_cast<float>(engine::Screen::Width()));
}
