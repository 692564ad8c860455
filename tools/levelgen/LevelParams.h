#pragma once
// The parameters one level file is generated from: a line of the committed table that calibration
// writes and the build reads, so that the same line always gives the same file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

struct LevelParams {
    // How the layers are laid out; each shape has its own look (see LayoutGenerator).
    enum class Shape {
        Pyramid,
        Tower,
        Rings,
        Diamond,
        Cross,
        Stripes,
        Wings,
        Cards,
        Oval,
        Hourglass,
        Window,
        Checker,
    };
    // Which tiles share a fixed face group.
    enum class Groups {
        None,
        // The top layer in groups of three: it holds whole sets, as the first-play guide needs.
        Top,
        // Sets of three on the bottom layer: their faces stay out of reach the longest.
        Bottom,
    };
    // The sides the layers fly in from, layer after layer.
    enum class Flight { LeftRight, TopBottom, Around, FromTop, Mixed };

    int level = 0;
    std::uint32_t seed = 0;
    Shape shape = Shape::Pyramid;
    int layers = 1;
    // Columns and rows of tiles of the widest layer.
    int width = 1;
    int height = 1;
    // spawnGroups entries: how many different faces the level shows.
    int faces = 1;
    Groups groups = Groups::None;
    // Tiles in each of the two side piles; 0 for none.
    int piles = 0;
    Flight flight = Flight::LeftRight;
    // Percent of the shape's tiles kept: the rest go in seeded mirror orbits, which varies the outline.
    int density = 100;
    // Below this a shape keeps too little of its outline to be recognised.
    static constexpr int MinDensity = 40;

    bool operator==(const LevelParams&) const = default;

    static std::string_view Name(Shape shape);
    static std::string_view Name(Groups groups);
    static std::string_view Name(Flight flight);

    // The column names of the table, tab-separated.
    static std::string Header();
    std::string ToLine() const;
    static engine::Result<LevelParams> FromLine(std::string_view line);

    // A table: the header line, then one line per level; lines starting with '#' are comments.
    static engine::Result<std::vector<LevelParams>> ReadTable(std::string_view text);
    static std::string WriteTable(const std::vector<LevelParams>& levels, std::string_view comment);
};
