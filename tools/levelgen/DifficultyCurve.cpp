/*
 * Maps a level number to its kind, and from the kind to a target win share and a target tile
 * count. KindOf decides first; both target functions branch on its answer, then shift a slowly
 * changing ordinary value up or down for the special levels of a wave.
 */
#include "tools/levelgen/DifficultyCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of an ordinary level after the climb: 0.55 at level 51, 0.35 at level 2000.
double OrdinaryShare(int level) {
    // Logarithmic, so the share falls fastest early: level 316 is already about halfway, near
    // 0.45. Past the last level the clamp holds it at 0.35.
    const double progress = std::log(double(level) / DifficultyCurve::ClimbEnd) /
                            std::log(double(DifficultyCurve::Levels) / DifficultyCurve::ClimbEnd);
    return 0.55 - 0.20 * std::clamp(progress, 0.0, 1.0);
}

}  // namespace

DifficultyCurve::Kind DifficultyCurve::KindOf(int level) {
    if (level <= TutorialLevels) return Kind::Tutorial;
    if (level <= ClimbEnd) return Kind::Climb;
    // Level 51 gives 0, 53 is harder, 54 hard, 55 the breather, and 56 starts the next wave.
    switch ((level - ClimbEnd - 1) % WaveLength) {
        case 2:
            return Kind::Harder;
        case 3:
            return Kind::Hard;
        case 4:
            return Kind::Breather;
        default:
            return Kind::Ordinary;
    }
}

std::string_view DifficultyCurve::Name(Kind kind) {
    switch (kind) {
        case Kind::Tutorial:
            return "tutorial";
        case Kind::Climb:
            return "climb";
        case Kind::Ordinary:
            return "ordinary";
        case Kind::Harder:
            return "harder";
        case Kind::Hard:
            return "hard";
        case Kind::Breather:
            return "breather";
    }
    return "?";
}

double DifficultyCurve::TargetPlayerShare(int level) {
    const Kind kind = KindOf(level);
    if (kind == Kind::Tutorial) return 1.0;
    if (kind == Kind::Climb) {
        // Runs from 0 at level 4 to 1 at level 50, so the share goes from 0.98 to 0.58.
        const double progress = double(level - TutorialLevels - 1) / double(ClimbEnd - TutorialLevels - 1);
        return 0.98 - 0.40 * std::pow(progress, 0.9);
    }
    const double ordinary = OrdinaryShare(level);
    switch (kind) {
        case Kind::Harder:
            return ordinary - 0.12;
        case Kind::Hard:
            // The floor takes over once the ordinary share drops below 0.43.
            return std::max(0.10, ordinary - 0.33);
        case Kind::Breather:
            return std::min(0.95, ordinary + 0.35);
        default:
            // The first level of a wave, such as 51 or 56, is slightly easier; this test relies on
            // ClimbEnd being a multiple of WaveLength.
            return ordinary + ((level % WaveLength) == 1 ? 0.04 : 0.0);
    }
}

int DifficultyCurve::TargetTiles(int level) {
    const Kind kind = KindOf(level);
    if (kind == Kind::Tutorial) return 18 + 12 * (level - 1);
    if (kind == Kind::Climb) return 45 + (level - TutorialLevels - 1) * 60 / (ClimbEnd - TutorialLevels - 1);
    // Meets the climb's 105 tiles at level 50 and reaches 135 at level 300.
    const int ordinary = level <= 300 ? 105 + (level - ClimbEnd) * 30 / 250 : 135;
    switch (kind) {
        case Kind::Hard:
            return ordinary + 15;
        case Kind::Breather:
            return ordinary - 20;
        default:
            return ordinary;
    }
}
