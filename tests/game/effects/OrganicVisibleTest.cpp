/*
 * Checks whether a node stays active for a given UserInfo::N1 and visible flag. In the cases
 * listed, the node is shown when N1 being non-zero agrees with the flag: 0 with false and 1 with
 * true show it, while 0 with true and 1 with false hide it.
 */
#include "game/effects/OrganicVisible.h"

#include <gtest/gtest.h>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/data/UserInfo.h"

namespace {

struct VisibilityCase {
    int n1;
    bool visible;
    bool shown;
};

class OrganicVisibleTest : public testing::TestWithParam<VisibilityCase> {
protected:
    // N1 is static and outlives the test, so it goes back to 0 to keep a case from affecting later
    // tests.
    void TearDown() override { UserInfo::N1 = 0; }
};

TEST_P(OrganicVisibleTest, ShowsTheNodeOnlyToItsKindOfPlayer) {
    const VisibilityCase& c = GetParam();
    UserInfo::N1 = c.n1;
    nlohmann::json tree = {{"name", "Cash"},
                           {"components", {{{"type", "OrganicVisible"}, {"visible", c.visible}}}}};
    auto built = engine::Template::Parse(tree.dump(), "cash.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
    engine::HeadlessRunner runner;
    engine::Node* node = runner.GetScene().AdoptRoot(std::move(built).Value());
    runner.Step();
    EXPECT_EQ(node->ActiveSelf(), c.shown);
}

// The case with 7 shows that a value other than 1 counts as non-zero too.
INSTANTIATE_TEST_SUITE_P(Players, OrganicVisibleTest,
                         testing::Values(VisibilityCase{0, false, true}, VisibilityCase{0, true, false},
                                         VisibilityCase{1, true, true}, VisibilityCase{1, false, false},
                                         VisibilityCase{7, true, true}));

}  // namespace
