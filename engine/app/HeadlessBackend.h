#pragma once
// The frame backend of headless runs, tests and bots: no window and no display; the scene is drawn
// by SDL's software renderer into memory, from where a frame can be saved as PNG.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/app/FrameBackend.h"
#include "engine/app/SceneDrawer.h"
#include "engine/render/Bitmap.h"
#include "engine/core/Result.h"
#include "engine/render/SdlRenderDevice.h"

namespace engine {

class HeadlessBackend : public FrameBackend {
public:
    // Sets the Screen to this size.
    static Result<std::unique_ptr<HeadlessBackend>> Create(int width = 540, int height = 960);

    // Input comes from bots and tests, which feed Input themselves; only a quit (a signal) is read here.
    void PollEvents(MainLoop& loop) override;
    // Draws the frame, or with DrawWhenRead only notes the scene to draw once its pixels are read.
    bool Draw(Scene& scene) override;
    // Drawing in memory is most of a headless frame's cost, and a test or a bot looks at few frames:
    // the frame is then drawn only when ReadPixels asks for it, as the scene stands at that moment.
    void DrawWhenRead(bool value) { drawWhenRead = value; }
    // The last frame's pixels, drawn first if it was not yet.
    Result<Bitmap> ReadPixels();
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
    bool drawWhenRead = false;
    Scene* undrawn = nullptr;
};

}  // namespace engine
