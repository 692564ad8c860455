#pragma once
// PNG files to and from bitmaps: screenshots go out this way, atlas pages come in.

#include <filesystem>

#include "engine/core/Result.h"
#include "engine/render/Bitmap.h"

namespace engine {

class PngFile {
public:
    static Result<void> Write(const Bitmap& bitmap, const std::filesystem::path& path);
    // Any image SDL_image can read, converted to RGBA with straight alpha.
    static Result<Bitmap> Read(const std::filesystem::path& path);
};

}  // namespace engine
