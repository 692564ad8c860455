/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline, and what becomes of its
 * steps when it is killed, loses a target or refuses a step. A test builds the sequence, steps the
 * fixture's runner, then compares node values and the order of the journal entries. With frames of
 * 1/8 s, durations such as 0.25 and 0.5 end exactly on a frame. Steps have to be added before the
 * sequence starts, because later ones are refused.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

class SequenceTest : public TweenFixture {
protected:
    // Notes the frame it ran in; frames are 1/8 s, so "move@4" is half a second in.
    std::function<void()> At(std::string entry) {
        return [this, entry] { journal.push_back(entry + "@" + std::to_string(Time::FrameCount())); };
    }
    // Linear easing makes x proportional to time, so expected values can be worked out by hand:
    // 100 over 0.5 s is 25 a frame.
    Tween& MoveX(Node& node, float x, float duration) {
        return DOLocalMove(node, {x, node.LocalPosition().y, 0}, duration).SetEase(Ease::Linear);
    }
};

// The move fills 0 to 0.5 s and the joined scale starts with it. The interval lasts until 0.75 s,
// frame 6, where the callback runs. The move back ends at 1.25 s, frame 10, and its own completion
// comes before the sequence's.
TEST_F(SequenceTest, AppendJoinIntervalAndCallbackFollowOneTimeline) {
    MakeSequence(scene)
        .Append(MoveX(*box, 100, 0.5f).OnComplete(At("move")))
        .Join(DOScale(*box, 2, 0.25f).SetEase(Ease::Linear).OnComplete(At("scale")))
        .AppendInterval(0.25f)
        .AppendCallback(At("callback"))
        .Append(MoveX(*box, 0, 0.5f).OnComplete(At("back")))
        .OnComplete(At("sequence"));
    // Entry 0 is the state after frame 1. The last entry checks that nothing changes once the
    // sequence is over.
    const float x[] = {25, 50, 75, 100, 100, 100, 75, 50, 25, 0, 0};
    const float scale[] = {1.5f, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (int frame = 0; frame < 11; ++frame) {
        Frames(1);
        EXPECT_FLOAT_EQ(box->LocalPosition().x, x[frame]) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(box->LocalScale().x, scale[frame]) << "frame " << frame + 1;
    }
    EXPECT_EQ(journal, (Journal{"scale@2", "move@4", "callback@6", "back@10", "sequence@10"}));
}

TEST_F(SequenceTest, ADelayIsPartOfTheSlotAndInsertPlacesAtATime) {
    auto* graphic = box->AddComponent<Graphic>();
    MakeSequence(scene)
        .Append(MoveX(*box, 100, 0.25f).SetDelay(0.25f).OnComplete(At("move")))
        .Join(DOScale(*box, 2, 0.25f).SetEase(Ease::Linear).OnComplete(At("scale")))
        .Insert(0.125f, DOFade(*graphic, 0, 0.125f).OnComplete(At("fade")))
        .OnComplete(At("sequence"));
    Frames(2);
    EXPECT_EQ(box->LocalPosition().x, 0);
    EXPECT_EQ(box->LocalScale().x, 1);
    EXPECT_EQ(graphic->Alpha(), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 50);
    EXPECT_FLOAT_EQ(box->LocalScale().x, 1.5f);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"fade@2", "move@4", "scale@4", "sequence@4"}));
}

