#pragma once
// The render device on SDL2's renderer: a window's accelerated renderer, or SDL's software renderer
// drawing into memory for headless runs and screenshots. Both run the same drawing code, which keeps each
// texture shrunk to the list's texture scale where it is drawn no larger, so a frame copies without a
// stretch.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/RendererChoice.h"

struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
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
    using Texel = std::array<std::uint8_t, 4>;
    // One texture made from a bitmap, at the bitmap's size or shrunk.
    struct TextureCopy {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // Made for the bitmap's current version, or tried and failed (logged once).
        bool current = false;
        std::uint64_t lastDrawnFrame = 0;
    };
    struct UploadedTexture {
        std::weak_ptr<const Bitmap> bitmap;
        std::uint64_t version = 0;
        // Each copy is made when something is first drawn from it; `shrunk` is at `shrunkScale`.
        TextureCopy full;
        TextureCopy shrunk;
        float shrunkScale = 1;
        // Regions of the bitmap (left, top, right, bottom in texels) drawn stretched, with their one
        // colour if they have one.
        std::map<std::array<int, 4>, std::optional<Texel>> uniformRegions;
    };

    SdlRenderDevice(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface);
    UploadedTexture& EntryFor(const std::shared_ptr<const Bitmap>& bitmap);
    // The copy to draw the bitmap from where it appears at `drawnScale` screen pixels per texel while
    // the list's pictures are at `textureScale`; null when it cannot be made.
    TextureCopy* CopyFor(UploadedTexture& entry, const Bitmap& bitmap, float drawnScale, float textureScale);
    // The one colour of the texels from `from` to `to` (0..1 across the bitmap), if they have one.
    std::optional<Texel> UniformTexel(UploadedTexture& entry, const Bitmap& bitmap, SDL_FPoint from,
                                      SDL_FPoint to);
    bool Make(TextureCopy& copy, const Bitmap& pixels);
    void Destroy(TextureCopy& copy);
    void SubmitTextured(const std::vector<SDL_Vertex>& vertices, const std::uint32_t* idx,
                        std::uint32_t count, const std::shared_ptr<const Bitmap>& bitmap, float textureScale);
    void Draw(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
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
    // Counts the frames begun, for letting go of copies that nothing draws from any more.
    std::uint64_t frameNumber = 0;
    bool geometryErrorLogged = false;
    // The pixels a partial frame redraws, in whole pixels; none in a whole frame.
    std::optional<Rect> damage;
};

}  // namespace engine
