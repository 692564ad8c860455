/*
 * Sends bursts of icons from one node to another and checks their spawning, timing, landing points
 * and clean-up. Build makes the tree from JSON, Burst starts group 0 with callbacks that count
 * arrivals and ends, and Bursts and Icons find the nodes created at run time. A burst is a copy of
 * the inactive group template under the root, and its icons are children of that copy. Build must
 * come first, because the other helpers use the pointers it sets.
 */
#include "game/effects/ExplodeOutAndFlyEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"

namespace {

using engine::Node;
using engine::Vector3;

// Seconds per step. Timing checks allow one and a half frames of error, since an arrival can only
// be noticed on a frame.
constexpr double Frame = 0.01;

// The effect with one group of coin icons, and the nodes to fly from and to.
struct ExplodeOutAndFlyEffectTest : testing::Test {
    engine::HeadlessRunner runner;
    Node* root = nullptr;
    Node* from = nullptr;
    Node* pot = nullptr;
    ExplodeOutAndFlyEffect* effect = nullptr;
    int arrivals = 0;
    int ends = 0;
    std::vector<double> arrivalTimes;

    // The config object overrides settings of the group, and whatever a test leaves out keeps its
    // default. The order of the children matters: Coins must come first in the tree and Coin first
    // inside it, because Bursts and Icons skip index 0.
    void Build(nlohmann::json config = nlohmann::json::object()) {
        nlohmann::json tree = {
            {"name", "Effects"},
            {"components", {{{"type", "ExplodeOutAndFlyEffect"}, {"groups", {"Coins"}}}}},
            {"children",
             {{{"name", "Coins"},
               {"active", false},
               {"components",
                {{{"type", "ExplodeOutAndFlyGroup"}, {"objTemplate", "Coins/Coin"}, {"config", config}}}},
               {"children",
                {{{"name", "Coin"},
                  {"active", false},
                  {"components", {{{"type", "ExplodeOutAndFlyObject"}}}}}}}},
              {{"name", "From"}},
              {{"name", "Pot"}}}}};
        auto built = engine::Template::Parse(tree.dump(), "effects.json");
        ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
        root = runner.GetScene().AdoptRoot(std::move(built).Value());
        effect = root->GetComponent<ExplodeOutAndFlyEffect>();
        from = root->FindChild("From");
        pot = root->FindChild("Pot");
        from->SetPosition({-100, -200, 0});
        pot->SetPosition({300, 400, 0});
        runner.Step(1, Frame);
    }

    void Burst(int count) {
        effect->ExplodeOutAndFly(
            0, count, *from, *pot,
            [this] {
                ++arrivals;
                arrivalTimes.push_back(engine::Time::GameTime());
            },
            [this] { ++ends; });
    }

    // The copies of the group template made by bursts.
    std::vector<Node*> Bursts() const {
        std::vector<Node*> found;
        // Child 0 is the Coins template, which carries the same group component and would
        // otherwise be counted as a burst.
        for (int i = 1; i < root->ChildCount(); ++i)
            if (root->GetChild(i)->GetComponent<ExplodeOutAndFlyGroup>()) found.push_back(root->GetChild(i));
        return found;
    }

    static std::vector<Node*> Icons(Node* burst) {
        std::vector<Node*> icons;
        // Child 0 is the Coin template that came along with the copied group, so the spawned icons
        // start at index 1.
        for (int i = 1; i < burst->ChildCount(); ++i) icons.push_back(burst->GetChild(i));
        return icons;
    }
};

TEST_F(ExplodeOutAndFlyEffectTest, ABurstOfNoIconsNeverEnds) {
    Build({{"flyDuration", 0.1}});
    Burst(0);
    // Two seconds are far more than the 0.1 s flight, yet the copy stays active and the end
    // callback is not called, because there is no last arrival to finish the burst.
    runner.Step(200, Frame);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_TRUE(Bursts()[0]->ActiveSelf());
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(ends, 0);
}

TEST_F(ExplodeOutAndFlyEffectTest, TheCopyStartsAtTheSourceAndTheTemplateStaysUntouched) {
    Build();
    Burst(1);
    ASSERT_EQ(Bursts().size(), 1u);
    EXPECT_EQ(Bursts()[0]->Position(), Vector3(-100, -200, 0));
    Node* original = root->FindChild("Coins");
    EXPECT_FALSE(original->ActiveSelf());
    // The single child is the Coin template, so the icon must have been added to the copy and not
    // here.
    EXPECT_EQ(original->ChildCount(), 1);
}

TEST_F(ExplodeOutAndFlyEffectTest, WithNoSpawnIntervalEveryIconSpawnsAtOnce) {
    Build({{"spawnInterval", 0}});
    Burst(5);
    ASSERT_EQ(Bursts().size(), 1u);
    std::vector<Node*> icons = Icons(Bursts()[0]);
    ASSERT_EQ(icons.size(), 5u);
    for (Node* icon : icons) EXPECT_TRUE(icon->ActiveInHierarchy());
    EXPECT_EQ(Bursts()[0]->GetComponent<ExplodeOutAndFlyGroup>()->FlyingCount(), 5);
}

TEST_F(ExplodeOutAndFlyEffectTest, WithASpawnIntervalIconsSpawnOneByOne) {
    // The long flight keeps icons from landing during the test, so the child counts depend on
    // spawning alone.
    Build({{"spawnInterval", 0.2}, {"flyDuration", 5}});
    Burst(3);
    Node* burst = Bursts()[0];
    EXPECT_EQ(Icons(burst).size(), 1u);
    // The first icon appears within the call itself. The time then reaches 0.15 s, 0.25 s and 0.45
    // s, on either side of the spawns due at 0.2 s and 0.4 s.
    runner.Step(15, Frame);
    EXPECT_EQ(Icons(burst).size(), 1u);
    runner.Step(10, Frame);
    EXPECT_EQ(Icons(burst).size(), 2u);
    runner.Step(20, Frame);
    EXPECT_EQ(Icons(burst).size(), 3u);
}

TEST_F(ExplodeOutAndFlyEffectTest, EachLaterIconFliesLongerAndTheBurstEndsOnceAfterTheLast) {
    Build({{"explodeOutDuration", 0}, {"flyDuration", 0.3}, {"flyInterval", 0.1}});
    double start = engine::Time::GameTime();
    Burst(3);
    runner.Step(60, Frame);
    ASSERT_EQ(arrivalTimes.size(), 3u);
    // With no explosion phase, icon i lands after 0.3 + 0.1 * i seconds: 0.3, 0.4 and 0.5, all
    // within the 0.6 s that were stepped.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(arrivalTimes[i] - start, 0.3 + 0.1 * i, 1.5 * Frame) << i;
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Bursts().empty());
    runner.Step(60, Frame);
    EXPECT_EQ(ends, 1);
}

