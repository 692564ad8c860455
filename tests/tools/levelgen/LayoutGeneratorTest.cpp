/*
 * Checks that parameters turn into levels that can be played, over many combinations of shape,
 * size, piles, density and groups. Params builds the input, Generate makes the full level record
 * and Layers gives just the tile places. ExpectPlayable and ExpectMirrored then examine the record
 * on their own, so a mistake shared by Generate and Check would still show. Later tests look at
 * single features such as piles, cut outlines and face groups, and the last one damages a good
 * level in one way at a time to see Check refuse it.
 */
#include "tools/levelgen/LayoutGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "game/board/FaceAllotment.h"
#include "tools/levelgen/DealtBoard.h"
#include "tools/levelgen/LayoutVariety.h"

namespace {

using Shape = LevelParams::Shape;
using Groups = LevelParams::Groups;

// The list is kept by hand: a shape left out of it is skipped by the tests that loop over shapes,
// and the expected level count below follows its size.
constexpr Shape AllShapes[] = {Shape::Pyramid, Shape::Tower,   Shape::Rings,     Shape::Diamond,
                               Shape::Cross,   Shape::Stripes, Shape::Wings,     Shape::Cards,
                               Shape::Oval,    Shape::Hourglass, Shape::Window, Shape::Checker};

// The seed is fixed, so equal arguments give equal parameters. A density of 100 leaves the shape
// uncut, and the default level of 100 stays clear of the special rule for the first level.
LevelParams Params(Shape shape, int layers, int width, int height, int faces, Groups groups = Groups::None,
                   int piles = 0, int level = 100, int density = 100) {
    LevelParams params;
    params.level = level;
    params.seed = 1234;
    params.shape = shape;
    params.layers = layers;
    params.width = width;
    params.height = height;
    params.faces = faces;
    params.groups = groups;
    params.piles = piles;
    params.flight = LevelParams::Flight::Mixed;
    params.density = density;
    return params;
}

// Keys count in half tiles, so a tile is two steps wide and high. Tiles at (0, 0) and (1, 1)
// overlap, while (0, 0) and (2, 0) only touch.
bool Overlap(Vector2Int a, Vector2Int b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// What every level file must be, checked here from the record itself rather than through Check.
void ExpectPlayable(const LevelInfo& level, const std::string& name) {
    SCOPED_TRACE(name);
    // A fatal failure leaves only this helper; the calling test goes on with its next check.
    ASSERT_FALSE(level.cellInfos.empty());
    EXPECT_EQ(level.cellInfos.size() % 3, 0u);
    EXPECT_EQ(level.resultCapacity, 7);
    EXPECT_LE(level.spawnGroups.size(), 20u);
    EXPECT_EQ(level.cellCount, static_cast<int>(level.cellInfos.size()));
    EXPECT_EQ(level.blockCount, static_cast<int>(level.blockInfos.size()));
    int sets = 0;
    for (int entry : level.spawnGroups) sets += entry;
    // Each entry counts sets of three: entries 2 and 1 make three sets and need nine cells.
    EXPECT_EQ(3 * sets, static_cast<int>(level.cellInfos.size()));
    std::vector<int> perLayer(level.blockInfos.size(), 0);
    for (std::size_t k = 0; k < level.blockInfos.size(); ++k) {
        // Ids must equal their index, because the cells name their layer by blockId and perLayer
        // is indexed with it.
        EXPECT_EQ(level.blockInfos[k].id, static_cast<int>(k));
        EXPECT_GE(level.blockInfos[k].direction, 0);
        EXPECT_LE(level.blockInfos[k].direction, 3);
    }
    std::map<int, int> groups;
    for (std::size_t i = 0; i < level.cellInfos.size(); ++i) {
        const CellInfo& a = level.cellInfos[i];
        // The limits fit eight tiles across, at -7, -5 and so on to 7, and nine down, from -8 to
        // 8.
        EXPECT_LE(std::abs(a.key.x), 7);
        EXPECT_LE(std::abs(a.key.y), 8);
        ++perLayer[a.blockId];
        // An id of 0 means that the cell belongs to no group, so it is left out of the count.
        if (a.id != 0) ++groups[a.id];
        // Starting at i + 1 looks at each pair once. Only tiles of the same layer are compared,
        // since overlapping between layers is how tiles cover each other.
        for (std::size_t j = i + 1; j < level.cellInfos.size(); ++j) {
            const CellInfo& b = level.cellInfos[j];
            if (a.blockId == b.blockId) {
                EXPECT_FALSE(Overlap(a.key, b.key)) << "tiles " << i << " and " << j;
            }
        }
    }
    for (int count : perLayer) EXPECT_GT(count, 0);
    EXPECT_LE(groups.size(), level.spawnGroups.size());
    for (const auto& [group, count] : groups) EXPECT_EQ(count % 3, 0) << "group " << group;
    EXPECT_TRUE(FaceAllotment::AllotCellId(level, 3));
}

// Every layer looks the same in a mirror held at the board's centre line.
void ExpectMirrored(const LevelInfo& level, const std::string& name) {
    // The mirror turns the sign of x and keeps y and the layer, so a tile at x = 0 is its own
    // image.
    std::set<std::tuple<int, int, int>> keys;
    for (const CellInfo& cell : level.cellInfos) keys.insert({cell.blockId, cell.key.x, cell.key.y});
    for (const CellInfo& cell : level.cellInfos)
        EXPECT_TRUE(keys.contains({cell.blockId, -cell.key.x, cell.key.y}))
            << name << ": no mirror image of (" << cell.key.x << ", " << cell.key.y << ") on layer "
            << cell.blockId;
}

TEST(LayoutGeneratorTest, EveryShapeGivesPlayableMirroredLevels) {
    int levels = 0;
    for (Shape shape : AllShapes)
        for (int layers : {2, 4, 6})
            for (auto [width, height] : {std::pair{4, 5}, std::pair{6, 7}, std::pair{8, 9}})
                for (auto [piles, density] : {std::pair{0, 100}, std::pair{5, 100}, std::pair{0, 55}, std::pair{5, 70}})
                    for (Groups groups : {Groups::None, Groups::Top, Groups::Bottom}) {
                        // A cut board of a few dozen tiles may have to lose single tiles to come to whole
                        // sets; no level is that small.
                        if (density < 100 && width < 8) continue;
                        const LevelParams params =
                            Params(shape, layers, width, height, 12, groups, piles, 100, density);
                        // The parameter line names the case in a failure message and is enough to
                        // generate the same level again.
                        const std::string name = params.ToLine();
                        engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
                        ASSERT_TRUE(level) << name << ": " << level.ErrorMessage();
                        ExpectPlayable(level.Value(), name);
                        ExpectMirrored(level.Value(), name);
                        ++levels;
                    }
    // Guards against combinations dropping out unseen. The two full densities run at three sizes
    // and the two cut ones at the largest size only, which gives 3 * 2 + 2 = 8; with twelve
    // shapes, three layer counts and three group settings that is 12 * 3 * 8 * 3 = 864 levels.
    EXPECT_EQ(levels, static_cast<int>(std::size(AllShapes)) * 3 * (3 * 2 + 2) * 3);
}

TEST(LayoutGeneratorTest, TinyLayoutsArePlayableOrRefused) {
    for (Shape shape : AllShapes)
        for (int layers = 1; layers <= 3; ++layers)
            for (int width = 1; width <= 3; ++width)
                for (int height = 1; height <= 3; ++height) {
                    const LevelParams params = Params(shape, layers, width, height, 5);
                    engine::Result<LevelInfo> level = LayoutGenerator::Generate(params);
                    // Either outcome is accepted, because some of these sizes may not yield whole
                    // sets. A level that does come out must keep every rule, and a refusal must
                    // say why.
                    if (level) {
                        ExpectPlayable(level.Value(), params.ToLine());
                    } else {
                        EXPECT_FALSE(level.ErrorMessage().empty());
                    }
                }
}

TEST(LayoutGeneratorTest, SameLineSameLevel) {
    for (Shape shape : AllShapes) {
        const LevelParams params = Params(shape, 4, 6, 7, 14);
        EXPECT_EQ(LayoutGenerator::Generate(params).Value(), LayoutGenerator::Generate(params).Value());
    }
    // The seed places the cards.
    LevelParams other = Params(Shape::Cards, 4, 6, 7, 14);
    other.seed = 4321;
    // Layers is compared instead of the full record, so the difference must lie in the tile places
    // themselves.
    EXPECT_NE(LayoutGenerator::Layers(other), LayoutGenerator::Layers(Params(Shape::Cards, 4, 6, 7, 14)));
}

// The density cuts the outline: fewer tiles, as many layers, and a new outline with every seed.
TEST(LayoutGeneratorTest, DensityCutsASeededOutlineFromEveryShape) {
    for (Shape shape : AllShapes) {
        const LevelParams full = Params(shape, 4, 7, 8, 14);
        const auto fullLayers = LayoutGenerator::Layers(full);
        std::set<std::vector<std::int32_t>> outlines;
        for (std::uint32_t seed : {11u, 12u, 13u, 14u}) {
            LevelParams cut = Params(shape, 4, 7, 8, 14, Groups::None, 0, 100, 60);
            cut.seed = seed;
            const auto layers = LayoutGenerator::Layers(cut);
            SCOPED_TRACE(cut.ToLine());
            // Fatal because the loop below uses the same index for both lists of layers.
            ASSERT_EQ(layers.size(), fullLayers.size());
            std::size_t tiles = 0, fullTiles = 0;
            for (std::size_t k = 0; k < layers.size(); ++k) {
                EXPECT_FALSE(layers[k].empty());
                tiles += layers[k].size();
                fullTiles += fullLayers[k].size();
            }
            // The two limits leave room around the requested 60 percent: of 100 uncut tiles,
            // between 41 and 74 must remain.
            EXPECT_LT(tiles, fullTiles * 3 / 4);
            EXPECT_GT(tiles, fullTiles * 2 / 5);
            // Exact ignores the order of tiles within a layer, so four entries for four seeds mean
            // four really different sets of places.
            outlines.insert(LayoutVariety::Exact(layers));
        }
        EXPECT_EQ(outlines.size(), 4u) << LevelParams::Name(shape);
    }
}

TEST(LayoutGeneratorTest, LayersOverlapByHalfATile) {
    // In a pyramid each upper tile lies over four below it, half a tile off in both directions (39 tiles,
    // so that no tile is trimmed away).
    const LevelInfo level = LayoutGenerator::Generate(Params(Shape::Pyramid, 2, 6, 4, 10)).Value();
    // The lower layer has 6 * 4 = 24 tiles and the upper 5 * 3 = 15, together 39 or thirteen whole
    // sets.
    ASSERT_EQ(level.cellInfos.size(), 39u);
    for (const CellInfo& upper : level.cellInfos) {
        if (upper.blockId == 0) continue;
        int under = 0;
        for (const CellInfo& lower : level.cellInfos)
            if (lower.blockId == upper.blockId - 1 && Overlap(upper.key, lower.key)) {
                // Overlap also accepts a distance of 0, so these two checks are what demand the
                // half-tile shift. An upper tile at (0, 0) then rests on the four at (-1, -1), (1,
                // -1), (-1, 1) and (1, 1).
                EXPECT_EQ(std::abs(upper.key.x - lower.key.x), 1);
                EXPECT_EQ(std::abs(upper.key.y - lower.key.y), 1);
                ++under;
            }
        EXPECT_EQ(under, 4);
    }
}

TEST(LayoutGeneratorTest, PilesAreFannedOneCardALayer) {
    // The tower has only two layers while the piles have six cards, so the piles must add layers
    // of their own.
    const LevelParams params = Params(Shape::Tower, 2, 5, 5, 10, Groups::None, 6);
    const LevelInfo level = LayoutGenerator::Generate(params).Value();
    std::map<int, std::vector<Vector2Int>> right;
    for (const CellInfo& cell : level.cellInfos)
        if (cell.key.x == LayoutGenerator::PileKeyX) right[cell.blockId].push_back(cell.key);
    ASSERT_EQ(right.size(), 6u);
    for (int layer = 1; layer < 6; ++layer) {
        ASSERT_EQ(right[layer].size(), 1u);
        // Each card lies over the one before it, half a tile down.
        EXPECT_EQ(right[layer][0].y, right[layer - 1][0].y - 1);
    }
    // The other cards of those layers keep clear of the piles.
    for (const CellInfo& cell : level.cellInfos)
        if (std::abs(cell.key.x) != LayoutGenerator::PileKeyX) {
            // Two key steps are one whole tile, so a card at this limit may touch a pile but not
            // overlap it.
            EXPECT_LE(std::abs(cell.key.x), LayoutGenerator::PileKeyX - 2);
        }
}

// The first-play guide lets only the top layer be touched until it is empty: its tiles must come in
// whole sets of at most three faces, whatever the deal.
TEST(LayoutGeneratorTest, FirstLevelTopLayerHoldsWholeSetsOfFewFaces) {
    const LevelParams params = Params(Shape::Pyramid, 2, 4, 3, 3, Groups::Top, 0, 1);
    const LevelInfo level = LayoutGenerator::Generate(params).Value();
    // Layer ids count from 0 at the bottom, so the top layer is one less than the count.
    const int top = level.blockCount - 1;
    // Faces change with the seed, so a single deal could come out right by chance; the groups must
    // hold the rule for all fifty.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const DealtBoard board = DealtBoard::Deal(level, seed).Value();
        std::map<int, int> faces;
        for (const DealtBoard::Tile& tile : board.Tiles())
            if (tile.layer == top) ++faces[tile.face];
        EXPECT_LE(faces.size(), 3u);
        for (const auto& [face, count] : faces)
            EXPECT_EQ(count % 3, 0) << "deal " << seed << ", face " << face;
    }
    // Without the groups the first level is refused.
    EXPECT_FALSE(LayoutGenerator::Generate(Params(Shape::Pyramid, 2, 4, 3, 3, Groups::None, 0, 1)));
}

TEST(LayoutGeneratorTest, BottomGroupsShareFacesOnTheBottomLayer) {
    const LevelInfo level =
        LayoutGenerator::Generate(Params(Shape::Pyramid, 4, 7, 8, 14, Groups::Bottom)).Value();
    std::map<int, std::set<int>> layersOfGroup;
    for (const CellInfo& cell : level.cellInfos)
        if (cell.id != 0) layersOfGroup[cell.id].insert(cell.blockId);
    // Without any groups the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(layersOfGroup.empty());
    for (const auto& [group, layers] : layersOfGroup)
        EXPECT_EQ(layers, std::set<int>{0}) << "group " << group;
}

TEST(LayoutGeneratorTest, CheckNamesWhatIsWrong) {
    const LevelInfo good = LayoutGenerator::Generate(Params(Shape::Pyramid, 3, 5, 5, 8)).Value();
    // The undamaged level must pass first, so that each refusal below comes from the change made
    // to it.
    ASSERT_TRUE(LayoutGenerator::Check(good));
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*breakIt)(LevelInfo&);
    };
    const Case cases[] = {
        {"overlap",
         [](LevelInfo& l) {
             // One key step is half a tile, so the two tiles overlap; the next line makes sure
             // that they share a layer.
             l.cellInfos[1].key = {l.cellInfos[0].key.x + 1, l.cellInfos[0].key.y};
             l.cellInfos[1].blockId = l.cellInfos[0].blockId;
         }},
        {"outside",
         [](LevelInfo& l) {
             // One step past the limit of 7, the nearest key that must be refused.
             l.cellInfos[0].key = {8, 0};
         }},
        {"too low",
         [](LevelInfo& l) {
             l.cellInfos[0].key = {0, -9};
         }},
        {"free tiles", [](LevelInfo& l) { l.spawnGroups.push_back(1); }},
        {"group of two",
         [](LevelInfo& l) {
             // The level was made without groups, so group 7 holds just these two cells and cannot
             // form a set of three.
             l.cellInfos[0].id = 7;
             l.cellInfos[1].id = 7;
         }},
        {"counts", [](LevelInfo& l) { ++l.cellCount; }},
        {"empty layer",
         [](LevelInfo& l) {
             // The new layer gets the next id and blockCount grows with it, so the only thing
             // wrong is that no cell lies on it.
             l.blockInfos.push_back({static_cast<int>(l.blockInfos.size()), 0});
             ++l.blockCount;
         }},
        {"bar", [](LevelInfo& l) { l.resultCapacity = 8; }},
        {"first level", [](LevelInfo& l) { l.level = 1; }},
    };
    for (const Case& c : cases) {
        // Each case works on a fresh copy, so the damage of one does not carry over into the next.
        LevelInfo broken = good;
        c.breakIt(broken);
        engine::Result<void> checked = LayoutGenerator::Check(broken);
        EXPECT_FALSE(checked) << c.what;
        // EXPECT_FALSE does not stop the test, so the message is read only when there really is an
        // error.
        if (!checked) {
            EXPECT_FALSE(checked.ErrorMessage().empty()) << c.what;
        }
    }
}

}  // namespace
