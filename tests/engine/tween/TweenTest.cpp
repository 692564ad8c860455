/*
 * Checks single tweens: the property a factory drives, easing, delay, the choice of clock,
 * killing, and callbacks that throw or change other tweens. A parameterized test runs a table of
 * factories through the same start, half and end checks, and the remaining tests cover one rule
 * each. Tweens are advanced by the fixture's frames of 1/8 s, so a tween of 1 s is half done after
 * four. A Ref to a tween turns null once the tween has ended and been released, which the tests
 * use to see that it is gone.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using Values = std::vector<float>;

// One factory under test. prepare sets the start value, start makes a tween that must last 1 s,
// and read returns the components to compare. end lists its numbers in the order and count of
// read. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct TargetCase {
    const char* name;
    std::function<void(Node&)> prepare;
    std::function<Tween&(Node&)> start;
    std::function<Values(Node&)> read;
    Values end;
};

class TweenTargetTest : public TweenFixture, public ::testing::WithParamInterface<TargetCase> {};

// The size check comes first because the loop indexes both lists by the size of one. A failed
// ASSERT leaves this helper but not the test that called it.
void ExpectNear(const Values& actual, const Values& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
}

// Each factory moves its own property, from the value it had when the tween started to the end value.
TEST_P(TweenTargetTest, MovesItsPropertyFromStartToEnd) {
    const TargetCase& c = GetParam();
    // Moving and scaling the parent makes world and local positions differ, so DOMove and
    // DOLocalMove cannot pass by driving each other's property.
    root->SetLocalPosition({30, -10, 0});
    root->SetLocalScale({2, 2, 1});
    box->AddComponent<Graphic>();
    box->AddComponent<CanvasGroup>();
    c.prepare(*box);
    // Read after prepare and before the first frame, because the half-way values are worked out
    // from it.
    Values start = c.read(*box);
    int completed = 0;
    c.start(*box).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(4);
    Values half;
    // Linear easing puts each component midway after 0.5 s. For DOMove, x goes from 40 to 80 and
    // must read 60, and y goes from 0 to 20 and must read 10.
    for (std::size_t i = 0; i < start.size(); ++i) half.push_back((start[i] + c.end[i]) / 2);
    ExpectNear(c.read(*box), half);
    Frames(4);
    ExpectNear(c.read(*box), c.end);
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    TweenFactories, TweenTargetTest,
    ::testing::Values(
        TargetCase{"DOMove",
                   [](Node& n) {
                       n.SetPosition({40, 0, 0});
                   },
                   [](Node& n) -> Tween& {
                       return DOMove(n, {80, 20, 0}, 1);
                   },
                   [](Node& n) {
                       return Values{n.Position().x, n.Position().y};
                   },
                   {80, 20}},
        TargetCase{"DOLocalMove",
                   [](Node& n) {
                       n.SetLocalPosition({4, 8, 0});
                   },
                   [](Node& n) -> Tween& {
                       return DOLocalMove(n, {-4, 0, 2}, 1);
                   },
                   [](Node& n) {
                       return Values{n.LocalPosition().x, n.LocalPosition().y, n.LocalPosition().z};
                   },
                   {-4, 0, 2}},
        TargetCase{"DOAnchorPos",
                   [](Node& n) {
                       n.SetAnchoredPosition({10, 10});
                   },
                   [](Node& n) -> Tween& {
                       return DOAnchorPos(n, {20, -30}, 1);
                   },
                   [](Node& n) {
                       return Values{n.AnchoredPosition().x, n.AnchoredPosition().y};
                   },
                   {20, -30}},
        TargetCase{"DOScaleVector",
                   [](Node& n) {
                       n.SetLocalScale({1, 2, 1});
                   },
                   [](Node& n) -> Tween& {
                       return DOScale(n, Vector3{3, 0, 1}, 1);
                   },
                   [](Node& n) {
                       return Values{n.LocalScale().x, n.LocalScale().y, n.LocalScale().z};
                   },
                   {3, 0, 1}},
        TargetCase{"DOScaleUniform",
                   [](Node& n) {
                       // The components start unequal, so each must travel from its own value to
                       // the shared end: half-way they read 0.75, 1.25 and 1.75.
                       n.SetLocalScale({1, 2, 3});
                   },
                   [](Node& n) -> Tween& { return DOScale(n, 0.5f, 1); },
                   [](Node& n) {
                       return Values{n.LocalScale().x, n.LocalScale().y, n.LocalScale().z};
                   },
                   {0.5f, 0.5f, 0.5f}},
        TargetCase{"DOColor",
                   [](Node& n) {
                       // Red falls, green rises and blue stays at 0.5, so a mix-up of channels or
                       // directions shows.
                       n.GetComponent<Graphic>()->SetColor({1, 0, 0.5f, 1});
                   },
                   [](Node& n) -> Tween& {
                       return DOColor(*n.GetComponent<Graphic>(), {0, 1, 0.5f, 0}, 1);
                   },
                   [](Node& n) {
                       Color c = n.GetComponent<Graphic>()->GetColor();
                       return Values{c.r, c.g, c.b, c.a};
                   },
                   {0, 1, 0.5f, 0}},
        TargetCase{"DOFadeGraphic",
                   [](Node& n) {
                       // Three different colour values that must come through unchanged, since a
                       // fade moves alpha alone.
                       n.GetComponent<Graphic>()->SetColor({0.2f, 0.4f, 0.6f, 1});
                   },
                   [](Node& n) -> Tween& { return DOFade(*n.GetComponent<Graphic>(), 0, 1); },
                   [](Node& n) {
                       Color c = n.GetComponent<Graphic>()->GetColor();
                       return Values{c.r, c.g, c.b, c.a};
                   },
                   {0.2f, 0.4f, 0.6f, 0}},
        TargetCase{"DOFadeCanvasGroup",
                   [](Node& n) { n.GetComponent<CanvasGroup>()->SetAlpha(0.25f); },
                   [](Node& n) -> Tween& { return DOFade(*n.GetComponent<CanvasGroup>(), 0.75f, 1); },
                   [](Node& n) { return Values{n.GetComponent<CanvasGroup>()->Alpha()}; },
                   {0.75f}}),
    [](const ::testing::TestParamInfo<TargetCase>& param) { return std::string(param.param.name); });

using TweenTest = TweenFixture;

// These end values have no exact binary form and OutBack runs past its end before it settles, so
// exact equality demands that the last frame sets the end itself instead of a rounded
// interpolation.
TEST_F(TweenTest, LandsExactlyOnItsEndAtItsDurationAndNotBefore) {
    box->SetLocalPosition({0.1f, 0.7f, 0});
    const Vector3 end{0.3f, -0.9f, 0.05f};
    int completed = 0;
    Ref<Tween> tween = &DOLocalMove(*box, end, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
    Frames(3);
    EXPECT_NE(box->LocalPosition(), end);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(tween->IsPlaying());
    Frames(1);
    EXPECT_EQ(box->LocalPosition(), end);
    EXPECT_EQ(completed, 1);
    // The handle is already null after the frame in which the tween completed.
    EXPECT_EQ(tween, nullptr);
    // Gone for good: it neither fights a later change nor completes again.
    box->SetLocalPosition({5, 5, 0});
    Frames(4);
    EXPECT_EQ(box->LocalPosition(), Vector3(5, 5, 0));
    EXPECT_EQ(completed, 1);
}

// At half time the curves give 0.5 for Linear, 1 - 0.5 * 0.5 = 0.75 for OutQuad, 0.5 squared =
// 0.25 for InQuad and 0.5 cubed = 0.125 for InCubic.
TEST_F(TweenTest, FollowsItsEase) {
    struct Case {
        std::optional<Ease> ease;
        float fractionAtHalfTime;
    };
    // Without SetEase a tween follows OutQuad.
    for (Case c : {Case{Ease::Linear, 0.5f}, Case{std::nullopt, 0.75f}, Case{Ease::InQuad, 0.25f},
                   Case{Ease::InCubic, 0.125f}}) {
        box->SetLocalPosition({0, 0, 0});
        Tween& tween = DOLocalMove(*box, {100, 0, 0}, 1);
        if (c.ease) tween.SetEase(*c.ease);
        Frames(4);
        EXPECT_NEAR(box->LocalPosition().x, 100 * c.fractionAtHalfTime, 1e-3f)
            << (c.ease ? static_cast<int>(*c.ease) : -1);
        // Half of the duration is still to run, and the tween would go on moving box during the
        // next case.
        DOKill(*box);
    }
}

TEST_F(TweenTest, ReadsItsStartWhenItsDelayIsOver) {
    box->SetLocalPosition({0, 0, 0});
    DOLocalMove(*box, {100, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(1);
    box->SetLocalPosition({50, 0, 0});
    Frames(1);
    EXPECT_EQ(box->LocalPosition().x, 50) << "untouched during its delay";
    Frames(2);
    // The start was read as 50 when the delay ended, so half-way is 50 + 50 / 2 = 75. A start read
    // when the tween was made would give 50 here.
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 75);
    Frames(2);
    EXPECT_EQ(box->LocalPosition().x, 100);
}

// At scale 0 the real-time tween covers 0.5 s and reaches 50 while the other stays at 0. At scale
// 0.5 the next four frames are 0.25 s of game time, which brings box to 25, but another 0.5 s of
// real time, which completes the other.
TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroWhileRealTimeOnesMove) {
    Node* other = root->AddChild("Other");
    DOLocalMove(*box, {100, 0, 0}, 1).SetEase(Ease::Linear);
    DOLocalMove(*other, {100, 0, 0}, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(box->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(other->LocalPosition().x, 50);
    Time::SetTimeScale(0.5f);
    Frames(4);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 25);
    EXPECT_EQ(other->LocalPosition().x, 100);
}

// With no duration there is no fraction of time to compute, so the first frame must go straight to
// the end and complete.
TEST_F(TweenTest, ZeroDurationEndsOnItsFirstFrame) {
    int completed = 0;
    DOScale(*box, 3, 0).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(box->LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completed, 1);
}

// A tween ends with the object it drives, whether that object goes directly, with its parent, or
// as a component of a node that lives on. The frames stepped add up to more than the tween's 1 s,
// so a surviving one would have completed and been counted.
TEST_F(TweenTest, DiesWithItsTargetWithoutItsCallback) {
    struct Case {
        const char* name;
        std::function<Tween&(Node&)> start;
        std::function<void(Node&)> destroy;
    };
    const Case cases[] = {
        {"node",
         [](Node& n) -> Tween& {
             return DOLocalMove(n, {9, 9, 0}, 1);
         },
         [](Node& n) { Destroy(&n); }},
        {"parent",
         [](Node& n) -> Tween& {
             return DOLocalMove(n, {9, 9, 0}, 1);
         },
         [](Node& n) { Destroy(n.Parent()); }},
        {"component", [](Node& n) -> Tween& { return DOFade(*n.AddComponent<Graphic>(), 0, 1); },
         [](Node& n) { Destroy(n.GetComponent<Graphic>()); }},
    };
    for (const Case& c : cases) {
        // Held by a Ref because the "parent" case destroys this node; the check at the end of the
        // loop destroys it in the cases that leave it alive.
        Ref<Node> holder = root->AddChild("Holder");
        Node* target = holder->AddChild("Target");
        int completed = 0;
        Ref<Tween> tween = &c.start(*target).OnComplete([&] { ++completed; });
        Frames(1);
        c.destroy(*target);
        Frames(1);
        // One frame after the destruction the tween may be released or merely inactive. After the
        // further frames it must be released.
        EXPECT_FALSE(tween && tween->IsActive()) << c.name;
        Frames(8);
        EXPECT_EQ(tween, nullptr) << c.name;
        EXPECT_EQ(completed, 0) << c.name;
        if (holder) Destroy(holder.Get());
        Frames(1);
    }
}

// The kill comes at 0.25 s: an undelayed tween is half-way at 50, and one with a delay of 1 s is
// still at 0. Completing gives 100 and one callback in both cases.
TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
    struct Case {
        bool complete;
        float delay;
        float x;
        int completed;
    };
    // The delayed ones are killed before they start: completing one still lands on the end.
    for (Case c :
         {Case{false, 0, 50, 0}, Case{true, 0, 100, 1}, Case{false, 1, 0, 0}, Case{true, 1, 100, 1}}) {
        box->SetLocalPosition({0, 0, 0});
        int completed = 0;
        Tween& tween =
            DOLocalMove(*box, {100, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(c.delay).OnComplete([&] {
                ++completed;
            });
        Frames(2);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_FLOAT_EQ(box->LocalPosition().x, c.x) << c.complete << c.delay;
        EXPECT_EQ(completed, c.completed) << c.complete << c.delay;
        // A second kill must change nothing. In the cases killed without completing, it would
        // otherwise jump to 100 and run the callback after all.
        tween.Kill(true);
        // Twelve frames are 1.5 s, the full length of a delayed case, so a tween that was still
        // alive would show itself.
        Frames(12);
        EXPECT_FLOAT_EQ(box->LocalPosition().x, c.x) << c.complete << c.delay;
        EXPECT_EQ(completed, c.completed) << c.complete << c.delay;
    }
}

TEST_F(TweenTest, DOKillReachesTheNodeAndItsComponentsOnly) {
    Node* other = root->AddChild("Other");
    auto* graphic = box->AddComponent<Graphic>();
    DOLocalMove(*box, {100, 0, 0}, 1).OnComplete(Note("move"));
    DOScale(*box, 2, 1).OnComplete(Note("scale"));
    DOFade(*graphic, 0, 1).OnComplete(Note("fade"));
    DOLocalMove(*other, {100, 0, 0}, 0.5f).OnComplete(Note("other"));
    Frames(1);
    // The count covers the move and the scale on the node and the fade on its Graphic.
    EXPECT_EQ(DOKill(*box), 3);
    Vector3 stopped = box->LocalPosition();
    Frames(8);
    EXPECT_EQ(box->LocalPosition(), stopped);
    EXPECT_EQ(journal, std::vector<std::string>{"other"});

    DOLocalMove(*box, {100, 0, 0}, 1).OnComplete(Note("move"));
    DOFade(*graphic, 0, 1).OnComplete(Note("fade"));
    // These two have not had a frame yet. Completing them still lands on their ends and runs their
    // callbacks in the order they were made.
    EXPECT_EQ(DOKill(*box, true), 2);
    EXPECT_EQ(box->LocalPosition().x, 100);
    EXPECT_EQ(graphic->Alpha(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"other", "move", "fade"}));
    EXPECT_EQ(DOKill(*box), 0);
}

// The first tween ends in frame 2, and its callback changes the set of tweens while the manager is
// going through it. The killed tween comes later in that walk, so it must not move again in frame
// 2. New tweens wait for the next frame.
TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheWalk) {
    Node* other = root->AddChild("Other");
    Node* third = root->AddChild("Third");
    // Declared before the callback that captures it by reference and assigned afterwards; the
    // callback runs in frame 2, when it is set.
    Ref<Tween> doomed;
    DOLocalMove(*box, {10, 0, 0}, 0.25f).OnComplete([&] {
        journal.push_back("first");
        doomed->Kill();
        DOLocalMove(*box, {20, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete(Note("second"));
        // Enough newcomers that the manager's list of them has to grow.
        for (int i = 0; i < 64; ++i) DOScale(*third, 2, 0.125f * (i % 3));
    });
    // Made second, so it comes later in the walk than the callback that kills it.
    doomed = &DOLocalMove(*other, {100, 0, 0}, 1).OnComplete(Note("doomed"));
    Frames(1);
    float otherWhenKilled = other->LocalPosition().x;
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"first"});
    EXPECT_EQ(box->LocalPosition().x, 10);
    EXPECT_EQ(other->LocalPosition().x, otherWhenKilled);
    Frames(1);
    // The new tween starts from 10 and has run for one of its two frames: 10 + 10 / 2 = 15.
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 15) << "a tween started by a callback moves from the next frame";
    Frames(8);
    EXPECT_EQ(box->LocalPosition().x, 20);
    EXPECT_EQ(other->LocalPosition().x, otherWhenKilled);
    EXPECT_EQ(third->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

// Both calls ask the tween to complete while its completion is already running. Were they to run
// the callback again, it would call itself without end.
TEST_F(TweenTest, ACallbackThatKillsItsOwnTweenOrCompletesItAgainRunsOnce) {
    int completed = 0;
    Ref<Tween> tween;
    tween = &DOLocalMove(*box, {10, 0, 0}, 0.25f).OnComplete([&] {
        ++completed;
        tween->Kill(true);
        // The handle is used again after the kill, so the tween has to stay in place until its
        // callback has returned.
        tween->Complete();
    });
    Frames(4);
    EXPECT_EQ(completed, 1);
}

// Both tweens end in frame 1 and the failing one was made first, so "scale" in the journal shows
// that the walk went on past the exception.
TEST_F(TweenTest, AFailingCallbackIsLoggedWithItsTargetAndTheFrameGoesOn) {
    LogCapture log;
    Log::SetStandardError(false);
    DOLocalMove(*box, {10, 0, 0}, 0.125f).OnComplete([] { throw std::runtime_error("boom"); });
    DOScale(*box, 2, 0.125f).OnComplete(Note("scale"));
    Frames(1);
    Log::SetStandardError(true);
    EXPECT_TRUE(log.Contains("Tween completion on Root/Box failed: boom"));
    EXPECT_EQ(journal, std::vector<std::string>{"scale"});
}

// The factories return a reference, so a target without a scene still yields a tween that takes
// the chained calls but stays inactive. Killing it with completion or completing it runs no
// callback and does not move the node.
TEST_F(TweenTest, ATargetOutsideASceneGetsADeadTween) {
    LogCapture log;
    Log::SetStandardError(false);
    Node loose("Loose");
    Graphic* graphic = loose.AddComponent<Graphic>();
    int completed = 0;
    Tween& move =
        DOMove(loose, {1, 1, 0}, 1).SetEase(Ease::Linear).SetDelay(1).OnComplete([&] { ++completed; });
    Tween& fade = DOFade(*graphic, 0, 1);
    Sequence& sequence = MakeSequence(loose).Append(fade).AppendCallback([&] { ++completed; });
    Log::SetStandardError(true);
    EXPECT_TRUE(log.Contains("DOMove on Loose: the node is in no scene"));
    EXPECT_TRUE(log.Contains("MakeSequence on Loose: the node is in no scene"));
    // The cast gives the list a single element type, since sequence is a Sequence and the others
    // are plain tweens.
    for (Tween* dead : {&move, &fade, static_cast<Tween*>(&sequence)}) EXPECT_FALSE(dead->IsActive());
    move.Kill(true);
    sequence.Complete();
    Frames(4);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(loose.Position(), Vector3());
    EXPECT_EQ(DOKill(loose), 0);
}

}  // namespace
}  // namespace engine
