#pragma once
// The frame backend of headless runs, tests and bots: no window and no display; the scene is drawn
// by SDL's software renderer into memory, from where a frame can be saved as PNG.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/FrameBackend.h"
#include "engine/app/SceneDrawer.h"
#include "engine/core/Result.h"
#include "engine/render/SdlRenderDevice.h"

namespace engine {

class HeadlessBackend : public FrameBackend {
public:
    // Sets the Screen to this size.
    static Result<std::unique_ptr<HeadlessBackend>> Create(int width = 540, int height = 960);

    // Input comes from bots and tests, which feed Input themselves; only a quit (a signal) is read here.
    void PollEvents(MainLoop& loop) override;
    bool Draw(Scene& scene) override;
    // Nothing but a signal arrives here, so this only sleeps.
    void WaitForEvents(double seconds) override;

    // Writes the last drawn frame.
    Result<void> SaveScreenshot(const std::filesystem::path& path);

    // Drawn over the canvases in the order added, such as the debug console.
    void AddOverlay(std::function<void(RenderDevice&)> overlay) { drawer.AddOverlay(std::move(overlay)); }
    SdlRenderDevice& Device() { return *device; }

private:
    explicit HeadlessBackend(std::unique_ptr<SdlRenderDevice> device);

    std::unique_ptr<SdlRenderDevice> device;
    SceneDrawer drawer;
};

}  // namespace engine
