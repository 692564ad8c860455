#include "tools/levelgen/LayoutGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/board/FaceAllotment.h"
#include "tools/levelgen/BarRules.h"
#include "tools/levelgen/SeededRandom.h"

namespace {

using Layer = std::vector<Vector2Int>;
using Shape = LevelParams::Shape;

// The first-play guide lets only the top layer be touched until it is empty; seven bar tiles of at most
// three faces always hold a set.
constexpr int FirstPlayLevel = 1;
constexpr int MaxFirstPlayFaces = 3;

// `cols` columns and `rows` rows one tile apart, centred on the board: a grid of an even count lies
// half a tile off the centre, so grids of sizes n and n - 1 overlap by half a tile.
Layer Grid(int cols, int rows) {
    Layer layer;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) layer.push_back({-(cols - 1) + 2 * i, -(rows - 1) + 2 * j});
    return layer;
}

// Keeps the tiles of a cols x rows grid for which keep(u, v, key) holds, u and v running from -1 at one
// edge to 1 at the other.
template <class Keep>
Layer Masked(int cols, int rows, Keep keep) {
    Layer kept;
    for (Vector2Int key : Grid(cols, rows)) {
        const double u = cols > 1 ? double(key.x) / (cols - 1) : 0;
        const double v = rows > 1 ? double(key.y) / (rows - 1) : 0;
        if (keep(std::abs(u), std::abs(v), key)) kept.push_back(key);
    }
    return kept;
}

bool Apart(Vector2Int a, Vector2Int b) {
    return std::abs(a.x - b.x) >= 2 || std::abs(a.y - b.y) >= 2;
}

// Cards dropped at any half step, mirrored left and right and top and bottom, none on another of its layer.
Layer Scattered(int count, int maxX, int maxY, SeededRandom& random) {
    Layer layer;
    for (int attempt = 0; attempt < 60 * count && static_cast<int>(layer.size()) < count; ++attempt) {
        const int x = random.Between(0, maxX);
        const int y = random.Between(0, maxY);
        std::set<std::pair<int, int>> orbit{{x, y}, {-x, y}, {x, -y}, {-x, -y}};
        Layer cards;
        for (const auto& [ox, oy] : orbit) cards.push_back({ox, oy});
        bool fits = true;
        for (std::size_t a = 0; a < cards.size() && fits; ++a) {
            for (std::size_t b = a + 1; b < cards.size() && fits; ++b) fits = Apart(cards[a], cards[b]);
            for (Vector2Int placed : layer) fits = fits && Apart(cards[a], placed);
        }
        if (fits) layer.insert(layer.end(), cards.begin(), cards.end());
    }
    return layer;
}

