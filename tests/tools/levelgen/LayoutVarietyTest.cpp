#include "tools/levelgen/LayoutVariety.h"

#include <gtest/gtest.h>

namespace {

using Layers = LayoutVariety::Layers;

// An L of three tiles over one tile: neither mirror of it is itself.
Layers Sample() {
    return {{{-2, -2}, {0, -2}, {-2, 0}}, {{-1, -1}}};
}

Layers Moved(const Layers& layers, int sx, int sy, int dx, int dy) {
    Layers moved;
    for (const auto& layer : layers) {
        moved.emplace_back();
        for (Vector2Int key : layer) moved.back().push_back({sx * key.x + dx, sy * key.y + dy});
    }
    return moved;
}

TEST(LayoutVarietyTest, ExactIgnoresOrderButNotLayersOrPlaces) {
    Layers reordered = Sample();
    std::swap(reordered[0][0], reordered[0][2]);
    EXPECT_EQ(LayoutVariety::Exact(reordered), LayoutVariety::Exact(Sample()));
    // The same places on other layers, a shift and a mirror are other layouts.
    EXPECT_NE(LayoutVariety::Exact({Sample()[1], Sample()[0]}), LayoutVariety::Exact(Sample()));
    EXPECT_NE(LayoutVariety::Exact(Moved(Sample(), 1, 1, 1, 0)), LayoutVariety::Exact(Sample()));
    EXPECT_NE(LayoutVariety::Exact(Moved(Sample(), -1, 1, 0, 0)), LayoutVariety::Exact(Sample()));
}

TEST(LayoutVarietyTest, CanonicalSeesThroughShiftsAndMirrors) {
    const auto canonical = LayoutVariety::Canonical(Sample());
    const int moves[][4] = {{1, 1, 3, 0}, {-1, 1, 0, 0}, {1, -1, 0, 1}, {-1, -1, -2, 5}};
    for (const auto& m : moves)
        EXPECT_EQ(LayoutVariety::Canonical(Moved(Sample(), m[0], m[1], m[2], m[3])), canonical)
            << m[0] << " " << m[1] << " " << m[2] << " " << m[3];
    Layers grown = Sample();
    grown[1].push_back({1, 1});
    EXPECT_NE(LayoutVariety::Canonical(grown), canonical);
}

TEST(LayoutVarietyTest, RepeatsNamesTheLaterLevel) {
    const Layers other{{{0, 0}, {2, 0}, {4, 0}}};
    const Layers mirrored = Moved(Sample(), -1, 1, 0, 0);
    // Level 3 repeats level 1 exactly, however far apart; level 4 mirrors level 1 within the window.
    EXPECT_EQ(LayoutVariety::Repeats({Sample(), other, Sample(), mirrored}, 5), (std::vector<int>{2, 3}));
    // Past the window a mirror image is allowed, an exact repeat is not.
    std::vector<Layers> far{Sample(), other, other, mirrored, Sample()};
    far[1] = {{{0, 0}}};
    far[2] = {{{0, 0}, {2, 0}}};
    EXPECT_EQ(LayoutVariety::Repeats(far, 2), (std::vector<int>{4}));
    EXPECT_EQ(LayoutVariety::Distinct(far), 4);
    EXPECT_TRUE(LayoutVariety::Repeats({Sample(), other}, 50).empty());
}

}  // namespace
