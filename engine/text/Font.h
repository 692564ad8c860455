#pragma once
// An opened font face at one pixel size: coverage, metrics, measuring and drawing of UTF-8 runs.
// Opened and shared through FontCache; the sizes of one file share its bytes (FontFile), and the sizes of
// one face share the face, which each sets to its size before it measures or draws.

#include <memory>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontFile.h"

// SDL_ttf's own type, declared here so that users of this header need no SDL include path.
struct _TTF_Font;

namespace engine {

class Font {
public:
    static Result<std::shared_ptr<Font>> Open(const FontFace& face, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontFace& Face() const { return face; }
    int PixelSize() const { return pixelSize; }
    bool Provides(char32_t codePoint) const;

    // Pixels above the baseline, below it (positive), and from one baseline to the next.
    int Ascent() const;
    int Descent() const;
    int LineSkip() const;

    // The size of the image that Draw makes of this run.
    int Width(std::string_view utf8) const;
    int Height() const;
    // Composites the run over `target` (straight alpha), its image's top-left corner at (x, y).
    void Draw(std::string_view utf8, Color color, Bitmap& target, int x, int y) const;

private:
    // The face opened once for all its sizes, set to the size that used it last.
    struct OpenedFace;

    Font(FontFace face_, int pixelSize_, std::shared_ptr<OpenedFace> opened_);
    // The face at this font's size.
    _TTF_Font* Sized() const;

    FontFace face;
    int pixelSize;
    std::shared_ptr<OpenedFace> opened;
};

}  // namespace engine
