/*
 * Switches a pooled particle effect on and off and checks its particles' motion, look, lifetime
 * and reuse. Build puts the burst on an inactive node, and activating that node is what creates
 * the particles and starts them. Tests then step fixed frames and compare the particles with
 * values worked out from the settings. Settings missing from the JSON keep the component's
 * defaults, so each test names the ones its numbers depend on.
 */
#include "game/effects/ParticleBurst.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/json/Json.h"

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"

namespace {

using engine::Node;
using engine::Vector2;

// Seconds per step, so 25 steps are a quarter of a second.
constexpr double BurstFrame = 0.01;

// A pooled effect as the board keeps it: an inactive node under a parent, switched on for each removal.
struct ParticleBurstTest : testing::Test {
    engine::HeadlessRunner runner;
    Node* root = nullptr;
    Node* effect = nullptr;
    ParticleBurst* burst = nullptr;

    // The node pointers are replaced on each call, so a test that builds more than once must
    // destroy the old root itself.
    void Build(nlohmann::json fields) {
        fields["type"] = "ParticleBurst";
        nlohmann::json tree = {
            {"name", "Effects"},
            {"children", {{{"name", "Burst"}, {"active", false}, {"components", {fields}}}}}};
        auto built = engine::Template::Parse(tree.dump(), "burst.json");
        ASSERT_TRUE(built.Ok()) << built.ErrorMessage();
        root = runner.GetScene().AdoptRoot(std::move(built).Value());
        effect = root->FindChild("Burst");
        burst = effect->GetComponent<ParticleBurst>();
        runner.Step(1, BurstFrame);
    }

    // Counts each particle's own switch and ignores the parent's, so the result tells which
    // particles are still alive.
    int ActiveParticles() const {
        int active = 0;
        for (Node* particle : burst->Particles()) active += particle->ActiveSelf() ? 1 : 0;
        return active;
    }

    static float Alpha(const Node* particle) { return particle->GetComponent<engine::Image>()->GetColor().a; }
};

TEST_F(ParticleBurstTest, NothingIsMadeBeforeTheNodeIsFirstActive) {
    Build({{"count", 6}});
    EXPECT_TRUE(burst->Particles().empty());
    EXPECT_EQ(effect->ChildCount(), 0);
}

TEST_F(ParticleBurstTest, EnablingStartsABurstAtTheCentreWithTheStartLook) {
    Build({{"count", 6}, {"startSize", 30}, {"startColor", {1, 0.5, 0.25, 1}}, {"endColor", {1, 1, 1, 0}}});
    effect->SetActive(true);
    // Read without stepping a frame, so activation itself must create and reset the particles.
    std::vector<Node*> particles = burst->Particles();
    ASSERT_EQ(particles.size(), 6u);
    for (Node* particle : particles) {
        EXPECT_EQ(particle->Parent(), effect);
        EXPECT_TRUE(particle->ActiveInHierarchy());
        EXPECT_EQ(particle->AnchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(particle->SizeDelta(), Vector2(30, 30));
        auto* image = particle->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetColor(), engine::Color(1, 0.5f, 0.25f, 1));
        // Taps on the board must reach the window behind a burst.
        EXPECT_FALSE(image->RaycastTarget());
    }
}

TEST_F(ParticleBurstTest, ParticlesFlyOutAtTheirSpeedShrinkAndFade) {
    Build({{"count", 8},
           {"lifetime", 0.5},
           {"speedMin", 200},
           {"speedMax", 200},
           {"startSize", 40},
           {"endSize", 0},
           {"startColor", {1, 1, 1, 1}},
           {"endColor", {1, 1, 1, 0}}});
    effect->SetActive(true);
    // A quarter of a second is half the lifetime: at speed 200 a particle is 50 units out, and its
    // size has gone from 40 to 20. Equal minimum and maximum speeds remove the spread, so one
    // distance fits all eight.
    runner.Step(25, BurstFrame);
    std::vector<Node*> particles = burst->Particles();
    std::vector<Vector2> halfway;
    for (Node* particle : particles) {
        EXPECT_NEAR(particle->AnchoredPosition().Length(), 50, 0.5);
        EXPECT_NEAR(particle->SizeDelta().x, 20, 0.5);
        // Halfway through its life a spark has faded a quarter of the way.
        EXPECT_NEAR(Alpha(particle), 0.75, 0.01);
        // Kept for the direction check below, where the cross product of the old and new positions
        // is near zero if both lie on one line through the centre.
        halfway.push_back(particle->AnchoredPosition());
    }
    runner.Step(10, BurstFrame);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Vector2 now = particles[i]->AnchoredPosition();
        EXPECT_GT(now.Length(), halfway[i].Length());
        // Straight out from the centre: the direction does not turn without gravity.
        EXPECT_NEAR(now.x * halfway[i].y - now.y * halfway[i].x, 0, 0.5);
        EXPECT_LT(Alpha(particles[i]), 0.75f);
    }
}

