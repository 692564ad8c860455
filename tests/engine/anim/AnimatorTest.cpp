/*
 * Steps animators through frames in a headless runner and checks the states, poses, events and log
 * lines that result. A shared fixture owns the runner and builds a node with a CanvasGroup, an
 * event probe and an animator, whose controller is mostly written inline as JSON. The tests set a
 * trigger or play a state, step the runner and then read the outcome. A step without a duration is
 * 1/60 s, which the expected numbers rely on. The time scale is global, so tests that change it
 * set it back to 1.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Receives animation events the way a window's own component would.
class AnimEventProbe : public Component {
public:
    // What arrived, in order; the tests compare the whole list, so a missing, repeated or
    // misplaced event shows up.
    Journal heard;
    // Lets a test act from inside an event, for example to destroy a node or throw while the
    // animators are being stepped.
    std::function<void(const std::string&)> onNote;

    // Records before calling back, so the text is in the list even when the callback throws or
    // disables the animator.
    void Note(const std::string& text) {
        heard.push_back(text);
        if (onNote) onNote(text);
    }
    // Takes no argument, to cover events that carry only a method name.
    void Ping() { heard.push_back("ping"); }
};

// Clips name their event methods as text, and these registered names are what that text is matched
// with.
ENGINE_COMPONENT(AnimEventProbe).Method("Note", &AnimEventProbe::Note).Method("Ping", &AnimEventProbe::Ping);

// Shaped like the controllers of the game's windows.
nlohmann::json WindowController(float showSpeed = 1) {
    // "show" can be entered from any state, "idle" follows once show has played to its end, and
    // "hide" is reached from idle alone. "hidden" and "idle" have no clip, so their length is 0.
    auto j = nlohmann::json::parse(R"({
      "parameters": ["show", "hide"],
      "defaultState": "hidden",
      "states": [
        {"name": "hidden"},
        {"name": "show", "clip": "show"},
        {"name": "idle"},
        {"name": "hide", "clip": "hide"}
      ],
      "transitions": [
        {"from": "Any", "to": "show", "trigger": "show"},
        {"from": "show", "to": "idle", "exitTime": 1},
        {"from": "idle", "to": "hide", "trigger": "hide"}
      ],
      "clips": {
        "show": {"length": 0.5, "curves": {"": {"alpha": [[0, 0], [0.5, 1]]}}},
        "hide": {"length": 0.25, "curves": {"": {"alpha": [[0, 1], [0.25, 0]]}}}
      }
    })");
    // Index 1 is "show" in the list above; reordering the states would give the speed to another
    // one.
    j["states"][1]["speed"] = showSpeed;
    return j;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Builds a root whose CanvasGroup takes the alpha of curves with an empty path and whose probe
    // hears the events. Both are in place before the controller is set. The controller may be an
    // object, a file path or, for the failing cases, something else.
    Node* AnimatedRoot(const std::string& name, nlohmann::json controller) {
        Node* node = runner.GetScene().CreateRoot(name);
        node->AddComponent<CanvasGroup>();
        node->AddComponent<AnimEventProbe>();
        node->AddComponent<Animator>()->SetController(std::move(controller));
        return node;
    }

    // A member of the fixture, so each test gets its own runner and scene.
    HeadlessRunner runner;
};

// A playback speed for show and the state length expected from its clip of 0.5 s.
struct SpeedCase {
    float speed;
    float length;
};

class AnimatorTriggerTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorTriggerTest, TriggerEntersItsStateWithinTheFrameAndTheLengthIsTheClipOverTheSpeed) {
    auto* animator = AnimatedRoot("Window", WindowController(GetParam().speed))->GetComponent<Animator>();
    EXPECT_EQ(animator->CurrentStateName(), "hidden");
    // The default state has no clip, so a length of 0 tells that the trigger has not been taken
    // yet.
    EXPECT_EQ(animator->GetCurrentStateLength(), 0);
    animator->SetTrigger("show");
    // One step must be enough: a window reads the length at the end of the frame in which it set
    // the trigger.
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "show");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateLength(), GetParam().length);
}

// The length is 0.5 divided by the size of the speed: speed 2 gives 0.25 and speed 0.5 gives 1.
// Playing backwards at -1 takes as long as forwards, so the sign does not count.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorTriggerTest,
                         ::testing::Values(SpeedCase{1, 0.5f}, SpeedCase{2, 0.25f}, SpeedCase{0.5f, 1},
                                           SpeedCase{-1, 0.5f}));

// The window's show sequence, word for word: trigger, end of frame, length, then wait that long.
Task ShowAndWait(Animator& animator, float& length, float& normalizedAfterWait) {
    animator.SetTrigger("show");
    co_await WaitForEndOfFrame{};
    // The trigger is taken during the frame, so from here on the length is that of show. Read too
    // early it would be the 0 of hidden, and the wait below would end at once.
    length = animator.GetCurrentStateLength(0);
    co_await WaitForSecondsRealtime{length};
    normalizedAfterWait = animator.GetCurrentNormalizedTime();
}

// Stops game time and checks that a window can still play its show animation and wait for it to
// end.
TEST_F(AnimatorTest, WindowWaitingTheStateLengthInRealTimeFindsTheShowOverWhileTheGameIsPaused) {
    Node* window = AnimatedRoot("Window", WindowController());
    auto* animator = window->GetComponent<Animator>();
    // Needed because the time scale is 0 below; in Normal mode the clip would stay at its first
    // frame.
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0);
    float length = 0;
    float normalizedAfterWait = 0;
    // The coroutine writes into these locals by reference, so they have to live until it has
    // finished, which the steps below see to.
    window->GetComponent<AnimEventProbe>()->StartCoroutine(
        ShowAndWait(*animator, length, normalizedAfterWait));
    // 40 frames of 1/60 s are about 0.67 s, enough for the clip of 0.5 s, the wait and the hop to
    // idle.
    runner.Step(40);
    // One frame is 1/30 of this clip, so the tolerance of the next check amounts to one and a half
    // frames.
    EXPECT_FLOAT_EQ(length, 0.5f);
    // Within a frame of the end: show or, once it hopped, idle (which is at its end at once).
    EXPECT_NEAR(normalizedAfterWait, 1, 1.5 / 30);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_FLOAT_EQ(window->GetComponent<CanvasGroup>()->Alpha(), 1);
    // The scale is static and does not belong to the fixture, so it is put back for the tests that
    // follow.
    Time::SetTimeScale(1);
}

// An update mode, a time scale and how far show should have played after a quarter of a second of
// real time.
struct ModeCase {
    AnimatorUpdateMode mode;
    float timeScale;
    float normalizedAfterQuarterSecond;
};

class AnimatorUpdateModeTest : public AnimatorTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    // Puts the global scale back even when a check ends the test early.
    void TearDown() override { Time::SetTimeScale(1); }
};

TEST_P(AnimatorUpdateModeTest, ClipAdvancesByGameTimeOrByRealTime) {
    auto* animator = AnimatedRoot("Window", WindowController())->GetComponent<Animator>();
    animator->SetUpdateMode(GetParam().mode);
    // Enters the state directly, without a trigger or a transition, so the clip starts at 0 before
    // the first step.
    animator->Play("show");
    Time::SetTimeScale(GetParam().timeScale);
    // 15 frames of 1/60 s are 0.25 s, half of the clip; it cannot reach its end and hop to idle.
    runner.Step(15);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), GetParam().normalizedAfterQuarterSecond, 1e-4);
}

// At half scale 0.125 s of game time pass, which is a quarter of the clip. At scale 0 both Normal
// and AnimatePhysics stand still, while UnscaledTime moves on to 0.5 as if nothing were paused.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorUpdateModeTest,
                         ::testing::Values(ModeCase{AnimatorUpdateMode::Normal, 1, 0.5f},
                                           ModeCase{AnimatorUpdateMode::Normal, 0.5f, 0.25f},
                                           ModeCase{AnimatorUpdateMode::Normal, 0, 0},
                                           ModeCase{AnimatorUpdateMode::AnimatePhysics, 0, 0},
                                           ModeCase{AnimatorUpdateMode::UnscaledTime, 0, 0.5f}));

// How the clip is played, and the pose expected on the root, its panel and the icon within the
// panel after that many frames.
struct PoseCase {
    float speed;
    bool loop;
    int frames;  // of 0.05 s
    float rootAlpha;
    Vector2 panelPosition;
    float panelScale;
    float iconAlpha;
    float iconRotation;
};

class AnimatorPoseTest : public AnimatorTest, public ::testing::WithParamInterface<PoseCase> {};

// Plays one clip with curves for the node itself, a child and a grandchild. The clip has no length
// of its own, so its last keys make it 0.4 s long.
TEST_P(AnimatorPoseTest, CurvesInterpolateKeysOntoTheNodesTheirPathsName) {
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "pose",
      "states": [{"name": "pose", "clip": "pose"}],
      "clips": {"pose": {"curves": {
        "": {"alpha": [[0, 0], [0.2, 1], [0.4, 0]]},
        "Panel": {"anchoredPosition": [[0, [0, -100]], [0.4, [0, 100]]],
                  "scale": [[0.2, [1, 1, 1]], [0.4, [2, 2, 1]]]},
        "Panel/Icon": {"alpha": [[0, 1], [0.4, 0]], "rotation": [[0, 0], [0.4, 90]]}
      }}}
    })");
    controller["states"][0]["speed"] = GetParam().speed;
    controller["states"][0]["loop"] = GetParam().loop;
    Node* root = runner.GetScene().CreateRoot("Window");
    // The root gets a Graphic as well as a CanvasGroup to show which of the two an alpha curve
    // drives when both are there.
    auto* rootGraphic = root->AddComponent<Graphic>();
    auto* rootGroup = root->AddComponent<CanvasGroup>();
    Node* panel = root->AddChild("Panel");
    auto* icon = panel->AddChild("Icon")->AddComponent<Graphic>();
    // No curve names this node, so the position it is given here must survive the animation.
    Node* other = root->AddChild("Other");
    other->SetAnchoredPosition({7, 7});
    root->AddComponent<Animator>()->SetController(controller);

    runner.Step(GetParam().frames, 0.05);

    const PoseCase& want = GetParam();
    EXPECT_NEAR(rootGroup->Alpha(), want.rootAlpha, 1e-4);
    EXPECT_FLOAT_EQ(rootGraphic->Alpha(), 1) << "a CanvasGroup on the node takes the alpha";
    EXPECT_NEAR(panel->AnchoredPosition().x, want.panelPosition.x, 1e-3);
    EXPECT_NEAR(panel->AnchoredPosition().y, want.panelPosition.y, 1e-3);
    EXPECT_NEAR(panel->LocalScale().x, want.panelScale, 1e-4);
    EXPECT_NEAR(panel->LocalScale().y, want.panelScale, 1e-4);
    // Both scale keys have 1 for z, so it must stay 1 while x and y grow.
    EXPECT_FLOAT_EQ(panel->LocalScale().z, 1);
    EXPECT_NEAR(icon->Alpha(), want.iconAlpha, 1e-4);
    // The icon is held as its Graphic, so the rotation is read from the node that carries it.
    EXPECT_NEAR(icon->GetNode()->LocalEulerAngles().z, want.iconRotation, 1e-2);
    EXPECT_EQ(other->AnchoredPosition(), Vector2(7, 7));
    // The panel's position curve must move the panel alone and not the root that holds the
    // animator.
    EXPECT_EQ(root->AnchoredPosition(), Vector2(0, 0));
}

// In the first case 2 frames make 0.1 s: the root's alpha is halfway to its key at 0.2, the panel
// is a quarter of the way from -100 to 100 at -50, and its scale, before its first key, holds that
// key's 1. Looping for 0.5 s ends at the same 0.1 s. Speed -1 starts at the end, so 2 frames lead
// to 0.3 s, as do 3 frames at speed 2.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorPoseTest,
                         ::testing::Values(PoseCase{1, false, 2, 0.5f, {0, -50}, 1, 0.75f, 22.5f},
                                           PoseCase{1, false, 6, 0.5f, {0, 50}, 1.5f, 0.25f, 67.5f},
                                           // Past the end a clip that does not loop holds its last keys.
                                           PoseCase{1, false, 12, 0, {0, 100}, 2, 0, 90},
                                           PoseCase{1, true, 10, 0.5f, {0, -50}, 1, 0.75f, 22.5f},
                                           PoseCase{-1, false, 2, 0.5f, {0, 50}, 1.5f, 0.25f, 67.5f},
                                           PoseCase{2, false, 3, 0.5f, {0, 50}, 1.5f, 0.25f, 67.5f}));

// Playback settings and the complete list of events expected by the end of the run.
struct EventCase {
    const char* name;
    float speed;
    bool loop;
    int frames;
    double frameSeconds;
    Journal heard;
};

class AnimatorEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

// The events are listed out of order, at 0.5, 0 and 1 s, yet they must be heard in the order in
// which play passes them.
TEST_P(AnimatorEventTest, EventsFireOncePerPassWithTheirArgument) {
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "play",
      "states": [{"name": "play", "clip": "clip"}],
      "clips": {"clip": {"length": 1,
                         "events": [[0.5, "Note", "half"], [0, "Note", "start"], [1, "Ping"]]}}
    })");
    controller["states"][0]["speed"] = GetParam().speed;
    controller["states"][0]["loop"] = GetParam().loop;
    Node* window = AnimatedRoot("Window", controller);
    runner.Step(GetParam().frames, GetParam().frameSeconds);
    EXPECT_EQ(window->GetComponent<AnimEventProbe>()->heard, GetParam().heard);
}

// Nine frames of 0.05 s end at 0.45, just short of the event at 0.5. The coarse frames step from
// 0.3 to 0.6, so an event between two frames must not be skipped. Looping for 2.25 s makes two
// whole passes and the start of a third. Backwards, 15 frames run from 1 down to 0.25, passing the
// end and the middle but not the start.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorEventTest,
    ::testing::Values(
        EventCase{"BeforeTheMiddle", 1, false, 9, 0.05, {"start"}},
        EventCase{"PastTheMiddle", 1, false, 15, 0.05, {"start", "half"}},
        EventCase{"LongAfterTheEnd", 1, false, 60, 0.05, {"start", "half", "ping"}},
        EventCase{"CoarseFrames", 1, false, 3, 0.3, {"start", "half"}},
        EventCase{"Looping", 1, true, 45, 0.05, {"start", "half", "ping", "start", "half", "ping", "start"}},
        EventCase{"Backwards", -1, false, 15, 0.05, {"ping", "half"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The one event at 0 makes the clip 0 s long. Its exit time is therefore reached at once, but the
// event must still be heard before the state is left.
TEST_F(AnimatorTest, ClipWithoutLengthFiresItsEventsOnceAndHopsAtOnce) {
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "flash", "states": [{"name": "flash", "clip": "flash"}, {"name": "rest"}],
      "transitions": [{"from": "flash", "to": "rest", "exitTime": 1}],
      "clips": {"flash": {"events": [[0, "Note", "now"]]}}
    })");
    Node* window = AnimatedRoot("Window", controller);
    // Three frames rather than one, so that an event fired again would be noticed.
    runner.Step(3);
    EXPECT_EQ(window->GetComponent<AnimEventProbe>()->heard, Journal{"now"});
    EXPECT_EQ(window->GetComponent<Animator>()->CurrentStateName(), "rest");
}

// Gives a clip three curves, of which two have no target, and checks that each problem is logged
// and the third still plays.
TEST_F(AnimatorTest, CurveOfAMissingNodeIsLoggedAndTheOtherCurvesStillPlay) {
    LogCapture log;
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "pose", "states": [{"name": "pose", "clip": "pose"}],
      "clips": {"pose": {"curves": {"Gone": {"scale": [[0, [2, 2, 1]]]}, "Panel": {"alpha": [[0, 0.5]]},
                                    "": {"rotation": [[0, 30]]}}}}
    })");
    Node* window = runner.GetScene().CreateRoot("Window");
    // Panel exists but has no component that could take an alpha, which is a different complaint
    // from the missing node.
    window->AddChild("Panel");
    window->AddComponent<Animator>()->SetController(controller);
    runner.Step();
    EXPECT_TRUE(
        log.Contains("Animator on Window: clip pose of the inline controller animates \"Gone\", which is "
                     "not below the node"));
    EXPECT_TRUE(log.Contains("animates \"Panel\", which has neither a CanvasGroup nor a Graphic"));
    // A curve with a single key holds that key's value, so one step is enough to see 30 degrees.
    EXPECT_FLOAT_EQ(window->LocalEulerAngles().z, 30);
}

// The probe on the node has no method called Vanish, so the event finds nobody. The message must
// name the node, the method and the state.
TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedWithItsMethodAndNode) {
    LogCapture log;
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "play", "states": [{"name": "play", "clip": "clip"}],
      "clips": {"clip": {"length": 1, "events": [[0, "Vanish"]]}}
    })");
    AnimatedRoot("Window", controller);
    runner.Step();
    EXPECT_TRUE(log.Contains("Animator on Window: animation event Vanish of state play has no receiver"));
}

// Both counts start at the trigger: the last frame checked to be still in show, and a later one by
// which idle must have been reached.
struct ExitCase {
    float speed;
    int framesStillShowing;
    int framesToIdle;
};

class AnimatorExitTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AnimatorExitTest, ExitTimeHopsFromShowToIdleWhenTheClipEnds) {
    Node* window = AnimatedRoot("Window", WindowController(GetParam().speed));
    auto* animator = window->GetComponent<Animator>();
    animator->SetTrigger("show");
    runner.Step(GetParam().framesStillShowing, 0.05);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    // The frames already stepped are taken off, since the count to idle is a total.
    runner.Step(GetParam().framesToIdle - GetParam().framesStillShowing, 0.05);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
    EXPECT_FLOAT_EQ(window->GetComponent<CanvasGroup>()->Alpha(), 1) << "idle keeps the last pose of show";
}

// At speed 1 the clip of 0.5 s takes 10 frames of 0.05 s, and at speed 2 it takes 5. The checks
// lie one frame to either side, so they do not depend on how rounding falls in the frame where the
// clip ends.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorExitTest,
                         ::testing::Values(ExitCase{1, 9, 11}, ExitCase{2, 4, 6}));

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTakesItOrItIsReset) {
    auto* animator = AnimatedRoot("Window", WindowController())->GetComponent<Animator>();
    animator->Play("show");
    // Only idle leads to hide, so the trigger waits through the rest of show.
    animator->SetTrigger("hide");
    // Five frames are 0.25 s, half of show, with the trigger set but no transition to take it.
    runner.Step(5, 0.05);
    EXPECT_EQ(animator->CurrentStateName(), "show");
    // Seven more make 0.6 s: show ends at 0.5, idle follows, and the waiting trigger leads on to
    // hide. Nothing leads out of hide, so the state stays there.
    runner.Step(7, 0.05);
    EXPECT_EQ(animator->CurrentStateName(), "hide");

    // The same run with the trigger taken back: it now ends in idle, where a trigger still waiting
    // would have led to hide.
    animator->Play("show");
    animator->SetTrigger("hide");
    animator->ResetTrigger("hide");
    runner.Step(12, 0.05);
    EXPECT_EQ(animator->CurrentStateName(), "idle");
}

// Leaves the default state and sets a trigger, then switches the node off and on; neither may
// outlast that.
TEST_F(AnimatorTest, ReenablingStartsOverInTheDefaultStateWithoutPendingTriggers) {
    Node* window = AnimatedRoot("Window", WindowController());
    auto* animator = window->GetComponent<Animator>();
    animator->Play("idle");
    animator->SetTrigger("show");
    window->SetActive(false);
    window->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "hidden");
    // The trigger for show works from any state, so had it been kept, this step would take it and
    // leave hidden.
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "hidden");
}

TEST_F(AnimatorTest, HasParameterAnswersForDeclaredTriggersOnly) {
    auto* animator = AnimatedRoot("Window", WindowController())->GetComponent<Animator>();
    EXPECT_TRUE(animator->HasParameter("show"));
    EXPECT_TRUE(animator->HasParameter("hide"));
    EXPECT_FALSE(animator->HasParameter("freeze"));
    EXPECT_FALSE(animator->HasParameter("idle")) << "a state is not a parameter";
    EXPECT_FALSE(animator->HasParameter(""));
    // An animator that was never given a controller must answer as well, with no.
    auto* bare = runner.GetScene().CreateRoot("Bare")->AddComponent<Animator>();
    EXPECT_FALSE(bare->HasParameter("show"));
}

// Something passed as a controller that cannot be used, and a part of the message that must say
// why.
struct BrokenSourceCase {
    const char* name;
    nlohmann::json source;
    const char* problem;
};

class AnimatorBrokenControllerTest : public AnimatorTest,
                                     public ::testing::WithParamInterface<BrokenSourceCase> {};

TEST_P(AnimatorBrokenControllerTest, IsLoggedAndLeavesAnAnimatorThatDoesNothing) {
    // Has to exist before the animator is built, because the problem is logged while the
    // controller is being set and not at the first step.
    LogCapture log;
    Node* window = AnimatedRoot("Window", GetParam().source);
    auto* animator = window->GetComponent<Animator>();
    EXPECT_TRUE(log.Contains("Animator on Window: ")) << "nothing logged";
    EXPECT_TRUE(log.Contains(GetParam().problem)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    EXPECT_FALSE(animator->HasParameter("show"));
    runner.Step(3);
    // Without a controller there is no state to name, so the name is empty and the length 0, even
    // after several frames.
    EXPECT_EQ(animator->CurrentStateName(), "");
    EXPECT_EQ(animator->GetCurrentStateLength(), 0);
    // No curve played, so the CanvasGroup keeps the alpha of 1 it started with.
    EXPECT_FLOAT_EQ(window->GetComponent<CanvasGroup>()->Alpha(), 1);
}

// A string is taken as a file path and an object as an inline controller, while the number 42 is
// neither. The message for the inline case carries the same path notation as one for a file.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorBrokenControllerTest,
    ::testing::Values(
        BrokenSourceCase{"MissingFile", "no/such/controller.json", "no/such/controller.json: cannot be read"},
        BrokenSourceCase{"InlineWithoutStates",
                         nlohmann::json::parse(R"({"parameters": ["show"], "defaultState": "x"})"),
                         "the inline controller: /states: missing"},
        BrokenSourceCase{"NeitherPathNorObject", 42,
                         "controller: expected a file path or a controller object"}),
    [](const auto& test) { return std::string(test.param.name); });

// Changes the set of animators from within an event, while they are being stepped: A destroys
// itself, disables B before its turn and creates Late, and C disables itself.
TEST_F(AnimatorTest, EventsThatDestroyOrDisableAnimatorsDoNotBreakTheWalk) {
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "play", "states": [{"name": "play", "clip": "clip"}],
      "clips": {"clip": {"length": 1, "events": [[0, "Note", "first"], [0, "Note", "second"]]}}
    })");
    Node* a = AnimatedRoot("A", controller);
    Node* b = AnimatedRoot("B", controller);
    Node* c = AnimatedRoot("C", controller);
    Node* late = nullptr;
    // Turns false once the node is destroyed; the plain pointer would dangle and must not be used
    // after the step.
    Ref<Node> aRef(a);
    a->GetComponent<AnimEventProbe>()->onNote = [&](const std::string& text) {
        // Acts on the first event only, so the changes cannot be made a second time.
        if (text != "first") return;
        Destroy(a);
        b->GetComponent<Animator>()->SetEnabled(false);
        late = AnimatedRoot("Late", controller);
    };
    // An animator whose own event disables it plays no further event in that step.
    c->GetComponent<AnimEventProbe>()->onNote = [&](const std::string&) {
        c->GetComponent<Animator>()->SetEnabled(false);
    };
    runner.Step();
    EXPECT_FALSE(aRef);
    // B comes after A and was disabled before its turn, so not even its events at time 0 are
    // heard.
    EXPECT_EQ(b->GetComponent<AnimEventProbe>()->heard, Journal{});
    EXPECT_EQ(c->GetComponent<AnimEventProbe>()->heard, Journal{"first"});
    // Stops the test here if A's event never ran, as the lines below would otherwise follow a null
    // pointer.
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetComponent<AnimEventProbe>()->heard, Journal{}) << "joins in the next frame";
    // In the second frame Late plays both of its events from the start, while B is still disabled
    // and stays silent.
    runner.Step();
    EXPECT_EQ(late->GetComponent<AnimEventProbe>()->heard, (Journal{"first", "second"}));
    EXPECT_EQ(b->GetComponent<AnimEventProbe>()->heard, Journal{});
}

// An exception from one receiver must cost neither the later events of the same clip nor the
// animators that follow.
TEST_F(AnimatorTest, ThrowingEventIsLoggedAndTheNextAnimatorStillMoves) {
    LogCapture log;
    auto controller = nlohmann::json::parse(R"({
      "defaultState": "play", "states": [{"name": "play", "clip": "clip"}],
      "clips": {"clip": {"length": 1, "events": [[0, "Note", "boom"], [0, "Note", "after"]]}}
    })");
    Node* a = AnimatedRoot("A", controller);
    Node* b = AnimatedRoot("B", controller);
    a->GetComponent<AnimEventProbe>()->onNote = [](const std::string& text) {
        if (text == "boom") throw std::runtime_error("bad box");
    };
    runner.Step();
    // The message names the method, the component and the node, followed by the text of the
    // exception.
    EXPECT_TRUE(log.Contains("Animation event Note of AnimEventProbe on A failed: bad box"));
    // "boom" is in the list because the probe records a text before it calls back.
    EXPECT_EQ(a->GetComponent<AnimEventProbe>()->heard, (Journal{"boom", "after"}));
    EXPECT_EQ(b->GetComponent<AnimEventProbe>()->heard, (Journal{"boom", "after"}));
}

// Writes the animator's settings as template fields and follows them through two copies.
TEST_F(AnimatorTest, TemplateFieldsCarryTheControllerAndUpdateModeIntoEveryCopy) {
    // The update mode is stored as a number; 2 must come out as UnscaledTime below.
    nlohmann::json tree = {{"name", "Box"},
                           {"components",
                            {{{"type", "CanvasGroup"}},
                             {{"type", "Animator"}, {"controller", WindowController()}, {"updateMode", 2}}}}};
    auto prototype = Template::Parse(tree.dump(), "box.json");
    ASSERT_TRUE(prototype.Ok()) << prototype.ErrorMessage();
    Node* parent = runner.GetScene().CreateRoot("UI");
    Node* first = Instantiate(*prototype.Value(), parent);
    // Copied from the first copy and not from the template, so the fields have to survive the
    // copying of a live node too.
    Node* second = Instantiate(*first, parent);
    auto* firstAnimator = first->GetComponent<Animator>();
    auto* secondAnimator = second->GetComponent<Animator>();
    EXPECT_EQ(secondAnimator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_TRUE(secondAnimator->HasParameter("show"));
    // Triggering one copy must leave the other in hidden: the controller may be the same, but
    // state and triggers belong to each animator.
    firstAnimator->SetTrigger("show");
    runner.Step();
    EXPECT_EQ(firstAnimator->CurrentStateName(), "show");
    EXPECT_EQ(secondAnimator->CurrentStateName(), "hidden");
}

}  // namespace
}  // namespace engine
