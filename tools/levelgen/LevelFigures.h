#pragma once
// What dealing one level many times measured: how often the solver clears a deal without props, how
// often the player model clears it without and with the default props, and what that cost.

#include <cstdint>
#include <string>
#include <vector>

struct LevelFigures {
    int level = 0;
    int tiles = 0;
    int layers = 0;
    int faces = 0;
    // Deals the solver took, and deals the player model played.
    int deals = 0;
    int playerDeals = 0;
    int solverWon = 0;
    int solverLost = 0;
    int solverUnknown = 0;
    // The player model without props, and with a new player's six of each (where the level allows them).
    int playerWon = 0;
    int playerWithPropsWon = 0;
    // Props the player model spent over all deals with props.
    int propsUsed = 0;
    // Microseconds the solver took for each deal.
    std::vector<std::int64_t> solveMicros;

    // Shares of the deals, 0 to 1.
    double SolverShare() const { return deals ? double(solverWon) / deals : 0; }
    double UnknownShare() const { return deals ? double(solverUnknown) / deals : 0; }
    double LostShare() const { return deals ? double(solverLost) / deals : 0; }
    double PlayerShare() const { return playerDeals ? double(playerWon) / playerDeals : 0; }
    double PlayerWithPropsShare() const { return playerDeals ? double(playerWithPropsWon) / playerDeals : 0; }
    double PropsPerDeal() const { return playerDeals ? double(propsUsed) / playerDeals : 0; }

    // One number for the curve: 0 for a level every deal of which the solver and the player clear, 1
    // for one nobody clears. The player's share weighs most, since it is what people feel.
    double Difficulty() const { return 1.0 - (0.35 * SolverShare() + 0.65 * PlayerShare()); }

    static std::string CsvHeader();
    std::string CsvLine() const;
};
