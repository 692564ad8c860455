/*
 * Deals one level under consecutive seeds and adds up how the solver and the player model fare on
 * each deal. Both work on the same dealt board, so their results can be compared deal by deal. The
 * player model plays twice if asked, first bare and then with props. The counts are raw;
 * LevelFigures turns them into shares.
 */
#include "tools/levelgen/LevelMeasure.h"

#include <algorithm>
#include <chrono>

#include "tools/levelgen/DealtBoard.h"
#include "tools/levelgen/PlayerModel.h"

LevelFigures LevelMeasure::Measure(const LevelInfo& level, const Options& options, BoardSolver& solver) {
    LevelFigures figures;
    figures.level = level.level;
    figures.tiles = static_cast<int>(level.cellInfos.size());
    figures.layers = static_cast<int>(level.blockInfos.size());
    figures.faces = static_cast<int>(level.spawnGroups.size());

    // Level 1 is the one whose guide holds the player to the top layer, so the solver gets the
    // same restriction.
    const bool guided = level.level == 1;
    const PlayerModel::Options bare = PlayerModel::ForLevel(level.level, PlayerModel::Stock{});
    const PlayerModel::Options withProps = PlayerModel::ForLevel(level.level, PlayerModel::NewPlayerStock);
    BoardSolver::Options solverOptions;
    solverOptions.nodeBudget = options.nodeBudget;
    solverOptions.guidedTopLayer = guided;

    // The larger count sets the loop and each part stops at its own: with 100 solver deals and 200
    // player deals, k from 100 to 199 is played by the player model alone.
    for (int k = 0; k < std::max(options.deals, options.playerDeals); ++k) {
        const std::uint32_t seed = options.dealSeed + static_cast<std::uint32_t>(k);
        engine::Result<DealtBoard> board = DealtBoard::Deal(level, seed);
        // Figures gathered up to here are returned as they are; a failure on the first deal leaves
        // all counts of deals at 0.
        if (!board) return figures;

        if (k < options.deals) ++figures.deals;
        if (options.solver && k < options.deals) {
            const auto start = std::chrono::steady_clock::now();
            const BoardSolver::Answer answer = solver.Solve(board.Value(), solverOptions);
            figures.solveMicros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
            switch (answer.outcome) {
                case BoardSolver::Outcome::Won:
                    ++figures.solverWon;
                    break;
                case BoardSolver::Outcome::Lost:
                    ++figures.solverLost;
                    break;
                case BoardSolver::Outcome::Unknown:
                    ++figures.solverUnknown;
                    break;
            }
        }

        if (k >= options.playerDeals) continue;
        ++figures.playerDeals;
        if (PlayerModel::Play(board.Value(), bare, seed).won) ++figures.playerWon;
        if (!options.withProps) continue;
        // The same seed as the bare game, so both start from the same random sequence.
        const PlayerModel::Game game = PlayerModel::Play(board.Value(), withProps, seed);
        if (game.won) ++figures.playerWithPropsWon;
        figures.propsUsed += game.used.undo + game.used.remind + game.used.refresh;
    }
    return figures;
}
