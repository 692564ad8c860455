#include "tools/levelgen/Calibrator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/levelgen/DifficultyCurve.h"
#include "tools/levelgen/LayoutGenerator.h"
#include "tools/levelgen/LevelMeasure.h"
#include "tools/levelgen/SeededRandom.h"

namespace {

using Shape = LevelParams::Shape;
using Kind = DifficultyCurve::Kind;

constexpr std::array Shapes{Shape::Pyramid, Shape::Tower, Shape::Rings, Shape::Diamond,
                            Shape::Cross,   Shape::Stripes, Shape::Wings, Shape::Cards,
                            Shape::Oval,    Shape::Hourglass, Shape::Window, Shape::Checker};
// The quick looks deal other boards than the final measurement, so that the choice is not fitted to
// the deals it is judged by.
constexpr std::uint32_t SearchDealSeed = 7001;
constexpr std::uint32_t FinalDealSeed = 1;
// Three faces: seven bar tiles always hold a set, so every sequence of taps wins.
constexpr int TutorialFaces = 3;
constexpr int MinFaces = 4;
// A quick look this near the target is worth a close look on the final deals, and a close look this
// near ends the search: the report, on other deals, then finds the level within 0.05 of its target.
constexpr double SearchTolerance = 0.05;
constexpr double CloseTolerance = 0.02;
// Density steps tried around the nearest choice when no layout came near enough.
constexpr std::array DensitySteps{-4, 4, -8, 8, -12, 12, -16, 16};
// Choices measured in full, nearest first, until one keeps the limits.
constexpr std::size_t Finalists = 4;

std::array<Shape, Shapes.size()> BlockOrder(int block, std::uint32_t seed) {
    std::array<Shape, Shapes.size()> order = Shapes;
    SeededRandom random(std::uint64_t{seed} * 0x100000001b3ull + static_cast<std::uint64_t>(block));
    for (int n = static_cast<int>(order.size()); n >= 2; --n) std::swap(order[random.Below(n)], order[n - 1]);
    return order;
}

int TileCount(const LevelParams& params) {
    int count = 0;
    for (const auto& layer : LayoutGenerator::Layers(params)) count += static_cast<int>(layer.size());
    return count;
}

struct LayerRange {
    int min = 2;
    int max = 2;
};

LayerRange LayersFor(int level, Kind kind) {
    switch (kind) {
        case Kind::Tutorial:
            return {2, 3};
        case Kind::Climb:
            return {2, std::min(5, 2 + (level - DifficultyCurve::TutorialLevels) / 12)};
        case Kind::Breather:
            return {2, 4};
        case Kind::Hard:
            return {4, std::min(8, 5 + level / 200)};
        default:
            return {3, std::min(8, 4 + level / 150)};
    }
}

// Layouts of the level's family whose size is near the target, each with its own seed.
std::vector<LevelParams> ShapeCandidates(int level, Shape shape, int targetTiles, int slack,
                                         LayerRange layers, SeededRandom& random) {
    const Kind kind = DifficultyCurve::KindOf(level);
    const bool piles = level >= 25 && kind != Kind::Tutorial;
    std::vector<LevelParams> candidates;
    for (int l = layers.min; l <= layers.max; ++l)
        for (int w = 3; w <= LayoutGenerator::MaxKeyX + 1; ++w)
            for (int h = 3; h <= LayoutGenerator::MaxKeyY + 1; ++h) {
                // The board area is a little taller than wide.
                if (std::abs(w - h) > 3 || h < w - 1) continue;
                for (int pile : {0, 4, 6, 8}) {
                    if (pile > 0 && (!piles || w > LayoutGenerator::PileKeyX - 1)) continue;
                    LevelParams params;
                    params.level = level;
                    params.seed = static_cast<std::uint32_t>(random.Next());
                    params.shape = shape;
                    params.layers = l;
                    params.width = w;
                    params.height = h;
                    params.faces = LayoutGenerator::MaxFaces;
                    params.piles = pile;
                    // The tutorials keep their full shapes; every other level cuts its own outline.
                    // Hard levels stay dense: a sparse board leaves too many tiles free.
                    params.density = kind == Kind::Tutorial ? 100
                                     : kind == Kind::Hard   ? random.Between(80, 100)
                                                            : random.Between(LevelParams::MinDensity + 15, 100);
                    const int count = TileCount(params);
                    // Layers the shape cannot stack that high are not worth a second look.
                    if (static_cast<int>(LayoutGenerator::Layers(params).size()) < std::min(l, 2)) continue;
                    if (std::abs(count - targetTiles) <= slack) candidates.push_back(params);
                }
            }
    return candidates;
}

LevelParams::Groups GroupsFor(int level, Kind kind, SeededRandom& random) {
    if (level == 1) return LevelParams::Groups::Top;
    if (kind == Kind::Tutorial) return LevelParams::Groups::None;
    const int roll = random.Below(100);
    if (kind == Kind::Breather) return roll < 50 ? LevelParams::Groups::Top : LevelParams::Groups::None;
    if (kind == Kind::Hard) return roll < 40 ? LevelParams::Groups::Bottom : LevelParams::Groups::None;
    if (roll < 15) return LevelParams::Groups::Top;
    if (roll < 30) return LevelParams::Groups::Bottom;
    return LevelParams::Groups::None;
}

LevelParams::Flight FlightFor(SeededRandom& random) {
    static constexpr std::array flights{LevelParams::Flight::LeftRight, LevelParams::Flight::LeftRight,
                                        LevelParams::Flight::TopBottom, LevelParams::Flight::Around,
                                        LevelParams::Flight::Around,    LevelParams::Flight::FromTop,
                                        LevelParams::Flight::Mixed};
    return flights[random.Below(static_cast<int>(flights.size()))];
}

// Measures and remembers the player model's share without props for each number of faces.
class FaceSearch {
public:
    FaceSearch(const LevelParams& params_, const Calibrator::Options& options_, BoardSolver& solver_)
        : params(params_), options(options_), solver(solver_) {}

