/*
 * Collects rectangles, lines and texts as quads in one draw list and renders them only when a PNG
 * is asked for. Rect and Text go through Quad, while Line works out its own slanted corners.
 * WritePng opens a fresh in-memory device for each call and leaves the list as it is, so more can
 * be drawn and written afterwards.
 */
#include "tools/levelgen/PlotCanvas.h"

#include <cmath>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/TextRasterizer.h"

PlotCanvas::PlotCanvas(int width_, int height_, engine::Color background_)
    : width(width_), height(height_), background(background_) {}

// The corners run bottom left, top left, top right, bottom right. Texture row 0 belongs to the
// smaller y, which keeps a bitmap upright while y grows downwards.
void PlotCanvas::Quad(const std::shared_ptr<const engine::Bitmap>& texture, float x, float y, float w,
                      float h, engine::Color color) {
    const engine::DrawVertex corners[4] = {{{x, y + h}, {0, 1}, color},
                                           {{x, y}, {0, 0}, color},
                                           {{x + w, y}, {1, 0}, color},
                                           {{x + w, y + h}, {1, 1}, color}};
    list.AddQuad(texture, std::nullopt, corners);
}

void PlotCanvas::Rect(float x, float y, float w, float h, engine::Color color) {
    Quad(nullptr, x, y, w, h, color);
}

void PlotCanvas::Line(float x0, float y0, float x1, float y1, float thickness, engine::Color color) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length returns too; a zero length would divide by zero
    // below.
    if (!(length > 0)) return;
    // Half the thickness across the line, on both sides.
    const float nx = -dy / length * thickness * 0.5f, ny = dx / length * thickness * 0.5f;
    // A line from (0, 0) to (10, 0) with thickness 2 has the offset (0, 1), so its corners lie at
    // y 1 and y -1.
    const engine::DrawVertex corners[4] = {{{x0 + nx, y0 + ny}, {0, 0}, color},
                                           {{x0 - nx, y0 - ny}, {0, 0}, color},
                                           {{x1 - nx, y1 - ny}, {0, 0}, color},
                                           {{x1 + nx, y1 + ny}, {0, 0}, color}};
    list.AddQuad(nullptr, std::nullopt, corners);
}

void PlotCanvas::Text(std::string_view text, float x, float y, int size, engine::Color color,
                      engine::HorizontalAlignment alignment) {
    engine::TextLayoutSettings settings;
    const engine::TextLayout layout =
        engine::TextLayout::Build(engine::TextMarkup::Parse(text, size, false),
                                  engine::FontLibrary::Instance().Chain("en", false), settings);
    engine::RasterizedText raster = engine::TextRasterizer::Rasterize(layout, color);
    if (!raster.bitmap) return;
    float left = x;
    // With x 100 and a layout 50 wide, centred text starts at 75 and right-aligned text at 50.
    if (alignment == engine::HorizontalAlignment::Center) left -= layout.Width() / 2.0f;
    if (alignment == engine::HorizontalAlignment::Right) left -= float(layout.Width());
    bitmaps.push_back(raster.bitmap);
    // The colour is already in the rasterized bitmap, so the quad itself is white.
    Quad(raster.bitmap, std::round(left) + raster.offsetX, std::round(y) + raster.offsetY,
         float(raster.bitmap->Width()), float(raster.bitmap->Height()), engine::Color::White());
}

engine::Result<void> PlotCanvas::WritePng(const std::filesystem::path& file) const {
    engine::Result<std::unique_ptr<engine::SdlRenderDevice>> device =
        engine::SdlRenderDevice::InMemory(width, height);
    if (!device) return engine::Error{device.ErrorMessage()};
    device.Value()->BeginFrame(background);
    device.Value()->Submit(list);
    device.Value()->EndFrame();
    engine::Result<engine::Bitmap> pixels = device.Value()->ReadPixels();
    if (!pixels) return engine::Error{pixels.ErrorMessage()};
    // A bare file name has no parent and needs no folder.
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
    }
    return engine::PngFile::Write(pixels.Value(), file);
}
