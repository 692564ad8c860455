#pragma once
// Chooses the parameters of one level so that its measured difficulty meets the curve: a shape of the
// level's family and size, then the number of faces, the layout seed and density that bring the player model's
// share of won deals closest to the target, within the limits on the shares with props and of the solver.

#include <cstdint>

#include "tools/levelgen/BoardSolver.h"
#include "tools/levelgen/LevelFigures.h"
#include "tools/levelgen/LevelParams.h"

class Calibrator {
public:
    struct Options {
        // Deals of the final measurement of the chosen parameters: the solver's, and the player model's,
        // whose share is measured closely enough to land on the curve.
        int deals = 200;
        int playerDeals = 1000;
        // Deals of each quick look while searching.
        int searchDeals = 160;
        // Layouts tried per level and net (see Calibrate), each with its best number of faces.
        int shapes = 4;
        // The same seed gives the same table.
        std::uint32_t seed = 20240601;
        std::int64_t nodeBudget = BoardSolver::Options{}.nodeBudget;
    };

    struct Choice {
        LevelParams params;
        LevelFigures figures;
        double target = 0;
    };

    Calibrator() = delete;

    // `solver` is the calling thread's own. Another `attempt` draws other layouts: the calibrate command
    // asks for one when a level's layout repeats another level's.
    static Choice Calibrate(int level, const Options& options, BoardSolver& solver, int attempt = 0);

    // The shape family of a level: every family once in each run of eight levels.
    static LevelParams::Shape ShapeOf(int level, std::uint32_t seed);
};
