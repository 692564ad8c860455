#pragma once
// One face of a font file (a TrueType collection holds several), the unit that fonts are opened by.

#include <compare>
#include <filesystem>

namespace engine {

struct FontFace {
    std::filesystem::path file;
    int index = 0;

    auto operator<=>(const FontFace&) const = default;
    bool operator==(const FontFace&) const = default;
};

}  // namespace engine
