/*
 * Draws level layouts side by side on one picture and saves it as a PNG. Write first fixes the
 * grid and canvas size, then takes each level through caption, area background and tiles, painting
 * upper tiles over lower ones. Canvas units become pixels through one scale factor, so the
 * proportions of the board area stay true.
 */
#include "tools/levelgen/LayoutPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/app/GameConfig.h"
#include "tools/levelgen/PlotCanvas.h"

namespace {

using engine::Color;

constexpr float Scale = 0.25f;
constexpr int Caption = 26;
constexpr int Gap = 14;

// A single layer takes the light top colour, which also avoids dividing by zero.
Color LayerColor(int layer, int layers) {
    const float t = layers > 1 ? float(layer) / float(layers - 1) : 1.0f;
    return Color::Lerp(Color::FromBytes(150, 176, 214), Color::FromBytes(255, 244, 214), t);
}

}  // namespace

engine::Result<void> LayoutPreview::Write(const std::vector<LevelInfo>& levels,
                                          const std::vector<std::string>& captions, int columns,
                                          const std::filesystem::path& file) {
    if (levels.empty()) return engine::Error{"no levels to draw"};
    // The empty check must come first, since clamp needs an upper bound of at least 1. The row
    // count then rounds up: 10 levels in 4 columns give 13 / 4 = 3 rows.
    columns = std::clamp(columns, 1, static_cast<int>(levels.size()));
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    const float cellW = AreaWidth * Scale + Gap, cellH = AreaHeight * Scale + Caption + Gap;
    PlotCanvas canvas(static_cast<int>(columns * cellW + Gap), static_cast<int>(rows * cellH + Gap),
                      Color::FromBytes(46, 52, 64));
    const float tile = GameConfig::cellSize.x * Scale;
    const float half = GameConfig::cellSize.x / 2.0f * Scale;

    for (std::size_t n = 0; n < levels.size(); ++n) {
        const LevelInfo& level = levels[n];
        const float left = Gap + float(n % columns) * cellW, top = Gap + float(n / columns) * cellH;
        if (n < captions.size()) canvas.Text(captions[n], left, top, 14, Color::FromBytes(230, 230, 230));
        const float areaTop = top + Caption;
        canvas.Rect(left, areaTop, AreaWidth * Scale, AreaHeight * Scale, Color::FromBytes(70, 110, 90));
        const float cx = left + AreaWidth * Scale / 2, cy = areaTop + AreaHeight * Scale / 2;

        std::vector<CellInfo> cells = level.cellInfos;
        // Later cells paint over earlier ones, so this order decides what stays visible; ties keep
        // the level's own order.
        std::ranges::stable_sort(cells,
                                 [](const CellInfo& a, const CellInfo& b) { return a.CompareTo(b) < 0; });
        const int layers = static_cast<int>(level.blockInfos.size());
        for (const CellInfo& cell : cells) {
            bool covered = false;
            // Keys count half tiles, so tiles of two layers overlap when both differences are at
            // most 1; at 2 they merely touch.
            for (const CellInfo& other : cells)
                covered =
                    covered || (other.blockId > cell.blockId && std::abs(other.key.x - cell.key.x) <= 1 &&
                                std::abs(other.key.y - cell.key.y) <= 1);
            // Key y grows upwards and canvas y downwards, hence the minus sign.
            const float x = cx + cell.key.x * half - tile / 2, y = cy - cell.key.y * half - tile / 2;
            canvas.Rect(x, y, tile, tile, Color::FromBytes(60, 50, 40));
            Color fill = LayerColor(cell.blockId, layers);
            if (covered) fill = fill * Color(0.55f, 0.55f, 0.6f, 1);
            canvas.Rect(x + 1.5f, y + 1.5f, tile - 3, tile - 5, fill);
            // Fixed groups show as a dot: their tiles share one face.
            if (cell.id != 0)
                canvas.Rect(x + tile / 2 - 3, y + tile / 2 - 3, 6, 6, Color::FromBytes(200, 60, 60));
        }
    }
    return canvas.WritePng(file);
}