TEST_F(ExplodeOutAndFlyEffectTest, PausesAddUpPerIconBeforeTheFlight) {
    Build({{"explodeOutDuration", 0.1},
           {"explodeOutPauseDuration", 0.2},
           {"explodeOutPauseInterval", 0.1},
           {"flyDuration", 0.3},
           {"flyInterval", 0}});
    double start = engine::Time::GameTime();
    Burst(2);
    runner.Step(100, Frame);
    ASSERT_EQ(arrivalTimes.size(), 2u);
    // The first icon takes 0.1 out, 0.2 paused and 0.3 flying, 0.6 s in total. The second pauses
    // one interval of 0.1 longer and lands at 0.7 s.
    EXPECT_NEAR(arrivalTimes[0] - start, 0.6, 1.5 * Frame);
    EXPECT_NEAR(arrivalTimes[1] - start, 0.7, 1.5 * Frame);
}

TEST_F(ExplodeOutAndFlyEffectTest, AnIconFliesToWhereTheTargetWasWhenItSpawned) {
    Build({{"spawnInterval", 0.2}, {"explodeOutDuration", 0}, {"flyDuration", 0.5}, {"flyInterval", 0}});
    Vector3 secondTarget{-300, 50, 0};
    std::vector<Vector3> landed;
    // The callback captures this variable by reference, so it may be filled in after the call, as
    // long as that happens before a step lets an icon land.
    Node* burst = nullptr;
    effect->ExplodeOutAndFly(
        0, 2, *from, *pot,
        [&] {
            std::vector<Node*> icons = Icons(burst);
            // The number of landings so far serves as the index of the icon landing now. This
            // relies on icons landing in spawn order and on landed ones staying children of the
            // burst.
            landed.push_back(icons[landed.size()]->Position());
        },
        nullptr);
    burst = Bursts()[0];
    Vector3 firstTarget = pot->Position();
    runner.Step(5, Frame);
    // The first icon has spawned by now and keeps the old target. The second spawns at 0.2 s and
    // takes this one. The move at 0.3 s comes before either landing, at about 0.5 s and 0.7 s, and
    // must affect neither.
    pot->SetPosition(secondTarget);
    runner.Step(25, Frame);
    pot->SetPosition({0, 900, 0});
    runner.Step(60, Frame);
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_EQ(landed[0], firstTarget);
    EXPECT_EQ(landed[1], secondTarget);
}

TEST_F(ExplodeOutAndFlyEffectTest, TheTargetPulsesAtAnArrivalUnlessTurnedOff) {
    for (bool scaleTarget : {true, false}) {
        SCOPED_TRACE(scaleTarget);
        Build({{"explodeOutDuration", 0},
               {"flyDuration", 0.1},
               {"scaleTarget", scaleTarget},
               {"scaleDuration", 0.2}});
        Burst(1);
        // The icon lands at about 0.1 s, so at 0.15 s the 0.2 s pulse is still under way. The 0.3
        // s stepped later outlast it, and the scale must be back at 1.
        runner.Step(15, Frame);
        ASSERT_EQ(arrivals, 1);
        float grown = pot->LocalScale().x;
        if (scaleTarget)
            EXPECT_GT(grown, 1.0f);
        else
            EXPECT_EQ(grown, 1.0f);
        runner.Step(30, Frame);
        EXPECT_FLOAT_EQ(pot->LocalScale().x, 1.0f);
        // The next pass builds a new tree in the same scene and expects exactly one arrival, so
        // the old tree and the counter must be cleared.
        engine::Destroy(root);
        runner.Step(1, Frame);
        arrivals = 0;
    }
}

TEST_F(ExplodeOutAndFlyEffectTest, AnUnknownGroupIsLoggedAndMakesNothing) {
    Build();
    engine::Log::SetStandardError(false);
    engine::LogCapture capture;
    // The effect lists a single group, so 3 is out of range. The expected message is kept off
    // standard error and read from the capture instead.
    effect->ExplodeOutAndFly(3, 2, *from, *pot, nullptr, nullptr);
    engine::Log::SetStandardError(true);
    EXPECT_TRUE(capture.Contains("has no group 3"));
    EXPECT_TRUE(Bursts().empty());
}

}  // namespace