std::vector<Layer> ShapeLayers(const LevelParams& params, SeededRandom& random) {
    const int maxCols = params.piles > 0 ? LayoutGenerator::PileKeyX - 1 : LayoutGenerator::MaxKeyX + 1;
    const int w = std::clamp(params.width, 1, maxCols);
    const int h = std::clamp(params.height, 1, LayoutGenerator::MaxKeyY + 1);
    std::vector<Layer> layers;
    for (int k = 0; k < params.layers; ++k) {
        const int c = w - k;
        const int r = h - k;
        const int odd = k % 2;
        Layer layer;
        switch (params.shape) {
            case Shape::Pyramid:
                if (c >= 1 && r >= 1) layer = Grid(c, r);
                break;
            case Shape::Tower:
                layer = Grid(std::max(1, w - odd), std::max(1, h - odd));
                break;
            case Shape::Rings:
                // Frames that step inward by half a tile, over a full floor.
                if (k == 0)
                    layer = Grid(w, h);
                else if (c >= 3 && r >= 3)
                    layer =
                        Masked(c, r, [](double u, double v, Vector2Int) { return u >= 0.99 || v >= 0.99; });
                else if (c >= 1 && r >= 1)
                    layer = Grid(c, r);
                break;
            case Shape::Diamond:
                if (c >= 1 && r >= 1) {
                    const double slack = 1.0 + 1.0 / std::max(c, r);
                    layer = Masked(c, r, [slack](double u, double v, Vector2Int) { return u + v <= slack; });
                }
                break;
            case Shape::Cross: {
                const int cc = std::max(1, w - odd), rr = std::max(1, h - odd);
                const double arm = 0.2 + 0.5 / std::max(cc, rr) + 0.05 * (k / 2);
                layer =
                    Masked(cc, rr, [arm](double u, double v, Vector2Int) { return u <= arm || v <= arm; });
                break;
            }
            case Shape::Stripes:
                // Columns on even layers, rows on odd ones, woven half a tile apart.
                if (odd == 0) {
                    const int parity = (w - 1) % 2;
                    layer = Masked(w, h, [parity](double, double, Vector2Int key) {
                        return (std::abs(key.x) - parity) % 4 == 0;
                    });
                } else {
                    const int rows = std::max(1, h - 1), parity = (rows - 1) % 2;
                    layer = Masked(std::max(1, w - 1), rows, [parity](double, double, Vector2Int key) {
                        return (std::abs(key.y) - parity) % 4 == 0;
                    });
                }
                break;
            case Shape::Wings: {
                const int cc = std::max(1, w - odd), rr = std::max(1, h - odd);
                layer = Masked(cc, rr, [](double u, double v, Vector2Int key) {
                    const bool wing = u >= 0.3 && v <= 0.35 + 0.65 * u;
                    const bool body = std::abs(key.x) <= 1 && v <= 0.6;
                    return wing || body;
                });
                break;
            }
            case Shape::Cards: {
                const int count = std::max(4, static_cast<int>(std::lround(w * h * 0.6 * std::pow(0.82, k))));
                layer = Scattered(count, std::max(0, w - 1), std::max(0, h - 1), random);
                break;
            }
            case Shape::Oval:
                if (c >= 1 && r >= 1) {
                    const double slack = 1.0 + 1.0 / std::max(c, r);
                    layer = Masked(c, r, [slack](double u, double v, Vector2Int) { return u * u + v * v <= slack; });
                }
                break;
            case Shape::Hourglass: {
                // Wide at the top and bottom, a waist of one or two columns between.
                const int cc = std::max(1, w - odd), rr = std::max(1, h - odd);
                const double waist = 1.5 / std::max(1, cc - 1);
                layer = Masked(cc, rr, [waist](double u, double v, Vector2Int) { return u <= waist + v; });
                break;
            }
            case Shape::Window: {
                // A frame with a cross of bars through it.
                const int cc = std::max(1, w - odd), rr = std::max(1, h - odd);
                layer = Masked(cc, rr, [](double u, double v, Vector2Int key) {
                    return u >= 0.99 || v >= 0.99 || std::abs(key.x) <= 1 || std::abs(key.y) <= 1;
                });
                break;
            }
            case Shape::Checker:
                // Every other tile, the layer above filling the gaps half a tile over; counted from the
                // centre lines out, so that both halves mirror each other.
                layer = Masked(std::max(1, w - odd), std::max(1, h - odd), [](double, double, Vector2Int key) {
                    return ((std::abs(key.x) + std::abs(key.y)) / 2) % 2 == 0;
                });
                break;
        }
        if (layer.empty()) break;
        layers.push_back(std::move(layer));
    }
    return layers;
}

// Two fanned piles at the sides, one card on each of the first `piles` layers, each higher card half a
// tile lower, so that only the top card of a pile can be taken.
void AddPiles(std::vector<Layer>& layers, int piles) {
    for (int k = 0; k < piles; ++k) {
        if (static_cast<int>(layers.size()) <= k) layers.emplace_back();
        const int y = (piles - 1) / 2 - k;
        layers[k].push_back({-LayoutGenerator::PileKeyX, y});
        layers[k].push_back({LayoutGenerator::PileKeyX, y});
    }
}

// The mirror images of one tile within its layer: removing them together keeps the layout symmetric.
std::map<std::pair<int, int>, Layer> Orbits(const Layer& layer, bool keepPiles) {
    std::map<std::pair<int, int>, Layer> orbits;
    for (Vector2Int key : layer) {
        if (keepPiles && std::abs(key.x) == LayoutGenerator::PileKeyX) continue;
        orbits[{std::abs(key.x), std::abs(key.y)}].push_back(key);
    }
    return orbits;
}

