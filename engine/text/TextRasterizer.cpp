/*
 * Measures the box around all runs of a layout, then draws them into a bitmap of just that size.
 * The box's corner is subtracted from each run's position and handed back as the offset, so the
 * caller can put the image where the layout meant it.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/log/Log.h"

namespace engine {

RasterizedText TextRasterizer::Rasterize(const TextLayout& layout, Color color) {
    RasterizedText result;
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const TextRun& run : layout.Runs()) {
        left = std::min(left, run.x);
        top = std::min(top, run.y);
        right = std::max(right, run.x + run.width);
        bottom = std::max(bottom, run.y + run.height);
    }
    // Without runs the limits keep their starting values and end here, before the subtraction
    // below could overflow.
    if (right <= left || bottom <= top) return result;
    int width = right - left, height = bottom - top;
    // Checked before the bitmap is allocated; a side of exactly MaxSide still passes.
    if (width > MaxSide || height > MaxSide) {
        Log::Error("a text of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is too large to draw (the limit is " + std::to_string(MaxSide) + " a side)");
        return result;
    }
    result.bitmap = std::make_shared<Bitmap>(width, height);
    // Transparent pixels carry the text's colour, so that filtering at the glyphs' edges does not
    // blend towards black.
    const std::uint8_t clearPixel[4] = {Color::ToByte(color.r), Color::ToByte(color.g),
                                        Color::ToByte(color.b), 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) std::copy(clearPixel, clearPixel + 4, result.bitmap->Pixel(x, y));
    // May be negative: a leftmost run at x = -3 gives an offset of -3 and is drawn at column 0.
    result.offsetX = left;
    result.offsetY = top;
    for (const TextRun& run : layout.Runs())
        run.font->Draw(run.utf8, run.color.value_or(color), *result.bitmap, run.x - left, run.y - top);
    return result;
}

}  // namespace engine
