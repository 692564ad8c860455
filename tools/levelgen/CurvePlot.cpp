/*
 * Draws the shares of won deals as a PNG with two charts on one canvas, the first levels one by
 * one above and every level in averaged runs below. Each figure is read through a small function
 * from index to share, turned into points of level and share, and joined into lines by Series,
 * while Panel converts those points to pixels. Frame draws a chart's grid before its curves, so
 * the curves lie on top. Index i in the figures and targets stands for level i + 1 throughout.
 */
#include "tools/levelgen/CurvePlot.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/PlotCanvas.h"

namespace {

using engine::Color;

constexpr Color Paper = Color::FromBytes(250, 250, 247);
constexpr Color Ink = Color::FromBytes(40, 40, 48);
constexpr Color GridColor = Color::FromBytes(222, 222, 218);
constexpr Color TargetColor = Color::FromBytes(150, 150, 150);
constexpr Color PlayerColor = Color::FromBytes(33, 102, 172);
constexpr Color PropsColor = Color::FromBytes(230, 130, 20);
constexpr Color SolverColor = Color::FromBytes(40, 150, 70);
constexpr Color LostColor = Color::FromBytes(90, 90, 90);
// Deals the solver gave up on are no losses: they get their own line, so that a budget too small shows.
constexpr Color UnknownColor = Color::FromBytes(200, 40, 200);
// Used in the lower chart only, where PlayerColor covers the remaining kinds; in the upper chart
// PlayerColor covers every level.
constexpr Color BreatherColor = Color::FromBytes(110, 170, 230);
constexpr Color HardColor = Color::FromBytes(150, 30, 60);

// Maps levels and shares to canvas pixels inside one chart's rectangle.
struct Panel {
    float left, top, width, height;
    int firstLevel, lastLevel;

    // The level is a double because averaged runs sit between two levels: with left 80, width 1460
    // and levels 1 to 100, level 50.5 lands at 810. The max keeps a chart of a single level from
    // dividing by zero.
    float X(double level) const {
        return left + float((level - firstLevel) / std::max(1, lastLevel - firstLevel)) * width;
    }
    // Pixel rows grow downwards, so share 1 is the top edge: with top 120 and height 330, a share
    // of 0.25 lands at 367.5. Shares outside 0 to 1 are held at the edge.
    float Y(double share) const { return top + float(1.0 - std::clamp(share, 0.0, 1.0)) * height; }
};

void Frame(PlotCanvas& canvas, const Panel& panel, const std::string& title, int xStep) {
    canvas.Text(title, panel.left, panel.top - 34, 20, Ink);
    for (int i = 0; i <= 4; ++i) {
        const double share = i / 4.0;
        canvas.Line(panel.left, panel.Y(share), panel.left + panel.width, panel.Y(share), 1, GridColor);
        char label[8];
        std::snprintf(label, sizeof label, "%d%%", i * 25);
        canvas.Text(label, panel.left - 8, panel.Y(share) - 9, 14, Ink, engine::HorizontalAlignment::Right);
    }
    // Starts at the first multiple of xStep not below firstLevel: from level 1 with a step of 10,
    // (1 + 9) / 10 = 1 gives 10. A chart that ends before the first multiple gets no level labels.
    for (int level = xStep * ((panel.firstLevel + xStep - 1) / xStep); level <= panel.lastLevel;
         level += xStep) {
        canvas.Line(panel.X(level), panel.top, panel.X(level), panel.top + panel.height, 1, GridColor);
        canvas.Text(std::to_string(level), panel.X(level), panel.top + panel.height + 6, 14, Ink,
                    engine::HorizontalAlignment::Center);
    }
    // The axes come after the grid, since the 0% grid line runs along the same row as the bottom
    // axis.
    canvas.Line(panel.left, panel.top + panel.height, panel.left + panel.width, panel.top + panel.height,
                1.5f, Ink);
    canvas.Line(panel.left, panel.top, panel.left, panel.top + panel.height, 1.5f, Ink);
}

void Series(PlotCanvas& canvas, const Panel& panel, const std::vector<std::pair<double, double>>& points,
            float thickness, Color color) {
    // Counting from 1 keeps an empty list from underflowing; fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        canvas.Line(panel.X(points[i - 1].first), panel.Y(points[i - 1].second), panel.X(points[i].first),
                    panel.Y(points[i].second), thickness, color);
}

}  // namespace