// With frames of 0.2 s, the second one crosses the end of the first move at 0.3 s. The callback
// must see x at exactly 100, and the move back gets the 0.1 s left over: 100 - 100 * 0.1 / 0.3 =
// 66.667. Dropping the rest would leave x at 100.
TEST_F(SequenceTest, AStepEndingInsideAFrameHandsTheRestOfItToTheNext) {
    float xAtCallback = -1;
    MakeSequence(scene)
        .Append(MoveX(*box, 100, 0.3f))
        .AppendCallback([&] { xAtCallback = box->LocalPosition().x; })
        .Append(MoveX(*box, 0, 0.3f))
        .OnComplete(Note("done"));
    Frames(1, 0.2);
    EXPECT_NEAR(box->LocalPosition().x, 66.667f, 1e-3f);
    Frames(1, 0.2);
    EXPECT_EQ(xAtCallback, 100);
    EXPECT_NEAR(box->LocalPosition().x, 66.667f, 1e-3f);
    EXPECT_TRUE(journal.empty());
    Frames(1, 0.2);
    EXPECT_EQ(box->LocalPosition().x, 0);
    EXPECT_EQ(journal, Journal{"done"});
}

TEST_F(SequenceTest, KilledMidwayItRunsNoFurtherStep) {
    struct Case {
        const char* name;
        bool fromItsOwnCallback;
    };
    for (Case c : {Case{"from outside", false}, Case{"from its own callback", true}}) {
        journal.clear();
        box->SetLocalPosition({0, 0, 0});
        Sequence& sequence = MakeSequence(scene);
        Ref<Tween> back = &MoveX(*box, 0, 0.5f).OnComplete(Note("back"));
        sequence.Append(MoveX(*box, 100, 0.5f))
            .AppendCallback(Note("halfway"))
            .AppendCallback([&] {
                if (c.fromItsOwnCallback) sequence.Kill();
            })
            .AppendCallback(Note("after"))
            .Append(*back)
            .AppendCallback(Note("end"))
            .OnComplete(Note("sequence"));
        Ref<Tween> alive = &sequence;
        // Four frames are exactly the first move, so the three callbacks behind it fall due in
        // frame 4 as well. A kill from outside comes after "after" has run, while a kill from the
        // second callback stops the walk before it.
        Frames(4);
        if (!c.fromItsOwnCallback) sequence.Kill();
        // The kill also ends a step that has not begun. At this point a handle may be null or
        // still point to an inactive tween; the later frames must have cleared it.
        EXPECT_FALSE(alive && alive->IsActive()) << c.name;
        EXPECT_FALSE(back && back->IsActive()) << c.name;
        Frames(8);
        EXPECT_EQ(box->LocalPosition().x, 100) << c.name;
        EXPECT_EQ(back, nullptr) << c.name;
        Journal expected = c.fromItsOwnCallback ? Journal{"halfway"} : Journal{"halfway", "after"};
        EXPECT_EQ(journal, expected) << c.name;
    }
}

