#pragma once
// The picture of the difficulty curve: the player model's share of won deals without and with props,
// the solver's share and the target; every level of the first hundred, and for all levels the averages
// over runs of levels, the breathers, the ordinary and the hard levels apart.

#include <filesystem>
#include <vector>

#include "engine/core/Result.h"
#include "tools/levelgen/LevelFigures.h"

class CurvePlot {
public:
    // Levels averaged into one point of the overview.
    static constexpr int Window = 20;
    static constexpr int DetailLevels = 100;

    CurvePlot() = delete;

    // `figures` in level order; `targets` the target share of each.
    static engine::Result<void> Write(const std::vector<LevelFigures>& figures,
                                      const std::vector<double>& targets, const std::filesystem::path& file);
};
