/*
 * Pins the order of IdAndCroup: the group decides and the id is ignored, in both directions and
 * when negated for a descending sort.
 */
#include "game/board/IdAndCroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "tests/game/board/SignOf.h"

namespace {

TEST(IdAndCroupTest, ComparesByGroupAlone) {
    struct Case {
        IdAndCroup a;
        IdAndCroup b;
        int sign;
    };
    // The last row guards against comparing by subtraction: INT_MIN minus INT_MAX overflows, and
    // wrapped to 32 bits it gives 1, the wrong sign.
    const Case cases[] = {
        {{1, 1}, {2, 3}, -1},
        {{9, 3}, {1, 2}, 1},
        {{4, 2}, {5, 2}, 0},
        {{1, INT_MIN}, {2, INT_MAX}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SignOf(c.a.CompareTo(c.b)), c.sign) << c.a.Group << " against " << c.b.Group;
        EXPECT_EQ(SignOf(c.b.CompareTo(c.a)), -c.sign) << c.b.Group << " against " << c.a.Group;
    }
}

TEST(IdAndCroupTest, NegatedComparisonSortsByGroupDescending) {
    std::vector<IdAndCroup> groups = {{11, 1}, {12, 3}, {13, 2}};
    std::sort(groups.begin(), groups.end(),
              [](const IdAndCroup& a, const IdAndCroup& b) { return -a.CompareTo(b) < 0; });
    EXPECT_EQ(groups, (std::vector<IdAndCroup>{{12, 3}, {13, 2}, {11, 1}}));
}

}  // namespace
