/*
 * Turns the figures of one level into a line of comma-separated text, with the solve times reduced
 * to a median and a maximum in milliseconds. Header and line list the same sixteen columns in the
 * same order, so a change to one needs the other.
 */
#include "tools/levelgen/LevelFigures.h"

#include <algorithm>
#include <cstdio>

namespace {

// Works on its own copy, so sorting leaves the caller's order alone. The rank is rounded to the
// nearest: for four values, share 0.5 gives 1.5 + 0.5 = index 2.
std::int64_t Percentile(std::vector<std::int64_t> values, double share) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    const auto index = static_cast<std::size_t>(share * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

std::string LevelFigures::CsvHeader() {
    return "level,tiles,layers,faces,deals,solver_win,solver_lost,solver_unknown,unknown_deals,player_deals,"
           "player_win,player_props_win,"
           "props_per_deal,difficulty,solve_p50_ms,solve_max_ms";
}

std::string LevelFigures::CsvLine() const {
    char line[256];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%.4f,%.4f,%.4f,%d,%d,%.4f,%.4f,%.3f,%.4f,%.3f,%.3f", level,
                  tiles, layers, faces, deals, SolverShare(), LostShare(), UnknownShare(), solverUnknown,
                  playerDeals, PlayerShare(), PlayerWithPropsShare(),
                  PropsPerDeal(), Difficulty(), Percentile(solveMicros, 0.5) / 1000.0,
                  Percentile(solveMicros, 1.0) / 1000.0);
    return line;
}
