#pragma once
// The render device on SDL2's renderer: a window's accelerated renderer, or SDL's software renderer
// drawing into memory for headless runs and screenshots. Both run the same drawing code.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/RenderDevice.h"
#include "engine/render/RendererChoice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlRenderDevice : public RenderDevice {
public:
    // Without vsync, because the main loop paces the frames. Accelerated when asked, or when Auto finds a
    // graphics device whose OpenGL is not a software rasteriser; otherwise, or when no accelerated
    // renderer can be made, SDL's software renderer.
    static Result<std::unique_ptr<SdlRenderDevice>> ForWindow(SDL_Window* window, RendererChoice choice);
    // SDL's software renderer on an RGBA surface in memory; needs no display.
    static Result<std::unique_ptr<SdlRenderDevice>> InMemory(int width, int height);

    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int Width() const override;
    int Height() const override;
    void BeginFrame(Color clear) override;
    void BeginPartialFrame(Color clear, const Rect& damage) override;
    void Submit(const DrawList& list) override;
    void EndFrame() override;
    Result<Bitmap> ReadPixels() override;

    // For drawing that goes to SDL directly between Submit and EndFrame, such as the debug console.
    SDL_Renderer* Renderer() const { return renderer; }

private:
    struct UploadedTexture {
        std::weak_ptr<const Bitmap> bitmap;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t version = 0;
        bool uploaded = false;
    };

    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface);
    SDL_Texture* TextureFor(const std::shared_ptr<const Bitmap>& bitmap);
    void Upload(UploadedTexture& entry, const Bitmap& bitmap);
    void PruneTextures();
    void TargetFrameTexture();

    SDL_Renderer* renderer;
    SDL_Window* window;    // null in memory
    SDL_Surface* surface;  // null for a window
    // A window's frame is drawn here and then copied to the screen, because the screen's back buffer
    // cannot be read once presented.
    SDL_Texture* frame = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    // Keyed by identity; the weak pointer tells a live bitmap from a freed one at the same address.
    std::unordered_map<const Bitmap*, UploadedTexture> textures;
    bool geometryErrorLogged = false;
    // The pixels a partial frame redraws, in whole pixels; none in a whole frame.
    std::optional<Rect> damage;
};

}  // namespace engine
