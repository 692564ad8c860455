/*
 * Fits each root canvas to the screen, centred and unscaled, and only then rebuilds the marked
 * layouts, so that fitters work with this frame's canvas sizes.
 */
#include "engine/ui/LayoutSystem.h"

#include "engine/app/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

void LayoutSystem::Run(Scene& scene) {
    Vector2 screen{float(Screen::Width()), float(Screen::Height())};
    for (int i = 0; i < scene.RootCount(); ++i) {
        Node* root = scene.GetRoot(i);
        auto* canvas = root->GetComponent<Canvas>();
        if (!canvas) continue;
        auto* scaler = root->GetComponent<CanvasScaler>();
        float ppu = scaler ? scaler->ScaleFactor(screen) : 1.0f;
        // Pixels to canvas units: a 1920 by 1080 screen at factor 1.5 gives a canvas of 1280 by
        // 720.
        Vector2 size = screen / ppu;
        root->SetAnchorMin({0.5f, 0.5f});
        root->SetAnchorMax({0.5f, 0.5f});
        root->SetPivot({0.5f, 0.5f});
        root->SetAnchoredPosition({0, 0});
        root->SetSizeDelta(size);
        root->SetLocalScale({1, 1, 1});
        canvas->SetMetrics(size, ppu, screen);
        // The orthographic size is half the view's height, so 720 units need 360.
        if (Camera* camera = canvas->WorldCamera()) camera->SetOrthographicSize(size.y / 2);
    }
    LayoutRebuilder::RebuildPending(scene);
}

}  // namespace engine
