#pragma once
// The desktop and phone frame backend: an SDL window with its renderer. Delivers SDL's events to
// Input and the main loop, and draws the scene's canvases and then the overlays to the window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameBackend.h"
#include "engine/app/SceneDrawer.h"
#include "engine/app/SdlEventMapper.h"
#include "engine/core/Result.h"
#include "engine/math/Rect.h"
#include "engine/render/SdlRenderDevice.h"

struct SDL_Window;

namespace engine {

class SdlWindowBackend : public FrameBackend {
public:
    // The size is in window points; on a high-density screen the drawing surface has more pixels.
    static Result<std::unique_ptr<SdlWindowBackend>> Create(const std::string& title,
                                                            RendererChoice renderer = RendererChoice::Auto,
                                                            int width = 540, int height = 960);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    void PollEvents(MainLoop& loop) override;
    bool Draw(Scene& scene) override;
    void WaitForEvents(double seconds) override;

    // Drawn over the canvases in the order added, such as the debug console.
    void AddOverlay(std::function<void(RenderDevice&)> overlay) { drawer.AddOverlay(std::move(overlay)); }
    SdlRenderDevice& Device() { return *device; }
    SDL_Window* Window() const { return window; }

private:
    SdlWindowBackend(SDL_Window* window, std::unique_ptr<SdlRenderDevice> device);
    void UpdateScreen();
    void FollowTextInputRequest();

    SDL_Window* window;
    std::unique_ptr<SdlRenderDevice> device;
    SdlEventMapper events;
    SceneDrawer drawer;
    // The input method's area as last told to SDL.
    Rect textInputArea;
};

}  // namespace engine
