#include "engine/app/SceneDrawer.h"

#include "engine/core/Guarded.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {

void SceneDrawer::Draw(Scene& scene, RenderDevice& device) {
    list.Clear();
    CanvasRenderer::Build(scene, list);
    device.BeginFrame(Color::Black());
    device.Submit(list);
    for (auto& overlay : overlays) Guarded([&] { overlay(device); }, [] { return "An overlay"; });
    device.EndFrame();
}

}  // namespace engine