struct Orbit {
    int layer;
    // Distance from the centre, squared: outer orbits go first.
    int distance;
    Layer keys;
};

// Every orbit of the layers from `lowest` down to 0 that can go without emptying its layer, top layer
// and outermost first.
std::vector<Orbit> RemovableOrbits(const std::vector<Layer>& layers, int lowest, bool keepPiles) {
    std::vector<Orbit> orbits;
    for (int k = lowest; k >= 0; --k) {
        std::vector<Orbit> layer;
        for (const auto& [corner, keys] : Orbits(layers[k], keepPiles))
            if (keys.size() < layers[k].size())
                layer.push_back({k, corner.first * corner.first + corner.second * corner.second, keys});
        std::ranges::stable_sort(layer, std::greater{}, &Orbit::distance);
        orbits.insert(orbits.end(), layer.begin(), layer.end());
    }
    return orbits;
}

// Takes seeded mirror orbits out of every layer until `density` percent of its tiles are left, so that
// one family and size give a new outline with every seed; no layer is emptied.
void Carve(std::vector<Layer>& layers, int density, SeededRandom& random) {
    if (density >= 100) return;
    for (Layer& layer : layers) {
        const std::size_t keep = std::max<std::size_t>(1, (layer.size() * density + 50) / 100);
        std::vector<Layer> orbits;
        for (auto& [corner, keys] : Orbits(layer, false)) orbits.push_back(std::move(keys));
        for (int n = static_cast<int>(orbits.size()); n >= 2; --n) std::swap(orbits[random.Below(n)], orbits[n - 1]);
        for (const Layer& orbit : orbits) {
            if (layer.size() <= keep) break;
            if (orbit.size() >= layer.size()) continue;
            std::erase_if(layer, [&orbit](Vector2Int key) { return std::ranges::find(orbit, key) != orbit.end(); });
        }
    }
}

void Remove(std::vector<Layer>& layers, const Orbit& orbit) {
    std::erase_if(layers[orbit.layer], [&orbit](Vector2Int key) {
        return std::ranges::find(orbit.keys, key) != orbit.keys.end();
    });
}

int Count(const std::vector<Layer>& layers) {
    int count = 0;
    for (const Layer& layer : layers) count += static_cast<int>(layer.size());
    return count;
}

// Takes one orbit, or failing that two, whose sizes leave a multiple of three in layers 0 to `lowest`
// together with the rest; false when no such orbits are there.
bool RemoveOrbits(std::vector<Layer>& layers, int lowest, int remainder, bool keepPiles) {
    const std::vector<Orbit> orbits = RemovableOrbits(layers, lowest, keepPiles);
    for (const Orbit& orbit : orbits) {
        if (static_cast<int>(orbit.keys.size()) % Triple != remainder) continue;
        Remove(layers, orbit);
        return true;
    }
    for (std::size_t a = 0; a < orbits.size(); ++a)
        for (std::size_t b = a + 1; b < orbits.size(); ++b) {
            if (static_cast<int>(orbits[a].keys.size() + orbits[b].keys.size()) % Triple != remainder)
                continue;
            // Two orbits of one layer must leave it a tile.
            if (orbits[a].layer == orbits[b].layer &&
                orbits[a].keys.size() + orbits[b].keys.size() >= layers[orbits[a].layer].size())
                continue;
            Remove(layers, orbits[a]);
            Remove(layers, orbits[b]);
            return true;
        }
    return false;
}

// Makes the tile count whole sets, taking symmetric orbits from the top layer down; with `topSets` the
// top layer is made whole sets first, from its own tiles.
void TrimToSets(std::vector<Layer>& layers, bool topSets, bool keepPiles) {
    if (layers.empty()) return;
    const int top = static_cast<int>(layers.size()) - 1;
    if (topSets && layers[top].size() % Triple != 0) {
        std::vector<Layer> alone{layers[top]};
        if (RemoveOrbits(alone, 0, static_cast<int>(alone[0].size() % Triple), keepPiles))
            layers[top] = alone[0];
    }
    const int lowest = topSets && top > 0 ? top - 1 : top;
    if (Count(layers) % Triple != 0) RemoveOrbits(layers, lowest, Count(layers) % Triple, keepPiles);
    // Too few tiles for symmetry: single tiles from the largest layer.
    while (Count(layers) % Triple != 0) {
        auto largest = std::ranges::max_element(layers, {}, &Layer::size);
        if (largest->size() <= 1) break;
        largest->pop_back();
    }
}

