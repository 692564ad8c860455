#pragma once
// Lays styled text out in pixels: runs of one font and colour, lines broken at newlines and, within a
// width, at spaces or between CJK characters (an over-long word breaks between characters), aligned
// left, centred or right within the widest line.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/text/Font.h"
#include "engine/text/FontChain.h"
#include "engine/text/TextMarkup.h"

namespace engine {

enum class HorizontalAlignment { Left, Center, Right };

struct TextLayoutSettings {
    // Pixels per unit of the characters' sizes.
    float pixelScale = 1;
    // Lines break to stay within this many pixels; 0 breaks them at newlines only.
    int wrapWidth = 0;
    // Multiplies the distance from one line to the next.
    float lineSpacing = 1;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
};

// Pixel positions are from the top-left corner of the laid-out block, y down.
struct TextRun {
    std::shared_ptr<Font> font;
    std::string utf8;
    // None takes the text's own colour.
    std::optional<Color> color;
    // The run's image (Font::Draw), which may reach beyond its line.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct TextLine {
    int x = 0;
    int y = 0;
    int width = 0;
    // From this line's top to the next line's.
    int advance = 0;
    // Its runs are runs[firstRun, firstRun + runCount).
    int firstRun = 0;
    int runCount = 0;
};

class TextLayout {
public:
    // Empty when the chain has no font that opens.
    static TextLayout Build(const std::vector<StyledChar>& chars, const FontChain& chain,
                            const TextLayoutSettings& settings);

    // The block: the widest line, and the lines from the first one's top to the last one's bottom.
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<TextLine>& Lines() const { return lines; }
    const std::vector<TextRun>& Runs() const { return runs; }

private:
    int width = 0;
    int height = 0;
    std::vector<TextLine> lines;
    std::vector<TextRun> runs;
};

}  // namespace engine
