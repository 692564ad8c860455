#include "engine/render/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/AreaScaler.h"

namespace engine {
namespace {

// SDL's software renderer blends ARGB texels into a frame without alpha with its fastest loops: in
// other formats a tinted or faded picture takes its generic path, several times slower. The frame is
// opaque in any case.
constexpr Uint32 FrameFormat = SDL_PIXELFORMAT_XRGB8888;
constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;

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

// The corners of an upright rectangle of one colour, by position.
struct Rectangle {
    int tl, tr, bl, br;
};

// Whether the two triangles idx[0..2] and idx[3..5] together make an upright rectangle of one colour.
std::optional<Rectangle> FindRectangle(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx) {
    std::array<int, 4> corners{};
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        if (idx[i] >= v.size()) return std::nullopt;  // left for SDL to refuse
        int k = int(idx[i]);
        if (std::find(corners.begin(), corners.begin() + count, k) != corners.begin() + count) continue;
        if (count == 4) return std::nullopt;
        corners[count++] = k;
    }
    if (count != 4) return std::nullopt;
    float left = v[corners[0]].position.x, right = left, top = v[corners[0]].position.y, bottom = top;
    for (int k : corners) {
        left = std::min(left, v[k].position.x);
        right = std::max(right, v[k].position.x);
        top = std::min(top, v[k].position.y);
        bottom = std::max(bottom, v[k].position.y);
    }
    if (!(left < right && top < bottom)) return std::nullopt;
    std::array<int, 4> at{-1, -1, -1, -1};
    for (int k : corners) {
        const SDL_FPoint& p = v[k].position;
        if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return std::nullopt;
        int& slot = at[(p.y == bottom ? 2 : 0) + (p.x == right ? 1 : 0)];
        if (slot != -1) return std::nullopt;
        slot = k;
    }
    auto [tl, tr, bl, br] = at;
    for (int k : corners)
        if (!SameColor(v[k].color, v[tl].color)) return std::nullopt;
    // Sharing a diagonal, and so having one further corner each, the triangles cover the rectangle.
    auto inFirst = [&](int k) { return std::find(idx, idx + 3, std::uint32_t(k)) != idx + 3; };
    auto inSecond = [&](int k) { return std::find(idx + 3, idx + 6, std::uint32_t(k)) != idx + 6; };
    bool sharesMainDiagonal = inFirst(tl) && inSecond(tl) && inFirst(br) && inSecond(br);
    bool sharesOtherDiagonal = inFirst(tr) && inSecond(tr) && inFirst(bl) && inSecond(bl);
    if (!sharesMainDiagonal && !sharesOtherDiagonal) return std::nullopt;
    return Rectangle{tl, tr, bl, br};
}

// The texture lies along the rectangle's edges, mirrored or not.
bool TextureUpright(const std::vector<SDL_Vertex>& v, const Rectangle& r) {
    const SDL_FPoint &tl = v[r.tl].tex_coord, &tr = v[r.tr].tex_coord, &bl = v[r.bl].tex_coord,
                     &br = v[r.br].tex_coord;
    return tl.x == bl.x && tr.x == br.x && tl.y == tr.y && bl.y == br.y;
}

// SDL's software renderer draws two triangles that make an upright rectangle of one colour as a single
// copy, faster and with truer texture sampling than its triangle filler, but only when they share the
// top-left to bottom-right diagonal; it then reads the texture coordinates of those two corners alone.
// So such rectangles get that diagonal, unless their texture is turned, and then they get the other one.
void AppendRectangle(const std::vector<SDL_Vertex>& v, const Rectangle& r, std::vector<int>& out) {
    if (TextureUpright(v, r))
        out.insert(out.end(), {r.tl, r.tr, r.br, r.tl, r.br, r.bl});
    else
        out.insert(out.end(), {r.tr, r.br, r.bl, r.tr, r.bl, r.tl});
}

// Blended, a triangle whose corners have no alpha leaves every pixel as it was: an invisible panel or
// mask that only catches the pointer.
bool Invisible(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx) {
    for (int k = 0; k < 3; ++k)
        if (idx[k] >= v.size() || v[idx[k]].color.a != 0) return false;
    return true;
}

void AppendTriangles(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx, std::uint32_t count,
                     std::vector<int>& out) {
    std::uint32_t i = 0;
    while (i + 6 <= count) {
        if (auto rectangle = FindRectangle(v, idx + i)) {
            if (v[rectangle->tl].color.a != 0) AppendRectangle(v, *rectangle, out);
            i += 6;
            continue;
        }
        if (!Invisible(v, idx + i)) out.insert(out.end(), idx + i, idx + i + 3);
        i += 3;
    }
    out.insert(out.end(), idx + i, idx + count);
}

// Screen pixels per texel of a `width` x `height` bitmap where the triangle is drawn: the larger of the
// two axes for a rectangle, the square root of the areas' ratio otherwise. Infinite where the triangle
// shows no area of the texture.
float RectangleScale(const std::vector<SDL_Vertex>& v, const Rectangle& r, int width, int height) {
    const float across = std::abs(v[r.tr].tex_coord.x - v[r.tl].tex_coord.x) * float(width);
    const float down = std::abs(v[r.bl].tex_coord.y - v[r.tl].tex_coord.y) * float(height);
    if (across <= 0 || down <= 0) return std::numeric_limits<float>::infinity();
    return std::max((v[r.tr].position.x - v[r.tl].position.x) / across,
                    (v[r.bl].position.y - v[r.tl].position.y) / down);
}

float TriangleScale(const std::vector<SDL_Vertex>& v, const std::uint32_t* idx, int width, int height) {
    auto doubleArea = [&](auto point) {
        const SDL_FPoint a = point(v[idx[0]]), b = point(v[idx[1]]), c = point(v[idx[2]]);
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    const float texels =
        doubleArea([](const SDL_Vertex& p) { return p.tex_coord; }) * float(width) * float(height);
    if (texels <= 0) return std::numeric_limits<float>::infinity();
    return std::sqrt(doubleArea([](const SDL_Vertex& p) { return p.position; }) / texels);
}

// The texels from `from` to `to` (0..1 across `size` texels) as whole texels for `pixels` screen pixels:
// exactly that many when the picture is meant at its own size within half a texel, so that it is copied
// without a stretch; otherwise the nearest whole texels, stretched. Kept inside the texture.
std::pair<int, int> SourceSpan(float from, float to, int size, float screenExtent, int pixels) {
    const float begin = from * float(size), end = to * float(size);
    int first = int(std::lround(begin));
    int count = std::abs(end - begin - screenExtent) < 0.5f ? pixels : int(std::lround(end)) - first;
    count = std::clamp(count, 1, size);
    first = std::clamp(first, 0, size - count);
    return {first, count};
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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, FrameFormat);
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
    for (auto& [bitmap, entry] : textures) {
        Destroy(entry.full);
        Destroy(entry.shrunk);
    }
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
    ++frameNumber;
    PruneTextures();
    damage.reset();
    if (window) TargetFrameTexture();
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderDevice::BeginPartialFrame(Color clear, const Rect& area) {
    ++frameNumber;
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
    frame = SDL_CreateTexture(renderer, FrameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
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
        std::optional<SDL_Rect> clip;
        if (damage) clip = PixelRect(*damage);
        if (command.clip) {
            SDL_Rect own = PixelRect(*command.clip);
            if (clip && !SDL_IntersectRect(&own, &*clip, &own)) continue;
            clip = own;
        }
        if (clip && (clip->w <= 0 || clip->h <= 0)) continue;
        SDL_RenderSetClipRect(renderer, clip ? &*clip : nullptr);
        const std::uint32_t* idx = list.Indices().data() + command.firstIndex;
        if (command.texture) {
            SubmitTextured(vertices, idx, command.indexCount, command.texture, list.TextureScale());
            continue;
        }
        indices.clear();
        AppendTriangles(vertices, idx, command.indexCount, indices);
        Draw(nullptr, vertices, indices);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderDevice::SubmitTextured(const std::vector<SDL_Vertex>& vertices, const std::uint32_t* idx,
                                     std::uint32_t count, const std::shared_ptr<const Bitmap>& bitmap,
                                     float textureScale) {
    UploadedTexture& entry = EntryFor(bitmap);
    const int width = bitmap->Width(), height = bitmap->Height();
    // Triangles go to SDL in runs that share a copy; an upright rectangle is copied on its own.
    std::vector<int> run;
    SDL_Texture* runTexture = nullptr;
    auto flush = [&] {
        if (!run.empty()) Draw(runTexture, vertices, run);
        run.clear();
    };
    auto joinRun = [&](SDL_Texture* texture) {
        if (texture != runTexture) flush();
        runTexture = texture;
    };
    std::uint32_t i = 0;
    while (i + 3 <= count) {
        const std::optional<Rectangle> rectangle =
            i + 6 <= count ? FindRectangle(vertices, idx + i) : std::nullopt;
        if (!rectangle) {
            if (Invisible(vertices, idx + i)) {
                i += 3;
                continue;
            }
            TextureCopy* copy =
                CopyFor(entry, *bitmap, TriangleScale(vertices, idx + i, width, height), textureScale);
            if (copy) {
                joinRun(copy->texture);
                run.insert(run.end(), idx + i, idx + i + 3);
            }
            i += 3;
            continue;
        }
        i += 6;
        const SDL_Vertex &tl = vertices[rectangle->tl], &br = vertices[rectangle->br];
        if (tl.color.a == 0) continue;
        TextureCopy* copy =
            CopyFor(entry, *bitmap, RectangleScale(vertices, *rectangle, width, height), textureScale);
        if (!copy) continue;
        if (!TextureUpright(vertices, *rectangle) || tl.tex_coord.x > br.tex_coord.x ||
            tl.tex_coord.y > br.tex_coord.y) {
            joinRun(copy->texture);
            AppendRectangle(vertices, *rectangle, run);
            continue;
        }
        // Whole pixels, so that rectangles sharing an edge share a pixel boundary, and a picture at the
        // copy's own size is a plain copy with no stretch.
        const int left = int(std::lround(tl.position.x)), top = int(std::lround(tl.position.y));
        const int right = int(std::lround(br.position.x)), bottom = int(std::lround(br.position.y));
        if (right <= left || bottom <= top) continue;
        auto [x, w] = SourceSpan(tl.tex_coord.x, br.tex_coord.x, copy->width, br.position.x - tl.position.x,
                                 right - left);
        auto [y, h] = SourceSpan(tl.tex_coord.y, br.tex_coord.y, copy->height, br.position.y - tl.position.y,
                                 bottom - top);
        flush();
        const SDL_Rect from{x, y, w, h}, to{left, top, right - left, bottom - top};
        // A stretched patch of one colour (a dimming mask over the screen) is a fill: the same pixels as
        // its stretch, for a fraction of the cost.
        const std::optional<Texel> plain =
            w == to.w && h == to.h ? std::nullopt : UniformTexel(entry, *bitmap, tl.tex_coord, br.tex_coord);
        if (plain) {
            const auto tint = [](std::uint8_t a, std::uint8_t b) {
                return std::uint8_t((a * b + 127) / 255);
            };
            SDL_SetRenderDrawColor(renderer, tint((*plain)[0], tl.color.r), tint((*plain)[1], tl.color.g),
                                   tint((*plain)[2], tl.color.b), tint((*plain)[3], tl.color.a));
            SDL_RenderFillRect(renderer, &to);
            continue;
        }
        SDL_SetTextureColorMod(copy->texture, tl.color.r, tl.color.g, tl.color.b);
        SDL_SetTextureAlphaMod(copy->texture, tl.color.a);
        if (SDL_RenderCopy(renderer, copy->texture, &from, &to) != 0 && !geometryErrorLogged) {
            geometryErrorLogged = true;
            Log::Error("Cannot draw a command of the draw list: " + SdlError());
        }
    }
    flush();
}

void SdlRenderDevice::Draw(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                           const std::vector<int>& indices) {
    // Without indices SDL would draw the vertices themselves, every three a triangle.
    if (indices.empty()) return;
    if (texture) {
        // A copied rectangle may have left its tint on the texture; the vertices carry their own.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    int status = SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                                    int(indices.size()));
    if (status != 0 && !geometryErrorLogged) {
        geometryErrorLogged = true;
        Log::Error("Cannot draw a command of the draw list: " + SdlError());
    }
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

SdlRenderDevice::UploadedTexture& SdlRenderDevice::EntryFor(const std::shared_ptr<const Bitmap>& bitmap) {
    UploadedTexture& entry = textures[bitmap.get()];
    if (entry.bitmap.lock() != bitmap) {
        Destroy(entry.full);
        Destroy(entry.shrunk);
        entry = UploadedTexture();
        entry.bitmap = bitmap;
        entry.version = bitmap->Version();
    }
    if (entry.version != bitmap->Version()) {
        entry.version = bitmap->Version();
        entry.full.current = false;
        entry.shrunk.current = false;
        entry.uniformRegions.clear();
    }
    return entry;
}

SdlRenderDevice::TextureCopy* SdlRenderDevice::CopyFor(UploadedTexture& entry, const Bitmap& bitmap,
                                                       float drawnScale, float textureScale) {
    // A picture enlarged by a little, such as a tile under the finger, is drawn from the shrunk copy too:
    // a shade softer, and the full-size texture is not made for it.
    constexpr float EnlargementFromShrunk = 1.15f;
    const int shrunkWidth = std::max(1, int(std::lround(float(bitmap.Width()) * textureScale)));
    const int shrunkHeight = std::max(1, int(std::lround(float(bitmap.Height()) * textureScale)));
    const bool shrink = (shrunkWidth < bitmap.Width() || shrunkHeight < bitmap.Height()) &&
                        drawnScale <= textureScale * EnlargementFromShrunk;
    TextureCopy& copy = shrink ? entry.shrunk : entry.full;
    if (shrink && entry.shrunkScale != textureScale) {
        entry.shrunkScale = textureScale;
        copy.current = false;
    }
    copy.lastDrawnFrame = frameNumber;
    if (!copy.current) {
        // A failed copy is not tried again until the bitmap or the scale changes, so that it is logged once.
        copy.current = true;
        if (!(shrink ? Make(copy, AreaScaler::Shrink(bitmap, shrunkWidth, shrunkHeight))
                     : Make(copy, bitmap)))
            Destroy(copy);
    }
    return copy.texture ? &copy : nullptr;
}

std::optional<SdlRenderDevice::Texel> SdlRenderDevice::UniformTexel(UploadedTexture& entry,
                                                                    const Bitmap& bitmap, SDL_FPoint from,
                                                                    SDL_FPoint to) {
    const int left = std::clamp(int(std::lround(from.x * float(bitmap.Width()))), 0, bitmap.Width());
    const int top = std::clamp(int(std::lround(from.y * float(bitmap.Height()))), 0, bitmap.Height());
    const int right = std::clamp(int(std::lround(to.x * float(bitmap.Width()))), left, bitmap.Width());
    const int bottom = std::clamp(int(std::lround(to.y * float(bitmap.Height()))), top, bitmap.Height());
    if (right == left || bottom == top) return std::nullopt;
    const std::array<int, 4> region{left, top, right, bottom};
    if (auto known = entry.uniformRegions.find(region); known != entry.uniformRegions.end())
        return known->second;
    std::optional<Texel> texel = Texel{};
    std::copy_n(bitmap.Pixel(left, top), 4, texel->begin());
    for (int y = top; y < bottom && texel; ++y)
        for (int x = left; x < right; ++x)
            if (!std::equal(texel->begin(), texel->end(), bitmap.Pixel(x, y))) {
                texel.reset();
                break;
            }
    return entry.uniformRegions.emplace(region, texel).first->second;
}

bool SdlRenderDevice::Make(TextureCopy& copy, const Bitmap& pixels) {
    if (copy.texture && (copy.width != pixels.Width() || copy.height != pixels.Height())) Destroy(copy);
    if (!copy.texture) {
        copy.texture = SDL_CreateTexture(renderer, TextureFormat, SDL_TEXTUREACCESS_STATIC, pixels.Width(),
                                         pixels.Height());
        if (!copy.texture) {
            Log::Error("Cannot create a " + std::to_string(pixels.Width()) + " x " +
                       std::to_string(pixels.Height()) + " texture: " + SdlError());
            return false;
        }
        copy.width = pixels.Width();
        copy.height = pixels.Height();
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeLinear);
    }
    std::vector<std::uint8_t> converted(std::size_t(pixels.Width()) * pixels.Height() * 4);
    if (SDL_ConvertPixels(pixels.Width(), pixels.Height(), SDL_PIXELFORMAT_RGBA32, pixels.Data(),
                          pixels.Width() * 4, TextureFormat, converted.data(), pixels.Width() * 4) != 0 ||
        SDL_UpdateTexture(copy.texture, nullptr, converted.data(), pixels.Width() * 4) != 0) {
        Log::Error("Cannot upload a bitmap to its texture: " + SdlError());
        return false;
    }
    return true;
}

void SdlRenderDevice::Destroy(TextureCopy& copy) {
    if (copy.texture) SDL_DestroyTexture(copy.texture);
    copy.texture = nullptr;
    copy.width = copy.height = 0;
}

void SdlRenderDevice::PruneTextures() {
    // A copy nothing has drawn from for this many frames is let go: a texture drawn at two sizes keeps
    // both copies while both are in use, and one no longer drawn at full size stops taking its memory.
    constexpr std::uint64_t KeptUndrawnFrames = 120;
    for (auto item = textures.begin(); item != textures.end();) {
        UploadedTexture& entry = item->second;
        const bool gone = entry.bitmap.expired();
        for (TextureCopy* copy : {&entry.full, &entry.shrunk})
            if (copy->texture && (gone || frameNumber - copy->lastDrawnFrame > KeptUndrawnFrames)) {
                Destroy(*copy);
                copy->current = false;
            }
        item = gone ? textures.erase(item) : std::next(item);
    }
}

}  // namespace engine
