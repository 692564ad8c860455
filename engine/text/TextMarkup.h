#pragma once
// Reads the inline markup of texts: <size=N>...</size> (N in the unit of the font size) and
// <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, nestable. A tag that is unknown, malformed or
// closes nothing stays in the text as it was written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct StyledChar {
    char32_t codePoint = 0;
    int size = 0;
    // None takes the text's own colour.
    std::optional<Color> color;
};

class TextMarkup {
public:
    // Sizes beyond this are taken for typing mistakes and left as text, where they get noticed.
    static constexpr int MaxSize = 1000;

    // With `richText` off every character is literal.
    static std::vector<StyledChar> Parse(std::string_view text, int baseSize, bool richText);
};

}  // namespace engine
