#pragma once
// Deals one level many times the way the board does and measures every deal with the solver and the
// player model (see LevelFigures).

#include <cstdint>

#include "game/board/LevelInfo.h"
#include "tools/levelgen/BoardSolver.h"
#include "tools/levelgen/LevelFigures.h"

class LevelMeasure {
public:
    struct Options {
        // Deals the solver takes.
        int deals = 100;
        // Deals the player model plays, the solver's among them: its share is the figure calibration
        // aims at, and 200 deals alone would leave it some 0.035 off by chance.
        int playerDeals = 100;
        // Deal k of a level uses the seed dealSeed + k, so that two runs measure the same deals.
        std::uint32_t dealSeed = 1;
        std::int64_t nodeBudget = BoardSolver::Options{}.nodeBudget;
        // A quick first look during calibration leaves out the solver and the props.
        bool solver = true;
        bool withProps = true;
    };

    LevelMeasure() = delete;

    // `solver` is the calling thread's own. A level that cannot be dealt gives figures with no deals.
    static LevelFigures Measure(const LevelInfo& level, const Options& options, BoardSolver& solver);
};
