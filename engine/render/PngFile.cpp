#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include "engine/core/PathText.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

// Larger than any atlas page or screenshot of the game, and small enough to decode in bounded memory.
constexpr std::uint32_t MaxSide = 8192;
constexpr std::uint64_t MaxPixels = std::uint64_t(4096) * 4096;
constexpr std::uintmax_t MaxFileBytes = 64u << 20;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

// The signature and the header chunk, read before the decoder sees anything.
Result<void> CheckHeader(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 33 || !std::equal(signature, signature + 8, bytes.begin()))
        return Error{"not a PNG file"};
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return Error{"a PNG file without its header chunk"};
    const std::uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0) return Error{"an empty picture"};
    if (width > MaxSide || height > MaxSide || std::uint64_t(width) * height > MaxPixels)
        return Error{"a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture, larger than the game reads (" + std::to_string(MaxSide) + " a side, " +
                     std::to_string(MaxPixels) + " pixels)"};
    return {};
}

// Takes ownership of `loaded`.
Result<Bitmap> ToBitmap(SDL_Surface* loaded, const std::string& name) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Error{"Cannot convert " + name + " to RGBA: " + SDL_GetError()};
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        return Error{"Cannot read " + name + ": an empty picture"};
    }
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
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{"Cannot read " + file + ": " + error.message()};
    if (size > MaxFileBytes)
        return Error{"Cannot read " + file + ": " + std::to_string(size) + " bytes, too large"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{"Cannot read " + file + ": it cannot be opened"};
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return Decode(bytes, file);
}

Result<Bitmap> PngFile::Decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    std::string name(source);
    if (bytes.size() > MaxFileBytes)
        return Error{"Cannot read " + name + ": " + std::to_string(bytes.size()) + " bytes, too large"};
    if (Result<void> header = CheckHeader(bytes); !header)
        return Error{"Cannot read " + name + ": " + header.ErrorMessage()};
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return Error{"Cannot read " + name + ": " + SDL_GetError()};
    // Only the PNG decoder, whatever the bytes claim to be.
    SDL_Surface* loaded = IMG_LoadTyped_RW(stream, 1, "PNG");
    if (!loaded) return Error{"Cannot read " + name + ": " + IMG_GetError()};
    return ToBitmap(loaded, name);
}

}  // namespace engine
