#pragma once
// Draws a laid-out text into one bitmap, each run in its colour, so that a text is a single quad.

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct RasterizedText {
    // Null when there is nothing to draw.
    std::shared_ptr<Bitmap> bitmap;
    // Where the bitmap's top-left corner lies from the block's, in pixels (y down); runs may reach
    // beyond their lines.
    int offsetX = 0;
    int offsetY = 0;
};

class TextRasterizer {
public:
    // Bitmaps larger than most graphics devices take are refused (logged).
    static constexpr int MaxSide = 8192;

    // Runs without a colour of their own take `color`.
    static RasterizedText Rasterize(const TextLayout& layout, Color color);
};

}  // namespace engine