std::vector<int> SpawnGroups(int sets, int faces) {
    faces = std::clamp(faces, 1, std::min(sets, LayoutGenerator::MaxFaces));
    std::vector<int> groups(faces, sets / faces);
    for (int i = 0; i < sets % faces; ++i) ++groups[i];
    return groups;
}

int Direction(LevelParams::Flight flight, int layer, SeededRandom& random) {
    switch (flight) {
        case LevelParams::Flight::LeftRight:
            return layer % 2 == 0 ? 2 : 3;
        case LevelParams::Flight::TopBottom:
            return layer % 2 == 0 ? 0 : 1;
        case LevelParams::Flight::Around: {
            static constexpr int around[4] = {0, 3, 1, 2};
            return around[layer % 4];
        }
        case LevelParams::Flight::FromTop:
            return 0;
        case LevelParams::Flight::Mixed:
            return random.Below(4);
    }
    return 0;
}

// Splits `triples` sets of three into at most `count` groups as evenly as the sorted spawnGroups allow:
// the k-th largest group may hold no more sets than the k-th largest entry.
std::vector<int> GroupSizes(int triples, int count, const std::vector<int>& spawnGroups) {
    std::vector<int> sets = spawnGroups;
    std::ranges::sort(sets, std::greater{});
    count = std::min({count, triples, static_cast<int>(sets.size())});
    std::vector<int> sizes;
    for (int k = 0; k < count; ++k) {
        const int even = triples / count + (k < triples % count ? 1 : 0);
        sizes.push_back(std::min(even, sets[k]));
    }
    return sizes;
}

}  // namespace

std::vector<std::vector<Vector2Int>> LayoutGenerator::Layers(const LevelParams& params) {
    SeededRandom random(params.seed);
    std::vector<Layer> layers = ShapeLayers(params, random);
    Carve(layers, params.density, random);
    AddPiles(layers, params.piles);
    TrimToSets(layers, params.groups == LevelParams::Groups::Top, params.piles > 0);
    std::erase_if(layers, [](const Layer& layer) { return layer.empty(); });
    return layers;
}

engine::Result<LevelInfo> LayoutGenerator::Generate(const LevelParams& params) {
    const std::vector<Layer> layers = Layers(params);
    const int count = Count(layers);
    if (count < Triple) return engine::Error{"the layout holds " + std::to_string(count) + " tiles"};

    // One source for the layout and one for what follows it, so that a new shape leaves the rest alone.
    SeededRandom random(params.seed ^ 0xf11e5ull);
    LevelInfo level;
    level.level = params.level;
    level.resultCapacity = ResultCapacity;
    level.spawnGroups = SpawnGroups(count / Triple, params.faces);
    for (int k = 0; k < static_cast<int>(layers.size()); ++k) {
        level.blockInfos.push_back({k, Direction(params.flight, k, random)});
        for (Vector2Int key : layers[k]) level.cellInfos.push_back({0, k, key});
    }

    // The tiles of one layer are shuffled among themselves when the board is dealt, so a group says how
    // many tiles of one face a layer holds, not where they lie.
    auto groupLayer = [&level](int layer, const std::vector<int>& sizes) {
        int group = 1;
        int left = Triple * (sizes.empty() ? 0 : sizes[0]);
        for (CellInfo& cell : level.cellInfos) {
            if (cell.blockId != layer) continue;
            while (left == 0 && group < static_cast<int>(sizes.size())) left = Triple * sizes[group++];
            if (left == 0) break;
            cell.id = group;
            --left;
        }
    };
    const int top = static_cast<int>(layers.size()) - 1;
    const int faces = static_cast<int>(level.spawnGroups.size());
    switch (params.groups) {
        case LevelParams::Groups::None:
            break;
        case LevelParams::Groups::Top: {
            const int triples = static_cast<int>(layers[top].size()) / Triple;
            const int most = params.level == FirstPlayLevel ? MaxFirstPlayFaces : faces;
            groupLayer(top, GroupSizes(triples, std::min(most, triples), level.spawnGroups));
            break;
        }
        case LevelParams::Groups::Bottom: {
            const int triples = static_cast<int>(layers[0].size()) / Triple;
            const int groups = std::clamp(triples / 3, 1, std::min(faces, 3));
            groupLayer(0, std::vector<int>(std::min(groups, triples), 1));
            break;
        }
    }
    std::ranges::stable_sort(level.cellInfos,
                             [](const CellInfo& a, const CellInfo& b) { return a.CompareTo(b) < 0; });
    level.cellCount = static_cast<int>(level.cellInfos.size());
    level.blockCount = static_cast<int>(level.blockInfos.size());
    if (engine::Result<void> checked = Check(level); !checked)
        return engine::Error{"level " + std::to_string(params.level) + ": " + checked.ErrorMessage()};
    return level;
}

