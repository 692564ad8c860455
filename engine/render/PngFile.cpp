#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include "engine/core/PathText.h"

#include <cstring>
#include <string>

namespace engine {
namespace {

// Takes ownership of `loaded`.
Result<Bitmap> ToBitmap(SDL_Surface* loaded, const std::string& name) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Error{"Cannot convert " + name + " to RGBA: " + SDL_GetError()};
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(bitmap.Pixel(0, y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

}  // namespace

Result<void> PngFile::Write(const Bitmap& bitmap, const std::filesystem::path& path) {
    std::string file = PathText(path);
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return Error{"Cannot write an empty bitmap to " + file};
    // SDL wants a mutable pointer for a surface that IMG_SavePNG only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.Data()), bitmap.Width(),
                                           bitmap.Height(), 32, bitmap.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{"Cannot write " + file + ": " + SDL_GetError()};
    int status = IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
    if (status != 0) return Error{"Cannot write " + file + ": " + IMG_GetError()};
    return {};
}

Result<Bitmap> PngFile::Read(const std::filesystem::path& path) {
    std::string file = PathText(path);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return Error{"Cannot read " + file + ": " + IMG_GetError()};
    return ToBitmap(loaded, file);
}

Result<Bitmap> PngFile::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    std::string name(source);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return Error{"Cannot read " + name + ": " + SDL_GetError()};
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (!loaded) return Error{"Cannot read " + name + ": " + IMG_GetError()};
    return ToBitmap(loaded, name);
}

}  // namespace engine
