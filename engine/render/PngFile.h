#pragma once
// PNG files to and from bitmaps: screenshots go out this way, atlas pages come in.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Bitmap.h"

namespace engine {

class PngFile {
public:
    static Result<void> Write(const Bitmap& bitmap, const std::filesystem::path& path);
    // PNG files only, of a bounded size and decoded by libpng itself with limits, so that a hostile file
    // can neither ask for gigabytes nor keep the decoder busy; converted to RGBA with straight alpha.
    static Result<Bitmap> Read(const std::filesystem::path& path);
    // The same from bytes in memory (an archive's entry); `source` names them in errors. Safe off the
    // main thread.
    static Result<Bitmap> Decode(std::span<const std::uint8_t> bytes, std::string_view source);
};

}  // namespace engine
