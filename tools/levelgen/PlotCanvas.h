#pragma once
// A picture drawn with the engine's own renderer, headless: rectangles, lines and texts collected in a
// draw list, rendered by the in-memory software device and written as PNG. Needs no display and no
// other plotting runtime.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/text/TextLayout.h"

class PlotCanvas {
public:
    PlotCanvas(int width, int height, engine::Color background);

    int Width() const { return width; }
    int Height() const { return height; }

    // Pixels from the top-left corner, y down.
    void Rect(float x, float y, float w, float h, engine::Color color);
    void Line(float x0, float y0, float x1, float y1, float thickness, engine::Color color);
    // `y` is the top of the text; the alignment is about `x`.
    void Text(std::string_view text, float x, float y, int size, engine::Color color,
              engine::HorizontalAlignment alignment = engine::HorizontalAlignment::Left);

    engine::Result<void> WritePng(const std::filesystem::path& file) const;

private:
    void Quad(const std::shared_ptr<const engine::Bitmap>& texture, float x, float y, float w, float h,
              engine::Color color);

    int width;
    int height;
    engine::Color background;
    engine::DrawList list;
    // The texts' bitmaps, alive until the list is drawn.
    std::vector<std::shared_ptr<const engine::Bitmap>> bitmaps;
};
