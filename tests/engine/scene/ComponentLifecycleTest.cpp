/*
 * Steps real scenes frame by frame through a HeadlessRunner and pins the order in which components
 * hear their lifecycle calls. The tests with a recorder let it append to a Journal owned by the
 * test; comparing the whole journal makes an extra call fail just like a missing or misplaced one.
 * Wake, enable and disable calls show up directly after the change that causes them, while start,
 * update and destroy calls need a Step. Meddler and Thrower disturb the update walk from inside,
 * by changing the tree and by throwing.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "tests/engine/scene/LifecycleRecorder.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

TEST(ComponentLifecycleTest, AddedComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Journal journal;  // declared first: the scene's teardown still writes to it
    HeadlessRunner runner;
    Node* n = runner.GetScene().CreateRoot("N");
    n->AddComponent<LifecycleRecorder>(&journal);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable"}));
    runner.Step(2);
    EXPECT_EQ(journal,
              (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST(ComponentLifecycleTest, InactiveNodeDelaysAwakeUntilActivated) {
    Journal journal;
    HeadlessRunner runner;
    Node* parent = runner.GetScene().CreateRoot("P");
    parent->SetActive(false);
    Node* child = parent->AddChild("C");
    child->AddComponent<LifecycleRecorder>(&journal);
    // The child's own flag is still on here; the inactive parent alone holds Awake back, and a
    // whole frame does not change that.
    runner.Step();
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable"}));
    // Switching off and on again repeats OnDisable and OnEnable at once but not Awake. Start is
    // absent because no frame has run since the first activation.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
}

TEST(ComponentLifecycleTest, DisabledComponentIsNotUpdatedButStillWakes) {
    Journal journal;
    HeadlessRunner runner;
    Node* n = runner.GetScene().CreateRoot("N");
    // The node goes inactive first because AddComponent on an active node would write Awake and
    // OnEnable before SetEnabled(false) could act.
    n->SetActive(false);
    auto* c = n->AddComponent<LifecycleRecorder>(&journal);
    c->SetEnabled(false);
    n->SetActive(true);
    runner.Step();
    // Awake follows the node's activation, whereas OnEnable and Start also wait for the
    // component's own switch.
    EXPECT_EQ(journal, (Journal{"Awake"}));
    c->SetEnabled(true);
    runner.Step();
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(ComponentLifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    Journal journal;
    HeadlessRunner runner;
    Node* parent = runner.GetScene().CreateRoot("P");
    Node* child = parent->AddChild("C");
    // The child's recorder is added before the parent's, so the parent-first updates expected
    // below must come from the tree and not from the order of adding.
    child->AddComponent<LifecycleRecorder>(&journal, "child");
    parent->AddComponent<LifecycleRecorder>(&journal, "parent");
    runner.Step();
    journal.clear();
    // After the Step below, the raw pointers parent and child dangle. The Refs turn false instead,
    // so they are what the test may still ask.
    Ref<Node> ref(parent);
    Ref<LifecycleRecorder> childRecorder(child->GetComponent<LifecycleRecorder>());
    Destroy(parent);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(journal.empty());
    runner.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(runner.GetScene().RootCount(), 0);
    // The frame still updates them in tree order; then every object hears disable, then destroy.
    EXPECT_EQ(journal,
              (Journal{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate",
                       "parent.OnDisable", "child.OnDisable", "child.OnDestroy", "parent.OnDestroy"}));
}

// Destroys a sibling and creates a node while the update walk is running.
class Meddler : public Component {
public:
    Node* victim = nullptr;
    std::vector<std::string>* journal = nullptr;
    int created = 0;

protected:
    void Update() override {
        if (victim) Destroy(victim);
        // The node is gone after this frame, so keeping the pointer would hand a dangling one to
        // Destroy in the next Update.
        victim = nullptr;
        // The counter rises on each Update, but only the first one, where it is still 0, spawns a
        // node.
        if (created++ == 0) GetNode()->AddChild("Spawned")->AddComponent<LifecycleRecorder>(journal, "new");
    }
};

TEST(ComponentLifecycleTest, ChangesDuringTheUpdateWalkAreSafe) {
    Journal journal;
    HeadlessRunner runner;
    Node* root = runner.GetScene().CreateRoot("R");
    auto* meddler = root->AddComponent<Meddler>();
    // Created after R, so the walk reaches the victim after Meddler's Update has already asked for
    // its destruction.
    Node* victim = runner.GetScene().CreateRoot("Victim");
    victim->AddComponent<LifecycleRecorder>(&journal, "victim");
    meddler->victim = victim;
    meddler->journal = &journal;
    // Drops victim.Awake and victim.OnEnable, which AddComponent wrote at once.
    journal.clear();
    runner.Step();
    // The victim still finished this frame; the newcomer woke at once and starts next frame.
    EXPECT_EQ(journal, (Journal{"victim.Start", "new.Awake", "new.OnEnable", "victim.Update",
                                "victim.LateUpdate", "victim.OnDisable", "victim.OnDestroy"}));
    journal.clear();
    runner.Step();
    EXPECT_EQ(journal, (Journal{"new.Start", "new.Update", "new.LateUpdate"}));
}

class Thrower : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        // Counts before throwing, so the number shows how often the call was made even though none
        // of them returns.
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(ComponentLifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Journal journal;
    HeadlessRunner runner;
    LogCapture log;
    Node* n = runner.GetScene().CreateRoot("Bad");
    auto* thrower = n->AddComponent<Thrower>();
    runner.GetScene().CreateRoot("Good")->AddComponent<LifecycleRecorder>(&journal);
    // Two frames show two things: Thrower is called again after its first failure, and Good, a
    // later root, still gets its update in both frames.
    runner.Step(2);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Update"), 2);
    EXPECT_TRUE(log.Contains("Update of engine::(anonymous namespace)::Thrower on Bad failed: boom"));
}

TEST(ComponentLifecycleTest, DestroyingAComponentLeavesItsNode) {
    Journal journal;
    HeadlessRunner runner;
    Node* n = runner.GetScene().CreateRoot("N");
    auto* c = n->AddComponent<LifecycleRecorder>(&journal);
    // Destroyed before its first frame, the component hears neither Start nor Update; one that has
    // already started still gets the updates of its last frame.
    Destroy(c);
    runner.Step();
    EXPECT_EQ(n->GetComponent<LifecycleRecorder>(), nullptr);
    EXPECT_EQ(journal, (Journal{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

}  // namespace
}  // namespace engine
