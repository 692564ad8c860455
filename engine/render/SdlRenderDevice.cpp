#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::string SdlError() {
    return SDL_GetError();
}

SDL_Color ToSdl(Color c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// Rounding both edges makes clips that share an edge share a pixel boundary.
SDL_Rect PixelRect(const Rect& r) {
    int left = int(std::lround(r.x));
    int top = int(std::lround(r.y));
    return {left, top, int(std::lround(r.x + r.width)) - left, int(std::lround(r.y + r.height)) - top};
}

// A graphics device the system could drive: a DRM render node, or the proprietary NVIDIA driver's node.
// Elsewhere than Linux there is always one.
bool GraphicsDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return std::filesystem::exists("/dev/nvidia0", error);
#else
    return true;
#endif
}

// The name of the software rasteriser behind an OpenGL renderer, or empty when OpenGL runs on hardware
// (or the renderer is not OpenGL at all). The renderer's context is current once it is made.
std::string SoftwareGlRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl"))
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int GlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (!name) return {};
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (text.find(software) != std::string::npos) return text;
    return {};
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Appends the two triangles idx[0..2] and idx[3..5] again if together they make an upright rectangle of
// one colour; false, appending nothing, otherwise.
bool AppendRectangle(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx, std::vector<int>& out) {
    std::array<int, 4> corners{};
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (idx[i] >= v.size()) return false;  // left for SDL to refuse
        int k = int(idx[i]);
        if (std::find(corners.begin(), corners.begin() + count, k) != corners.begin() + count) continue;
        if (count == 4) return false;
        corners[count++] = k;
    }
    if (count != 4) return false;
    float left = v[corners[0]].position.x, right = left, top = v[corners[0]].position.y, bottom = top;
    for (int k : corners) {
        left = std::min(left, v[k].position.x);
        right = std::max(right, v[k].position.x);
        top = std::min(top, v[k].position.y);
        bottom = std::max(bottom, v[k].position.y);
    }
    if (!(left < right && top < bottom)) return false;
    // By position: top-left, top-right, bottom-left, bottom-right.
    std::array<int, 4> at{-1, -1, -1, -1};
    for (int k : corners) {
        const SDL_FPoint& p = v[k].position;
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return false;
        int& slot = at[(p.y == bottom ? 2 : 0) + (p.x == right ? 1 : 0)];
        if (slot != -1) return false;
        slot = k;
    }
    auto [tl, tr, bl, br] = at;
    for (int k : corners)
        if (!SameColor(v[k].color, v[tl].color)) return false;
    // Sharing a diagonal, and so having one further corner each, the triangles cover the rectangle.
    auto inFirst = [&](int k) { return std::find(idx, idx + 3, std::uint32_t(k)) != idx + 3; };
    auto inSecond = [&](int k) { return std::find(idx + 3, idx + 6, std::uint32_t(k)) != idx + 6; };
    bool sharesMainDiagonal = inFirst(tl) && inSecond(tl) && inFirst(br) && inSecond(br);
    bool sharesOtherDiagonal = inFirst(tr) && inSecond(tr) && inFirst(bl) && inSecond(bl);
    if (!sharesMainDiagonal && !sharesOtherDiagonal) return false;
    const SDL_FPoint &uvTl = v[tl].tex_coord, &uvTr = v[tr].tex_coord, &uvBl = v[bl].tex_coord,
                     &uvBr = v[br].tex_coord;
    bool textureUpright = uvTl.x == uvBl.x && uvTr.x == uvBr.x && uvTl.y == uvTr.y && uvBl.y == uvBr.y;
    if (textureUpright)
        out.insert(out.end(), {tl, tr, br, tl, br, bl});
    else
        out.insert(out.end(), {tr, br, bl, tr, bl, tl});
    return true;
}

// SDL's software renderer draws two triangles that make an upright rectangle of one colour as a single
// copy, faster and with truer texture sampling than its triangle filler, but only when they share the
// top-left to bottom-right diagonal; it then reads the texture coordinates of those two corners alone.
// So such rectangles get that diagonal, unless their texture is turned, and then they get the other one.
void AppendTriangles(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx, std::uint32_t count,
                     std::vector<int>& out) {
    std::uint32_t i = 0;
    while (i + 6 <= count) {
        if (AppendRectangle(v, idx + i, out)) {
            i += 6;
            continue;
        }
        out.insert(out.end(), idx + i, idx + i + 3);
        i += 3;
    }
    out.insert(out.end(), idx + i, idx + count);
}

}  // namespace

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::ForWindow(SDL_Window* window,
                                                                    RendererChoice choice) {
    SDL_Renderer* renderer = nullptr;
    if (choice == RendererChoice::Auto && !GraphicsDevicePresent()) {
        // Not even loaded: the OpenGL stack alone would map tens of megabytes.
        Log::Info("No graphics device; drawing with SDL's software renderer");
    } else if (choice != RendererChoice::Software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            Log::Info("No accelerated renderer (" + SdlError() + "); drawing with SDL's software renderer");
        } else if (const std::string rasteriser = SoftwareGlRasteriser(renderer);
                   choice == RendererChoice::Auto && !rasteriser.empty()) {
            Log::Info("OpenGL is the software rasteriser " + rasteriser +
                      "; drawing with SDL's software renderer, which costs less");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) {
        // The software renderer draws into the window's surface, which SDL would otherwise present through
        // an OpenGL texture of its own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer) return Error{"Cannot create a renderer for the window: " + SdlError()};
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) Log::Info(std::string("Renderer: ") + info.name);
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, window, nullptr));
}

