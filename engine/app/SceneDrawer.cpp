#include "engine/app/SceneDrawer.h"

#include <utility>

#include "engine/core/Guarded.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/CanvasRenderer.h"

namespace engine {
namespace {

// A texture keeps its pointer when its pixels change (a text drawn anew), so its version is compared too.
void TextureVersions(const DrawList& list, std::vector<std::uint64_t>& versions) {
    versions.clear();
    for (const DrawCommand& command : list.Commands())
        versions.push_back(command.texture ? command.texture->Version() : 0);
}

}  // namespace

bool SceneDrawer::Draw(Scene& scene, RenderDevice& device) {
    list.Clear();
    CanvasRenderer::Build(scene, list);
    std::vector<std::uint64_t> versions;
    TextureVersions(list, versions);
    if (shown && overlays.empty() && list == drawn && versions == drawnVersions) return false;
    device.BeginFrame(Color::Black());
    device.Submit(list);
    for (auto& overlay : overlays) Guarded([&] { overlay(device); }, [] { return "An overlay"; });
    device.EndFrame();
    std::swap(list, drawn);
    drawnVersions = std::move(versions);
    shown = true;
    return true;
}

}  // namespace engine