    double Share(int faces) {
        if (auto known = shares.find(faces); known != shares.end()) return known->second;
        LevelParams tried = params;
        tried.faces = faces;
        double share = -1;
        if (engine::Result<LevelInfo> level = LayoutGenerator::Generate(tried)) {
            LevelMeasure::Options measure;
            measure.deals = 0;
            measure.playerDeals = options.searchDeals;
            measure.dealSeed = SearchDealSeed;
            measure.solver = false;
            measure.withProps = false;
            share = LevelMeasure::Measure(level.Value(), measure, solver).PlayerShare();
        }
        shares[faces] = share;
        return share;
    }

private:
    LevelParams params;
    const Calibrator::Options& options;
    BoardSolver& solver;
    std::map<int, double> shares;
};

LevelFigures MeasureFinal(const LevelParams& params, const Calibrator::Options& options,
                          BoardSolver& solver) {
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
    if (!level) return {};
    LevelMeasure::Options measure;
    measure.deals = options.deals;
    measure.playerDeals = options.playerDeals;
    measure.dealSeed = FinalDealSeed;
    measure.nodeBudget = options.nodeBudget;
    return LevelMeasure::Measure(level.Value(), measure, solver);
}

// The player model's share without props on the final measurement's deals: what MeasureFinal will say
// of it, at a fraction of the cost.
double CloseShare(const LevelParams& params, const Calibrator::Options& options, BoardSolver& solver) {
    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
    if (!level) return -1;
    LevelMeasure::Options measure;
    measure.deals = 0;
    measure.playerDeals = options.playerDeals;
    measure.dealSeed = FinalDealSeed;
    measure.solver = false;
    measure.withProps = false;
    return LevelMeasure::Measure(level.Value(), measure, solver).PlayerShare();
}

bool Acceptable(const LevelFigures& figures) {
    return figures.deals > 0 && figures.playerDeals > 0 && figures.PlayerWithPropsShare() >= DifficultyCurve::MinShareWithProps &&
           figures.SolverShare() >= DifficultyCurve::MinSolverShare;
}

}  // namespace

LevelParams::Shape Calibrator::ShapeOf(int level, std::uint32_t seed) {
    const int block = (level - 1) / static_cast<int>(Shapes.size());
    std::array<Shape, Shapes.size()> order = BlockOrder(block, seed);
    // No family twice in a row across two runs either.
    if (block > 0 && order[0] == BlockOrder(block - 1, seed).back()) std::swap(order[0], order[1]);
    return order[(level - 1) % Shapes.size()];
}

