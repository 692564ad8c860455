#pragma once
// One frame's drawing, the same for the window and in memory: the canvases, then the overlays (such as
// the debug console), into a device. Only what changed is drawn: a frame whose draw list is the one
// already drawn, texture contents included, is skipped, and one where only some triangles moved or were
// repainted redraws the rectangle around them, so that a picture at rest or a small animation costs
// little.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class RenderDevice;
class Scene;

class SceneDrawer {
public:
    // An overlay draws straight into the device, so with one the drawer cannot know that a frame is
    // unchanged and draws every frame.
    void AddOverlay(std::function<void(RenderDevice&)> overlay) { overlays.push_back(std::move(overlay)); }
    // Whether it drew; it does not when the frame would be the one on screen.
    bool Draw(Scene& scene, RenderDevice& device);
    // The device lost what it showed (a window uncovered or resized): the next frame is drawn whatever.
    void Invalidate() { shown = false; }

private:
    struct Change {
        enum class Kind { None, Area, Whole };
        Kind kind;
        Rect area;
    };
    // What differs between `list` (with the texture versions of its commands) and what was drawn last.
    Change Compare(const std::vector<std::uint64_t>& versions) const;

    DrawList list;
    DrawList drawn;
    std::vector<std::uint64_t> drawnVersions;
    bool shown = false;
    std::vector<std::function<void(RenderDevice&)>> overlays;
};

}  // namespace engine
