#pragma once
// The faces a text falls back through, in order: each code point is drawn by the first face that has
// a glyph for it, so that Latin, Cyrillic, kana, hanzi and Hangul mix in one line without boxes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/FontFace.h"

namespace engine {

class FontChain {
public:
    FontChain() = default;
    explicit FontChain(std::vector<FontFace> faces_) : faces(std::move(faces_)) {}

    const std::vector<FontFace>& Faces() const { return faces; }
    bool Empty() const { return faces.empty(); }

    // The chain's fonts at one pixel size, in order; faces that cannot be opened are left out.
    std::vector<std::shared_ptr<Font>> Open(int pixelSize) const;
    // The first of `fonts` that has the glyph; the first of all when none has (it draws its
    // missing-glyph box, which shows the gap); null when `fonts` is empty.
    static const std::shared_ptr<Font>& Pick(const std::vector<std::shared_ptr<Font>>& fonts,
                                             char32_t codePoint);
    // The code points of `text` that none of `fonts` has a glyph for, each once, in the order they first
    // occur: what would be drawn as missing-glyph boxes. Line breaks are never drawn, so never missing.
    static std::u32string Missing(const std::vector<std::shared_ptr<Font>>& fonts, std::u32string_view text);

private:
    std::vector<FontFace> faces;
};

}  // namespace engine