Calibrator::Choice Calibrator::Calibrate(int level, const Options& options, BoardSolver& solver, int attempt) {
    SeededRandom random(std::uint64_t{options.seed} * 1000003ull + static_cast<std::uint64_t>(level) +
                        0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(attempt));
    const Kind kind = DifficultyCurve::KindOf(level);
    Choice choice;
    choice.target = DifficultyCurve::TargetPlayerShare(level);
    int targetTiles = DifficultyCurve::TargetTiles(level);
    if (level > 300) targetTiles += random.Between(-DifficultyCurve::TileSlack, DifficultyCurve::TileSlack);
    const LayerRange layers = LayersFor(level, kind);
    // Level 1 is the first-play tutorial: a small pyramid whose top layer holds whole sets.
    const Shape family = level == 1 ? Shape::Pyramid : ShapeOf(level, options.seed);

    // Wider and wider nets: the level's family near its size, then larger and deeper boards of the
    // family, then any family, which gets the most tries.
    struct Net {
        std::vector<Shape> shapes;
        int tiles;
        int slack;
        LayerRange layers;
        int picks;
    };
    std::vector<Net> nets{{{family}, targetTiles, DifficultyCurve::TileSlack, layers, options.shapes}};
    if (kind != Kind::Tutorial) {
        // A hard level that twenty faces do not make hard enough needs more tiles.
        const int wider = targetTiles + (kind == Kind::Hard ? DifficultyCurve::TileSlack : 0);
        nets.push_back({{family}, wider, 2 * DifficultyCurve::TileSlack, {layers.min, 8}, options.shapes});
        nets.push_back({{Shapes.begin(), Shapes.end()}, wider, 2 * DifficultyCurve::TileSlack, {layers.min, 8},
                        2 * options.shapes});
    }

    struct Tried {
        double distance;
        LevelParams params;
        // Whether `distance` comes from a close look rather than a quick one.
        bool close = false;
    };
    std::vector<Tried> tried;
    double bestClose = 2;
    auto consider = [&](const LevelParams& params, double quickShare) {
        Tried entry{std::abs(quickShare - choice.target), params};
        if (quickShare >= 0 && entry.distance <= SearchTolerance) {
            entry.distance = std::abs(CloseShare(params, options, solver) - choice.target);
            entry.close = true;
            bestClose = std::min(bestClose, entry.distance);
        }
        tried.push_back(entry);
    };
    for (const Net& net : nets) {
        if (bestClose <= CloseTolerance) break;
        std::vector<LevelParams> candidates;
        for (Shape shape : net.shapes) {
            std::vector<LevelParams> more =
                ShapeCandidates(level, shape, net.tiles, net.slack, net.layers, random);
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
        if (level == 1)
            std::erase_if(candidates,
                          [](const LevelParams& p) { return p.layers != 2 || p.width * p.height > 16; });
        for (int pick = 0; pick < net.picks && !candidates.empty() && bestClose > CloseTolerance; ++pick) {
            const int index = random.Below(static_cast<int>(candidates.size()));
            LevelParams params = candidates[index];
            candidates.erase(candidates.begin() + index);
            params.groups = GroupsFor(level, kind, random);
            params.flight = FlightFor(random);

            const int sets = TileCount(params) / 3;
            const int most = std::min(LayoutGenerator::MaxFaces, sets);
            const int fewestFaces = kind == Kind::Tutorial ? TutorialFaces : std::min(MinFaces, most);
            // Fixed groups need faces enough to be served; a layout that fails at either end is passed over.
            LevelParams fewest = params, every = params;
            fewest.faces = fewestFaces;
            every.faces = most;
            if (!LayoutGenerator::Generate(fewest) || !LayoutGenerator::Generate(every)) {
                --pick;
                continue;
            }
            if (kind == Kind::Tutorial) {
                params.faces = TutorialFaces;
                tried.push_back({0, params, true});
                bestClose = 0;
                break;
            }
            // The share falls as faces are added: find the first count whose share is below the target,
            // then keep whichever of it and the count before comes nearer.
            FaceSearch search(params, options, solver);
            int lo = fewestFaces, hi = most + 1;
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (search.Share(mid) < choice.target)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            for (int faces : {lo - 1, lo}) {
                if (faces < fewestFaces || faces > most) continue;
                params.faces = faces;
                consider(params, search.Share(faces));
            }
        }
    }
    // One face moves the share a lot; the density moves it a little, by a few tiles more or fewer.
    if (bestClose > CloseTolerance && bestClose < 1) {
        const LevelParams nearest =
            std::ranges::min_element(tried, {}, [](const Tried& t) { return t.close ? t.distance : 2.0; })->params;
        for (int step : DensitySteps) {
            if (bestClose <= CloseTolerance) break;
            LevelParams params = nearest;
            params.density = std::clamp(nearest.density + step, int{LevelParams::MinDensity}, 100);
            if (params.density == nearest.density) continue;
            FaceSearch search(params, options, solver);
            consider(params, search.Share(params.faces));
        }
    }
    if (tried.empty()) {
        // No family reached the size: a plain pyramid always does.
        LevelParams fallback;
        fallback.level = level;
        fallback.layers = layers.max;
        fallback.width = 6;
        fallback.height = 7;
        fallback.faces = MinFaces;
        tried.push_back({1, fallback});
    }

    // Close looks first, nearest first; the first of them that keeps the limits on the props and the
    // solver wins.
    std::ranges::stable_sort(tried, {}, [](const Tried& t) { return t.distance + (t.close ? 0 : 1); });
    for (std::size_t i = 0; i < tried.size() && i < Finalists; ++i) {
        LevelFigures figures = MeasureFinal(tried[i].params, options, solver);
        const bool acceptable = Acceptable(figures);
        if (i == 0 || acceptable) {
            choice.params = tried[i].params;
            choice.figures = std::move(figures);
        }
        if (acceptable) break;
    }
    // Too hard with the props, or for the solver: one face fewer until it is not.
    while (!Acceptable(choice.figures) && choice.params.faces > MinFaces) {
        --choice.params.faces;
        choice.figures = MeasureFinal(choice.params, options, solver);
    }
    return choice;
}
