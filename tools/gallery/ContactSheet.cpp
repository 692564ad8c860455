/*
 * Collects frames, then paints them into a single RGBA bitmap on the CPU. Adding only stores a
 * cell; all measuring waits for Compose, because the largest frame sets the pitch of the whole
 * grid. Painting goes from back to front: the sheet colour, the title, then for each cell its
 * strip, its name and its halved frame. That order matters, since names are blended with whatever
 * pixels are already there.
 */
#include "tools/gallery/ContactSheet.h"

#include <algorithm>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/TextRasterizer.h"

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb SheetColor{38, 40, 48};
constexpr Rgb LabelColor{66, 70, 84};
constexpr Rgb FaultColor{176, 36, 36};

// The loop bounds clip the rectangle to the target, so it may hang over any edge; a width or
// height of zero paints nothing.
void Fill(engine::Bitmap& target, int x0, int y0, int width, int height, Rgb rgb) {
    for (int y = std::max(0, y0); y < std::min(target.Height(), y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min(target.Width(), x0 + width); ++x) {
            std::uint8_t* p = target.Pixel(x, y);
            p[0] = rgb.r;
            p[1] = rgb.g;
            p[2] = rgb.b;
            p[3] = 255;
        }
}

// Each target pixel is the mean of the 2x2 source pixels under it, over an opaque sheet.
void BlitHalf(const engine::Bitmap& source, engine::Bitmap& target, int x0, int y0) {
    // An odd last row or column is dropped: a source 1081 high gives 540 rows, and the 2x2 reads
    // stay inside it.
    for (int y = 0; y < source.Height() / 2; ++y)
        for (int x = 0; x < source.Width() / 2; ++x) {
            // Only the right and bottom edges are tested, so x0 and y0 must not be negative.
            if (x0 + x >= target.Width() || y0 + y >= target.Height()) continue;
            std::uint8_t* out = target.Pixel(x0 + x, y0 + y);
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) sum += source.Pixel(2 * x + dx, 2 * y + dy)[channel];
                out[channel] = static_cast<std::uint8_t>(sum / 4);
            }
            out[3] = 255;
        }
}

// The text in white, its block's top-left corner at (x, y), cut at `maxWidth`.
void Label(engine::Bitmap& target, const std::string& text, int size, int x, int y, int maxWidth) {
    const engine::TextLayout layout = engine::TextLayout::Build(
        engine::TextMarkup::Parse(text, size, false), engine::FontLibrary::Instance().Chain("", true),
        engine::TextLayoutSettings{});
    const engine::RasterizedText image = engine::TextRasterizer::Rasterize(layout, engine::Color::White());
    if (!image.bitmap) return;
    const engine::Bitmap& glyphs = *image.bitmap;
    // The cut counts glyph columns before offsetX is added; a maxWidth of zero or less, as a very
    // narrow cell gives, draws nothing.
    for (int gy = 0; gy < glyphs.Height(); ++gy)
        for (int gx = 0; gx < std::min(glyphs.Width(), maxWidth); ++gx) {
            const int tx = x + image.offsetX + gx, ty = y + image.offsetY + gy;
            if (tx < 0 || ty < 0 || tx >= target.Width() || ty >= target.Height()) continue;
            const std::uint8_t* in = glyphs.Pixel(gx, gy);
            std::uint8_t* out = target.Pixel(tx, ty);
            // Blends by the glyph's alpha: white at alpha 128 over 66 gives (255 * 128 + 66 * 127)
            // / 255 = 160. The target's own alpha is left as Fill set it.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] =
                    static_cast<std::uint8_t>((in[channel] * in[3] + out[channel] * (255 - in[3])) / 255);
        }
}

}  // namespace

void ContactSheet::Add(std::string name, const engine::Bitmap& frame, bool faulty) {
    cells.push_back({std::move(name), frame, faulty});
}

engine::Bitmap ContactSheet::Compose() const {
    int cellWidth = 0, cellHeight = 0;
    for (const Cell& cell : cells) {
        cellWidth = std::max(cellWidth, cell.frame.Width() / 2);
        cellHeight = std::max(cellHeight, cell.frame.Height() / 2);
    }
    cellWidth = std::max(cellWidth, 1);
    // At least one column even without cells, as the next line divides by it. Seven cells give 5
    // columns and (7 + 4) / 5 = 2 rows; none give 0 rows, leaving just the title band.
    const int columns = std::clamp(static_cast<int>(cells.size()), 1, Columns);
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    // Each pitch carries the gap after its cell, so the sheet adds only the leading one. With
    // 1920x1080 frames the pitch is 976 by 600, and the cell at index 6 starts at (992, 688).
    const int pitchX = cellWidth + Gap, pitchY = LabelHeight + cellHeight + Gap;
    engine::Bitmap sheet(Gap + columns * pitchX, TitleHeight + Gap + rows * pitchY);
    Fill(sheet, 0, 0, sheet.Width(), sheet.Height(), SheetColor);
    Label(sheet, title, 40, Gap, (TitleHeight - 40) / 2 + Gap / 2, sheet.Width() - 2 * Gap);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int x = Gap + static_cast<int>(i % columns) * pitchX;
        const int y = TitleHeight + Gap + static_cast<int>(i / columns) * pitchY;
        Fill(sheet, x, y, cellWidth, LabelHeight, cells[i].faulty ? FaultColor : LabelColor);
        Label(sheet, cells[i].name, 21, x + 8, y + (LabelHeight - 21) / 2 - 3, cellWidth - 16);
        BlitHalf(cells[i].frame, sheet, x, y + LabelHeight);
    }
    sheet.MarkChanged();
    return sheet;
}
