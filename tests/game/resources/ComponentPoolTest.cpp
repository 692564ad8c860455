/*
 * Checks a pool of components whose nodes are shown while in use and normally hidden when given
 * back. The create action adds a numbered child with a Tile under Board and counts it in made, so
 * a test can tell a reused element from a new one.
 */
#include "game/resources/ComponentPool.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "game/resources/IReference.h"

namespace {

class Tile : public engine::Component, public IReference {
public:
    int face = 0;
    // Setting face back to 0 lets a test see that Release called Clear.
    void Clear() override { face = 0; }
};

class ComponentPoolTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStandardError(false);
        pool.Init([this] {
            ++made;
            return parent->AddChild("Tile" + std::to_string(made))->AddComponent<Tile>();
        });
    }
    void TearDown() override { engine::Log::SetStandardError(true); }

    engine::HeadlessRunner runner;
    // Initialised from runner, so it has to be declared after it.
    engine::Node* parent = runner.GetScene().CreateRoot("Board");
    ComponentPool<Tile> pool;
    int made = 0;
    engine::LogCapture capture;
};

TEST_F(ComponentPoolTest, MakesElementsWithTheCreateActionAndReusesReleasedOnes) {
    Tile* tile = pool.Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetNode()->Parent(), parent);
    pool.Release(tile);
    EXPECT_EQ(pool.Get(), tile);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.CountAll(), 1);
}

TEST_F(ComponentPoolTest, GetShowsTheNodeAndReleaseHidesItAndClearsTheElement) {
    Tile* tile = pool.Get();
    tile->face = 9;
    pool.Release(tile);
    EXPECT_FALSE(tile->GetNode()->ActiveSelf());
    EXPECT_EQ(tile->face, 0);
    pool.Get();
    EXPECT_TRUE(tile->GetNode()->ActiveSelf());
}

TEST_F(ComponentPoolTest, ReleaseIgnoringVisibilityLeavesTheNodeAsItIs) {
    Tile* shown = pool.Get();
    Tile* hidden = pool.Get();
    // The second argument true leaves the node's visibility alone; false hides it as usual. Either
    // way the element counts as inactive.
    pool.Release(shown, true);
    pool.Release(hidden, false);
    EXPECT_TRUE(shown->GetNode()->ActiveSelf());
    EXPECT_FALSE(hidden->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.CountInactive(), 2);
}

TEST_F(ComponentPoolTest, ReleaseAllHidesEveryElement) {
    Tile* a = pool.Get();
    Tile* b = pool.Get();
    pool.ReleaseAll();
    EXPECT_FALSE(a->GetNode()->ActiveSelf());
    EXPECT_FALSE(b->GetNode()->ActiveSelf());
    EXPECT_EQ(pool.CountActive(), 0);
}

TEST_F(ComponentPoolTest, WithoutACreateActionItHandsOutNothing) {
    ComponentPool<Tile> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    // The Get that gave nothing is counted all the same.
    EXPECT_EQ(empty.CountAll(), 1);
}

}  // namespace
