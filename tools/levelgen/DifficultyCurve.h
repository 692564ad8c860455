#pragma once
// The difficulty every level is calibrated to: how often the player model should clear a deal of it
// without props, and how large its board should be.
//
// Levels 1 to 3 carry the tutorials and can be won by any sequence of taps. Then a gentle climb to
// level 50, and after it waves of five: two ordinary levels, a harder one, a hard one and a breather.
// The ordinary share falls slowly over the remaining levels. No level may be mostly lost even with the
// props: calibration keeps the player model's share with props at or above MinShareWithProps.

#include <string_view>

class DifficultyCurve {
public:
    enum class Kind { Tutorial, Climb, Ordinary, Harder, Hard, Breather };

    static constexpr int Levels = 2000;
    static constexpr int TutorialLevels = 3;
    static constexpr int ClimbEnd = 50;
    static constexpr int WaveLength = 5;
    // With props, a new player's stock of six of each.
    static constexpr double MinShareWithProps = 0.85;
    // The solver must clear most deals without props.
    static constexpr double MinSolverShare = 0.7;

    DifficultyCurve() = delete;

    static Kind KindOf(int level);
    static std::string_view Name(Kind kind);
    // The player model's share of won deals without props that the level aims at, 0 to 1.
    static double TargetPlayerShare(int level);
    // The number of tiles the level's board aims at; calibration accepts sizes within TileSlack of it.
    static int TargetTiles(int level);
    static constexpr int TileSlack = 15;
};
