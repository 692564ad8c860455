#include "engine/text/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

namespace {

// FreeType stays up for the life of the process: fonts may be closed by static destructors in any order.
Result<void> EnsureTtf() {
    static const bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!ready) return Error{std::string("the font renderer does not start: ") + TTF_GetError()};
    return {};
}

}  // namespace

// FreeType's tables of a face are read when it opens, most of a megabyte for a CJK one, so a face is opened
// once for all its sizes.
struct Font::OpenedFace {
    OpenedFace(std::shared_ptr<const FontFile> file_, TTF_Font* font_, int size_)
        : file(std::move(file_)), font(font_), size(size_) {}
    // The bytes outlive the face: it is closed in the destructor's body, before the members go.
    ~OpenedFace() { TTF_CloseFont(font); }
    OpenedFace(const OpenedFace&) = delete;
    OpenedFace& operator=(const OpenedFace&) = delete;

    std::shared_ptr<const FontFile> file;
    TTF_Font* font;
    int size;
};

namespace {

// The faces open now; an entry goes once its last size has. A template, to hold the private type.
template <class OpenedFace>
std::map<FontFace, std::weak_ptr<OpenedFace>>& OpenFaces() {
    static std::map<FontFace, std::weak_ptr<OpenedFace>> faces;
    return faces;
}

}  // namespace

Result<std::shared_ptr<Font>> Font::Open(const FontFace& face, int pixelSize) {
    if (auto ready = EnsureTtf(); !ready) return Error{ready.ErrorMessage()};
    auto& faces = OpenFaces<OpenedFace>();
    std::erase_if(faces, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = faces.find(face); found != faces.end())
        return std::shared_ptr<Font>(new Font(face, pixelSize, found->second.lock()));
    const std::string what =
        "cannot open face " + std::to_string(face.index) + " of font " + face.file.string();
    Result<std::shared_ptr<const FontFile>> file = FontFile::Read(face.file);
    if (!file) return Error{what + ": " + file.ErrorMessage()};
    const FontFile& bytes = *file.Value();
    // FreeType reads glyphs from the memory for as long as the face is open, so the face keeps the bytes;
    // the memory reader itself is closed with the face. The default 72 dpi makes TTF's point size a pixel
    // size.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size()));
    if (!source) return Error{what + ": " + SDL_GetError()};
    TTF_Font* font = TTF_OpenFontIndexRW(source, 1, pixelSize, face.index);
    if (!font) return Error{what + ": " + TTF_GetError()};
    auto opened = std::make_shared<OpenedFace>(std::move(file).Value(), font, pixelSize);
    faces[face] = opened;
    return std::shared_ptr<Font>(new Font(face, pixelSize, std::move(opened)));
}

Font::Font(FontFace face_, int pixelSize_, std::shared_ptr<OpenedFace> opened_)
    : face(std::move(face_)), pixelSize(pixelSize_), opened(std::move(opened_)) {}

Font::~Font() = default;

TTF_Font* Font::Sized() const {
    if (opened->size != pixelSize && TTF_SetFontSize(opened->font, pixelSize) == 0) opened->size = pixelSize;
    return opened->font;
}

// Coverage is the same at every size.
bool Font::Provides(char32_t codePoint) const {
    return TTF_GlyphIsProvided32(opened->font, codePoint) != 0;
}

int Font::Ascent() const {
    return TTF_FontAscent(Sized());
}

int Font::Descent() const {
    return -TTF_FontDescent(Sized());
}

int Font::LineSkip() const {
    return TTF_FontLineSkip(Sized());
}

int Font::Height() const {
    return TTF_FontHeight(Sized());
}

int Font::Width(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Sized(), std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return w;
}

void Font::Draw(std::string_view utf8, Color color, Bitmap& target, int x, int y) const {
    if (utf8.empty()) return;
    // Drawn in white so that the coverage is the alpha channel alone; the colour is applied here.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(Sized(), std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    SDL_LockSurface(surface);
    const SDL_PixelFormat* format = surface->format;
    for (int sy = 0; sy < surface->h; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= target.Height()) continue;
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + sy * surface->pitch);
        for (int sx = 0; sx < surface->w; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= target.Width()) continue;
            float coverage = float((row[sx] & format->Amask) >> format->Ashift) / 255.0f;
            float srcA = coverage * color.a;
            if (srcA <= 0) continue;
            std::uint8_t* dst = target.Pixel(tx, ty);
            float dstA = dst[3] / 255.0f;
            float outA = srcA + dstA * (1 - srcA);
            const float src[3] = {color.r, color.g, color.b};
            for (int c = 0; c < 3; ++c)
                dst[c] = Color::ToByte((src[c] * srcA + dst[c] / 255.0f * dstA * (1 - srcA)) / outA);
            dst[3] = Color::ToByte(outA);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine
