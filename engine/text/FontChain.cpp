/*
 * Opens a list of faces in order of preference and picks, for each character, the first opened
 * font that has it.
 */
#include "engine/text/FontChain.h"

#include "engine/text/FontCache.h"

namespace engine {

std::vector<std::shared_ptr<Font>> FontChain::Open(int pixelSize) const {
    std::vector<std::shared_ptr<Font>> fonts;
    for (const FontFace& face : faces)
        if (auto font = FontCache::Instance().Get(face, pixelSize)) fonts.push_back(std::move(font));
    return fonts;
}

// The result refers to an element of `fonts`, or to a static null pointer when there are none, so
// the vector must outlive it. A character that no font has gets the first font.
const std::shared_ptr<Font>& FontChain::Pick(const std::vector<std::shared_ptr<Font>>& fonts,
                                             char32_t codePoint) {
    static const std::shared_ptr<Font> none;
    if (fonts.empty()) return none;
    for (const auto& font : fonts)
        if (font->Provides(codePoint)) return font;
    return fonts.front();
}

std::u32string FontChain::Missing(const std::vector<std::shared_ptr<Font>>& fonts, std::u32string_view text) {
    std::u32string missing;
    for (char32_t c : text) {
        if (c == U'\n' || missing.find(c) != std::u32string::npos) continue;
        bool provided = false;
        for (const auto& font : fonts) provided = provided || font->Provides(c);
        if (!provided) missing.push_back(c);
    }
    return missing;
}

}  // namespace engine