Result<std::unique_ptr<SdlRenderDevice>> SdlRenderDevice::InMemory(int width, int height) {
    if (width <= 0 || height <= 0)
        return Error{"Cannot draw into " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels"};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{"Cannot create a surface to draw into: " + SdlError()};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        std::string error = SdlError();
        SDL_FreeSurface(surface);
        return Error{"Cannot create a software renderer: " + error};
    }
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr, surface));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer_, SDL_Window* window_, SDL_Surface* surface_)
    : renderer(renderer_), window(window_), surface(surface_) {}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [bitmap, entry] : textures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (frame) SDL_DestroyTexture(frame);
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

int SdlRenderDevice::Width() const {
    int w = 0;
    SDL_GetRendererOutputSize(renderer, &w, nullptr);
    return w;
}

int SdlRenderDevice::Height() const {
    int h = 0;
    SDL_GetRendererOutputSize(renderer, nullptr, &h);
    return h;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    PruneTextures();
    damage.reset();
    if (window) TargetFrameTexture();
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderDevice::BeginPartialFrame(Color clear, const Rect& area) {
    PruneTextures();
    // A window's frame texture keeps its pixels between frames, unlike the screen's back buffer; one
    // made anew (a resize) has none to keep, so it is drawn whole.
    const int keptWidth = frameWidth, keptHeight = frameHeight;
    if (window) TargetFrameTexture();
    if (window && (frameWidth != keptWidth || frameHeight != keptHeight)) {
        BeginFrame(clear);
        return;
    }
    // Whole pixels around the area, and one more each side for what filtering blends in.
    const float left = std::floor(area.x) - 1, top = std::floor(area.y) - 1;
    damage =
        Rect{left, top, std::ceil(area.x + area.width) + 1 - left, std::ceil(area.y + area.height) + 1 - top};
    const SDL_Rect cleared = PixelRect(*damage);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &cleared);
}

void SdlRenderDevice::TargetFrameTexture() {
    SDL_SetRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    if (w == frameWidth && h == frameHeight) {
        SDL_SetRenderTarget(renderer, frame);
        return;
    }
    if (frame) SDL_DestroyTexture(frame);
    frameWidth = w;
    frameHeight = h;
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!frame) {
        // Retried when the size changes again; until then frames go straight to the window.
        Log::Error("Cannot create the frame texture, so frames cannot be read back: " + SdlError());
        return;
    }
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(renderer, frame);
}

void SdlRenderDevice::Submit(const DrawList& list) {
    const auto& source = list.Vertices();
    if (source.empty()) return;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(source.size());
    for (const DrawVertex& v : source)
        vertices.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    std::vector<int> indices;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.Commands()) {
        if (command.indexCount == 0) continue;
        SDL_Texture* texture = command.texture ? TextureFor(command.texture) : nullptr;
        if (command.texture && !texture) continue;  // its upload failed and was logged
        std::optional<SDL_Rect> clip;
        if (damage) clip = PixelRect(*damage);
        if (command.clip) {
            SDL_Rect own = PixelRect(*command.clip);
            if (clip && !SDL_IntersectRect(&own, &*clip, &own)) continue;
            clip = own;
        }
        if (clip && (clip->w <= 0 || clip->h <= 0)) continue;
        SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
        indices.clear();
        AppendTriangles(vertices, list.Indices().data() + command.firstIndex, command.indexCount, indices);
        int status = SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()),
                                        indices.data(), int(indices.size()));
        if (status != 0 && !geometryErrorLogged) {
            geometryErrorLogged = true;
            Log::Error("Cannot draw a command of the draw list: " + SdlError());
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderDevice::EndFrame() {
    if (window) {
        SDL_SetRenderTarget(renderer, nullptr);
        if (frame) SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer);
}

Result<Bitmap> SdlRenderDevice::ReadPixels() {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, frame);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Bitmap bitmap(w, h);
    int status = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.Data(), w * 4);
    SDL_SetRenderTarget(renderer, previous);
    if (status != 0) return Error{"Cannot read the frame's pixels: " + SdlError()};
    return bitmap;
}

SDL_Texture* SdlRenderDevice::TextureFor(const std::shared_ptr<const Bitmap>& bitmap) {
    UploadedTexture& entry = textures[bitmap.get()];
    if (entry.bitmap.lock() != bitmap) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry = UploadedTexture{bitmap};
    }
    if (!entry.uploaded || entry.version != bitmap->Version()) Upload(entry, *bitmap);
    return entry.texture;
}

void SdlRenderDevice::Upload(UploadedTexture& entry, const Bitmap& bitmap) {
    // A failed upload is not retried until the bitmap changes, so that it is logged once.
    entry.uploaded = true;
    entry.version = bitmap.Version();
    if (entry.texture && (entry.width != bitmap.Width() || entry.height != bitmap.Height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          bitmap.Width(), bitmap.Height());
        if (!entry.texture) {
            Log::Error("Cannot create a " + std::to_string(bitmap.Width()) + " x " +
                       std::to_string(bitmap.Height()) + " texture: " + SdlError());
            return;
        }
        entry.width = bitmap.Width();
        entry.height = bitmap.Height();
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(entry.texture, nullptr, bitmap.Data(), bitmap.Width() * 4) != 0)
        Log::Error("Cannot upload a bitmap to its texture: " + SdlError());
}

void SdlRenderDevice::PruneTextures() {
    std::erase_if(textures, [](auto& item) {
        if (!item.second.bitmap.expired()) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