engine::Result<void> CurvePlot::Write(const std::vector<LevelFigures>& figures,
                                      const std::vector<double>& targets, const std::filesystem::path& file) {
    // The charts need at least one level, as both start at level 1.
    if (figures.empty()) return engine::Error{"no levels to plot"};
    const int levels = static_cast<int>(figures.size());
    PlotCanvas canvas(1600, 1060, Paper);
    canvas.Text("Difficulty curve: share of deals won, per level", 80, 20, 26, Ink);

    using Share = std::function<double(std::size_t)>;
    const Share player = [&](std::size_t i) { return figures[i].PlayerShare(); };
    const Share props = [&](std::size_t i) { return figures[i].PlayerWithPropsShare(); };
    const Share solver = [&](std::size_t i) { return figures[i].SolverShare(); };
    const Share lost = [&](std::size_t i) { return figures[i].LostShare(); };
    const Share unknown = [&](std::size_t i) { return figures[i].UnknownShare(); };
    // Targets may be shorter than the figures; a level without one is drawn at 0.
    const Share target = [&](std::size_t i) { return i < targets.size() ? targets[i] : 0.0; };

    // The first hundred levels, every level.
    const Panel detail{80, 120, 1460, 330, 1, std::min(levels, DetailLevels)};
    Frame(canvas, detail, "Levels 1 to " + std::to_string(detail.lastLevel) + ", every level", 10);
    auto each = [&](const Share& share) {
        std::vector<std::pair<double, double>> points;
        for (int level = detail.firstLevel; level <= detail.lastLevel; ++level)
            points.emplace_back(level, share(static_cast<std::size_t>(level - 1)));
        return points;
    };
    // Later curves cover earlier ones, so the player's line goes last and thickest.
    Series(canvas, detail, each(target), 2, TargetColor);
    Series(canvas, detail, each(solver), 2, SolverColor);
    Series(canvas, detail, each(lost), 1.5f, LostColor);
    Series(canvas, detail, each(unknown), 2, UnknownColor);
    Series(canvas, detail, each(props), 2, PropsColor);
    Series(canvas, detail, each(player), 2.5f, PlayerColor);

    // All levels: per run of levels the average of each kind of level, so that the waves show as the
    // distance between the lines, and the lowest share with props of the run.
    const Panel overview{80, 580, 1460, 360, 1, levels};
    // Above 1000 levels the labels thin out from every 50 to every 200.
    Frame(canvas, overview,
          "All " + std::to_string(levels) + " levels, averages over " + std::to_string(Window) +
              " levels: breathers, ordinary, hard (thin orange: lowest with props)",
          levels > 1000 ? 200 : 50);
    using Kind = DifficultyCurve::Kind;
    // An empty `kinds` takes every level. A run without a level of the wanted kinds yields no
    // point, which avoids dividing by zero, and Series then joins its neighbours straight across.
    auto averaged = [&](const Share& share, const std::vector<Kind>& kinds, bool lowest) {
        std::vector<std::pair<double, double>> points;
        for (int start = 0; start < levels; start += Window) {
            // The last run may be shorter than Window.
            const int end = std::min(levels, start + Window);
            double sum = 0, least = 1;
            int counted = 0;
            for (int i = start; i < end; ++i) {
                if (!kinds.empty() && std::ranges::find(kinds, DifficultyCurve::KindOf(i + 1)) == kinds.end())
                    continue;
                sum += share(i);
                least = std::min(least, share(i));
                ++counted;
            }
            // The run holds levels start + 1 to end, and its point sits in their middle: start 0
            // and end 10 give 5.5.
            if (counted > 0) points.emplace_back((start + end + 1) / 2.0, lowest ? least : sum / counted);
        }
        return points;
    };
    const std::vector<Kind> breathers{Kind::Breather};
    // A kind missing from all three lists would drop out of the player and target lines below, yet
    // still count in the solver and props averages.
    const std::vector<Kind> ordinary{Kind::Tutorial, Kind::Climb, Kind::Ordinary, Kind::Harder};
    const std::vector<Kind> hard{Kind::Hard};
    for (const auto* kinds : {&breathers, &ordinary, &hard})
        Series(canvas, overview, averaged(target, *kinds, false), 1.5f, TargetColor);
    Series(canvas, overview, averaged(solver, {}, false), 2.5f, SolverColor);
    Series(canvas, overview, averaged(lost, {}, false), 1.5f, LostColor);
    Series(canvas, overview, averaged(unknown, {}, false), 2, UnknownColor);
    Series(canvas, overview, averaged(props, {}, false), 2.5f, PropsColor);
    Series(canvas, overview, averaged(props, {}, true), 1, PropsColor);
    Series(canvas, overview, averaged(player, breathers, false), 2.5f, BreatherColor);
    Series(canvas, overview, averaged(player, ordinary, false), 3, PlayerColor);
    Series(canvas, overview, averaged(player, hard, false), 2.5f, HardColor);

    // The legend.
    const float y = 1010;
    float x = 80;
    for (const auto& [color, name] :
         {std::pair{PlayerColor, "player, no props"}, std::pair{HardColor, "player, hard"},
          std::pair{BreatherColor, "player, breathers"}, std::pair{PropsColor, "player, 6 props"},
          std::pair{SolverColor, "solver won"}, std::pair{LostColor, "solver lost"},
          std::pair{UnknownColor, "solver unknown"}, std::pair{TargetColor, "target"}}) {
        canvas.Rect(x, y + 6, 28, 5, color);
        canvas.Text(name, x + 36, y - 2, 15, Ink);
        // Eight entries 185 apart put the last at 80 + 7 * 185 = 1375, inside the 1600 wide
        // canvas; more entries or longer names need a new step.
        x += 185;
    }
    return canvas.WritePng(file);
}
