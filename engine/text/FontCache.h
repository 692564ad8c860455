#pragma once
// The process-wide store of opened fonts, one per (file, face, pixel size), so that every text of a
// size shares one font and its glyph cache. Used from the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

namespace engine {

class FontCache {
public:
    static FontCache& Instance();

    // Opens the font on first use; null (logged once per face) when it cannot be opened.
    std::shared_ptr<Font> Get(const FontFace& face, int pixelSize);

private:
    // Scale animations pass through many sizes; the least recently used fonts beyond this are closed
    // (texts that still hold one keep it alive).
    static constexpr std::size_t Capacity = 48;

    struct Entry {
        std::shared_ptr<Font> font;
        std::uint64_t lastUse = 0;
    };

    std::map<std::pair<FontFace, int>, Entry> fonts;
    std::set<FontFace> failed;
    std::uint64_t useClock = 0;
};

}  // namespace engine