// The kill comes at 0.25 s, in the middle of the first move. The rest then runs at once in
// timeline order: "b" and "c" both start at 0.5 s, but "b" ends at 1 s and "c" at 1.5 s.
TEST_F(SequenceTest, KillWithCompleteRunsTheRemainingStepsInOrder) {
    Node* other = root->AddChild("Other");
    Sequence& sequence = MakeSequence(scene);
    sequence.Append(MoveX(*box, 100, 0.5f).OnComplete(Note("a")))
        .AppendCallback(Note("callback"))
        .Append(DOScale(*box, 2, 0.5f).OnComplete(Note("b")))
        .Join(MoveX(*other, 30, 1).OnComplete(Note("c")))
        .AppendInterval(1)
        .OnComplete(Note("sequence"));
    Frames(2);
    sequence.Kill(true);
    EXPECT_EQ(box->LocalPosition().x, 100);
    EXPECT_EQ(box->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(other->LocalPosition().x, 30);
    const Journal expected{"a", "callback", "b", "c", "sequence"};
    EXPECT_EQ(journal, expected);
    Frames(20);
    EXPECT_EQ(journal, expected);
}

// The step moves a node that stays alive, so it has to stop because of the owner. Otherwise the
// ten further frames would bring it to 100.
TEST_F(SequenceTest, WithATargetItDiesWithThatNodeAndItsSteps) {
    Node* owner = root->AddChild("Owner");
    Node* other = root->AddChild("Other");
    Ref<Tween> step = &MoveX(*other, 100, 1).OnComplete(Note("step"));
    Ref<Tween> sequence =
        &MakeSequence(*owner).Append(*step).AppendCallback(Note("callback")).OnComplete(Note("sequence"));
    Frames(2);
    Destroy(owner);
    Frames(1);
    float stopped = other->LocalPosition().x;
    Frames(10);
    EXPECT_EQ(other->LocalPosition().x, stopped);
    EXPECT_LT(stopped, 100);
    EXPECT_EQ(step, nullptr);
    EXPECT_EQ(sequence, nullptr);
    EXPECT_TRUE(journal.empty());
}

// A step belongs to its sequence. DOKill counts the owned sequence as one, without its step, and
// finds nothing for the other node although a step is moving it.
TEST_F(SequenceTest, DOKillReachesASequenceMadeForTheNodeButNotStepsOfOthers) {
    Node* other = root->AddChild("Other");
    Ref<Tween> owned = &MakeSequence(*box).Append(MoveX(*box, 100, 1)).OnComplete(Note("owned"));
    MakeSequence(scene).Append(MoveX(*other, 100, 1)).OnComplete(Note("free"));
    Frames(2);
    EXPECT_EQ(DOKill(*box), 1);
    EXPECT_EQ(DOKill(*other), 0);
    EXPECT_FALSE(owned->IsActive());
    Frames(6);
    EXPECT_EQ(other->LocalPosition().x, 100);
    EXPECT_EQ(journal, Journal{"free"});
}

// The dead step's slot keeps its length: box still starts at 0.5 s and ends at frame 6. The lost
// step's callback does not run.
TEST_F(SequenceTest, AStepWhoseTargetDiesIsSkippedAndTheRestRuns) {
    Node* other = root->AddChild("Other");
    MakeSequence(scene)
        .Append(MoveX(*other, 100, 0.5f).OnComplete(At("other")))
        .Append(MoveX(*box, 100, 0.25f).OnComplete(At("box")))
        .AppendCallback(At("end"))
        .OnComplete(At("sequence"));
    Frames(1);
    Destroy(other);
    Frames(5);
    EXPECT_EQ(box->LocalPosition().x, 100);
    EXPECT_EQ(journal, (Journal{"box@6", "end@6", "sequence@6"}));
}

// The inner sequence starts at 0.25 s and lasts 0.5 s, so its middle falls on frame 4 and its end
// on frame 6, where its completion comes before the outer callback.
TEST_F(SequenceTest, NestedSequencesRunInsideTheirSlot) {
    Sequence& inner = MakeSequence(scene);
    inner.Append(MoveX(*box, 100, 0.25f)).AppendCallback(At("inner middle")).Append(MoveX(*box, 0, 0.25f));
    inner.OnComplete(At("inner"));
    MakeSequence(scene).AppendInterval(0.25f).Append(inner).AppendCallback(At("outer"));
    const float x[] = {0, 0, 50, 100, 50, 0};
    for (float expected : x) {
        Frames(1);
        EXPECT_FLOAT_EQ(box->LocalPosition().x, expected) << "frame " << Time::FrameCount();
    }
    EXPECT_EQ(journal, (Journal{"inner middle@4", "inner@6", "outer@6"}));
}

TEST_F(SequenceTest, EndsWhenItsTimelineDoes) {
    struct Case {
        float interval;
        int endFrame;
    };
    for (Case c : {Case{0, 1}, Case{0.5f, 4}}) {
        journal.clear();
        // The frame count carries over between cases, so the end is measured from here. A sequence
        // without steps still completes, on its first frame.
        int first = Time::FrameCount();
        int ended = 0;
        Sequence& sequence = MakeSequence(scene);
        if (c.interval > 0) sequence.AppendInterval(c.interval);
        sequence.OnComplete([&] { ended = Time::FrameCount() - first; });
        Frames(6);
        EXPECT_EQ(ended, c.endFrame) << c.interval;
    }
}

TEST_F(SequenceTest, RunsOnRealTimeWhenAskedEvenIfItsStepsDoNot) {
    // The step is left on game time, yet at time scale 0 it covers 0.25 of its 0.5 s, because the
    // sequence's clock drives it.
    MakeSequence(scene).Append(MoveX(*box, 100, 0.5f)).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(2);
    EXPECT_FLOAT_EQ(box->LocalPosition().x, 50);
}

TEST_F(SequenceTest, AFailingCallbackIsLoggedAndTheSequenceGoesOn) {
    LogCapture log;
    Log::SetStandardError(false);
    MakeSequence(scene)
        .AppendCallback([] { throw std::runtime_error("boom"); })
        .Append(MoveX(*box, 100, 0.25f))
        .OnComplete(Note("done"));
    Frames(2);
    Log::SetStandardError(true);
    EXPECT_TRUE(log.Contains("Sequence callback of a sequence failed: boom"));
    EXPECT_EQ(box->LocalPosition().x, 100);
    EXPECT_EQ(journal, Journal{"done"});
}

// Each put brings the sequence or the tween into a state that rules out adding, then tries to add;
// the log must name that reason.
TEST_F(SequenceTest, RefusesStepsItCannotDrive) {
    struct Case {
        const char* problem;
        std::function<void(Sequence&, Tween&)> put;
    };
    const Case cases[] = {
        {"the sequence has already started",
         [this](Sequence& s, Tween& tween) {
             Frames(1);
             s.Append(tween);
         }},
        {"the tween has already started",
         [this](Sequence& s, Tween& tween) {
             // The delay keeps the sequence from starting while this frame starts the tween, so
             // the refusal is about the tween.
             s.SetDelay(1);
             Frames(1);
             s.Join(tween);
         }},
        {"the tween is already in a sequence",
         [this](Sequence& s, Tween& tween) {
             MakeSequence(scene).Append(tween);
             s.Insert(0, tween);
         }},
        {"the tween is no longer active",
         [](Sequence& s, Tween& tween) {
             tween.Kill();
             s.Append(tween);
         }},
        {"a sequence cannot contain itself", [](Sequence& s, Tween&) { s.Append(s); }},
        {"the sequence is a step of another sequence",
         [this](Sequence& s, Tween& tween) {
             MakeSequence(scene).Append(s);
             s.Append(tween);
         }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Log::SetStandardError(false);
        Sequence& sequence = MakeSequence(scene);
        sequence.AppendInterval(1);
        c.put(sequence, DOScale(*box, 2, 0.25f));
        Log::SetStandardError(true);
        EXPECT_TRUE(log.Contains(c.problem)) << c.problem;
        DOKill(*box);
        sequence.Kill();
        Frames(1);
    }
}

TEST_F(SequenceTest, ARefusedTweenKeepsRunningOnItsOwn) {
    LogCapture log;
    Log::SetStandardError(false);
    Sequence& sequence = MakeSequence(scene);
    sequence.AppendInterval(1);
    Frames(1);
    // The sequence started in frame 1, so it refuses this step. The tween then uses frames 2 and 3
    // by itself, hence "move@3".
    sequence.Append(MoveX(*box, 100, 0.25f).OnComplete(At("move")));
    Frames(2);
    Log::SetStandardError(true);
    EXPECT_EQ(box->LocalPosition().x, 100);
    EXPECT_EQ(journal, Journal{"move@3"});
}

TEST_F(SequenceTest, RefusesATweenOfAnotherScene) {
    LogCapture log;
    Log::SetStandardError(false);
    Scene elsewhere;
    Node* stranger = elsewhere.CreateRoot("Stranger");
    MakeSequence(scene).Append(DOScale(*stranger, 2, 1));
    Log::SetStandardError(true);
    EXPECT_TRUE(log.Contains("the tween belongs to another scene"));
}

}  // namespace
}  // namespace engine