engine::Result<void> LayoutGenerator::Check(const LevelInfo& level) {
    if (level.blockInfos.empty()) return engine::Error{"no layers"};
    if (level.resultCapacity != ResultCapacity)
        return engine::Error{"a bar of " + std::to_string(level.resultCapacity) + " slots"};
    if (level.cellCount != static_cast<int>(level.cellInfos.size()) ||
        level.blockCount != static_cast<int>(level.blockInfos.size()))
        return engine::Error{"cellCount or blockCount does not say what the level holds"};
    std::vector<std::vector<Vector2Int>> byLayer(level.blockInfos.size());
    for (std::size_t k = 0; k < level.blockInfos.size(); ++k)
        if (level.blockInfos[k].id != static_cast<int>(k))
            return engine::Error{"layer " + std::to_string(k) + " has the id " +
                                 std::to_string(level.blockInfos[k].id)};
    for (const CellInfo& cell : level.cellInfos) {
        if (cell.blockId < 0 || cell.blockId >= static_cast<int>(byLayer.size()))
            return engine::Error{"a tile lies on layer " + std::to_string(cell.blockId)};
        if (std::abs(cell.key.x) > MaxKeyX || std::abs(cell.key.y) > MaxKeyY)
            return engine::Error{"the tile at (" + std::to_string(cell.key.x) + ", " +
                                 std::to_string(cell.key.y) + ") lies outside the board area"};
        for (Vector2Int other : byLayer[cell.blockId])
            if (!Apart(other, cell.key))
                return engine::Error{"tiles at (" + std::to_string(other.x) + ", " + std::to_string(other.y) +
                                     ") and (" + std::to_string(cell.key.x) + ", " +
                                     std::to_string(cell.key.y) + ") overlap on layer " +
                                     std::to_string(cell.blockId)};
        byLayer[cell.blockId].push_back(cell.key);
    }
    for (std::size_t k = 0; k < byLayer.size(); ++k)
        if (byLayer[k].empty()) return engine::Error{"layer " + std::to_string(k) + " is empty"};
    if (engine::Result<LevelInfo> dealt = FaceAllotment::AllotCellId(level, 1); !dealt)
        return engine::Error{"the allotment refuses it: " + dealt.ErrorMessage()};

    if (level.level == FirstPlayLevel) {
        const int top = static_cast<int>(byLayer.size()) - 1;
        std::set<int> groups;
        for (const CellInfo& cell : level.cellInfos) {
            if (cell.blockId != top) continue;
            if (cell.id == 0) return engine::Error{"a free tile on the top layer of the first level"};
            groups.insert(cell.id);
        }
        // A group that also lay below would leave the top layer with part of a set.
        for (const CellInfo& cell : level.cellInfos)
            if (cell.blockId != top && groups.contains(cell.id))
                return engine::Error{"group " + std::to_string(cell.id) +
                                     " of the first level's top layer reaches below it"};
        if (static_cast<int>(groups.size()) > MaxFirstPlayFaces)
            return engine::Error{std::to_string(groups.size()) +
                                 " faces on the top layer of the first level"};
    }
    return {};
}
