// Atlas pages and pictures: PngFile::Decode, which must refuse anything but a PNG of a size the game reads,
// with an error naming the file, and give a bitmap of the size it says otherwise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/render/PngFile.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(PngFuzz) {
    FuzzPackage::Instance();
    auto bitmap = engine::PngFile::Decode(std::span<const std::uint8_t>(data, size), "Fuzz.png");
    if (!bitmap) {
        if (bitmap.ErrorMessage().find("Fuzz.png") == std::string::npos) std::abort();
        return 0;
    }
    const engine::Bitmap& page = bitmap.Value();
    if (page.Width() <= 0 || page.Height() <= 0) std::abort();
    // Reads the last pixel, where a bitmap smaller than it claims would end.
    static_cast<void>(page.Pixel(page.Width() - 1, page.Height() - 1)[3]);
    return 0;
}
