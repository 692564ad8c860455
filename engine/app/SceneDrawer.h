#pragma once
// One frame's drawing, the same for the window and in memory: the canvases, then the overlays (such as
// the debug console), into a device.

#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice;
class Scene;

class SceneDrawer {
public:
    void AddOverlay(std::function<void(RenderDevice&)> overlay) { overlays.push_back(std::move(overlay)); }
    void Draw(Scene& scene, RenderDevice& device);

private:
    DrawList list;
    std::vector<std::function<void(RenderDevice&)>> overlays;
};

}  // namespace engine