TEST_F(ParticleBurstTest, GravityPullsParticlesDown) {
    // Zero speed leaves gravity as the sole cause of movement, so x must stay at 0.
    Build({{"count", 3}, {"lifetime", 1}, {"speedMin", 0}, {"speedMax", 0}, {"gravity", 400}});
    effect->SetActive(true);
    runner.Step(50, BurstFrame);
    for (Node* particle : burst->Particles()) {
        EXPECT_NEAR(particle->AnchoredPosition().x, 0, 0.01);
        // Half a second of falling gives -0.5 * 400 * 0.25 = -50. The tolerance of 1 leaves room
        // for motion added up frame by frame.
        EXPECT_NEAR(particle->AnchoredPosition().y, -0.5 * 400 * 0.5 * 0.5, 1);
    }
}

TEST_F(ParticleBurstTest, ParticlesHideWhenTheirLifeEnds) {
    Build({{"count", 5}, {"lifetime", 0.3}});
    effect->SetActive(true);
    // The steps stop at 0.28 s and then at 0.32 s, on either side of the 0.3 s lifetime.
    runner.Step(28, BurstFrame);
    EXPECT_EQ(ActiveParticles(), 5);
    runner.Step(4, BurstFrame);
    EXPECT_EQ(ActiveParticles(), 0);
    // The burst hides its particles but leaves its own node on; switching that off is left to the
    // owner.
    EXPECT_TRUE(effect->ActiveSelf());
}

TEST_F(ParticleBurstTest, ASecondActivationRestartsWithTheSameNodes) {
    Build({{"count", 4}, {"lifetime", 0.5}, {"startSize", 24}});
    effect->SetActive(true);
    std::vector<Node*> first = burst->Particles();
    // This runs the whole 0.5 s lifetime, so the second activation has to revive particles that
    // have moved, shrunk and faded.
    runner.Step(50, BurstFrame);
    effect->SetActive(false);
    runner.Step(5, BurstFrame);
    effect->SetActive(true);
    // Comparing pointers proves that the nodes are reused, and the child count shows that no extra
    // ones were added beside them.
    EXPECT_EQ(burst->Particles(), first);
    EXPECT_EQ(effect->ChildCount(), 4);
    EXPECT_EQ(ActiveParticles(), 4);
    for (Node* particle : first) {
        EXPECT_EQ(particle->AnchoredPosition(), Vector2(0, 0));
        EXPECT_EQ(particle->SizeDelta(), Vector2(24, 24));
        EXPECT_FLOAT_EQ(Alpha(particle), 1);
    }
    // A reset look is not enough: the particles must also move again after the restart.
    runner.Step(10, BurstFrame);
    for (Node* particle : first) EXPECT_GT(particle->AnchoredPosition().Length(), 0);
}

TEST_F(ParticleBurstTest, ACopyOfABurstTakesOverTheParticlesItHolds) {
    Build({{"count", 3}});
    effect->SetActive(true);
    runner.Step(2, BurstFrame);
    Node* copy = engine::Instantiate(*effect, root);
    auto* copied = copy->GetComponent<ParticleBurst>();
    ASSERT_NE(copied, nullptr);
    // The copy already has three particles as cloned children. If it made its own as well, there
    // would be six.
    EXPECT_EQ(copy->ChildCount(), 3);
    EXPECT_EQ(copied->Particles().size(), 3u);
    // The copied component must point at its own children; pointers to the original's particles
    // would make two bursts drive the same nodes.
    for (Node* particle : copied->Particles()) EXPECT_EQ(particle->Parent(), copy);
}

TEST_F(ParticleBurstTest, AParticleDestroyedFromOutsideIsMadeAgain) {
    Build({{"count", 3}});
    effect->SetActive(true);
    engine::Destroy(burst->Particles().front());
    // The step lets the destruction take effect before the burst is switched on again and has to
    // fill the gap.
    runner.Step(1, BurstFrame);
    effect->SetActive(false);
    effect->SetActive(true);
    std::vector<Node*> particles = burst->Particles();
    ASSERT_EQ(particles.size(), 3u);
    // A set drops duplicates, so three entries mean that the replacement is a new node and no
    // particle is listed twice.
    EXPECT_EQ(std::set<Node*>(particles.begin(), particles.end()).size(), 3u);
    EXPECT_EQ(effect->ChildCount(), 3);
    EXPECT_EQ(ActiveParticles(), 3);
}

TEST_F(ParticleBurstTest, DegenerateSettingsShowNothingAndDoNotFail) {
    struct Case {
        const char* name;
        nlohmann::json fields;
        // How many particle nodes should exist afterwards. A zero lifetime still makes its two
        // nodes but keeps them hidden, while a negative count acts like zero.
        std::size_t made;
    };
    const std::vector<Case> cases = {
        {"no particles", {{"count", 0}}, 0},
        {"a negative count", {{"count", -3}}, 0},
        {"no lifetime", {{"count", 2}, {"lifetime", 0}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.fields);
        effect->SetActive(true);
        runner.Step(10, BurstFrame);
        EXPECT_EQ(burst->Particles().size(), c.made);
        EXPECT_EQ(ActiveParticles(), 0);
        // The second activation covers the restart path, where particle nodes may already exist
        // from the first.
        effect->SetActive(false);
        effect->SetActive(true);
        runner.Step(10, BurstFrame);
        EXPECT_EQ(ActiveParticles(), 0);
        engine::Destroy(root);
        runner.Step(1, BurstFrame);
    }
}

}  // namespace
