/*
 * Tests coroutines that a component starts and the scene's runner resumes frame by frame. Starting
 * one runs its body at once up to the first wait, and later steps carry it on, so most expected
 * counts are one for the start plus one for each frame. The tasks report through pointers to
 * locals of the test, which stay alive for as long as the runner steps. Beyond the waits
 * themselves the tests cover stopping, ownership, nested tasks, exceptions and the release of what
 * a sequence holds.
 */
#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// An empty component, needed only as an owner that can start coroutines.
class Host : public Component {};

// The members initialise in this order, each from the one before: the runner's scene creates the
// node and the node creates the host.
struct Fixture : ::testing::Test {
    HeadlessRunner runner;
    Node* node = runner.GetScene().CreateRoot("Host");
    Host* host = node->AddComponent<Host>();
};

using CoroutineTest = Fixture;

// Never ends by itself, so its counter shows exactly how often it was resumed.
Task CountFrames(int* counter) {
    for (;;) {
        ++*counter;
        co_await WaitForNextFrame{};
    }
}

TEST_F(CoroutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    int counter = 0;
    host->StartCoroutine(CountFrames(&counter));
    EXPECT_EQ(counter, 1);
    runner.Step(3);
    // 1 from the start and 3 from the frames.
    EXPECT_EQ(counter, 4);
}

Task WaitGame(double seconds, bool* done) {
    co_await WaitForSeconds{seconds};
    *done = true;
}

Task WaitReal(double seconds, bool* done) {
    co_await WaitForSecondsRealtime{seconds};
    *done = true;
}

TEST_F(CoroutineTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsDoNot) {
    bool game = false, real = false;
    host->StartCoroutine(WaitGame(0.5, &game));
    host->StartCoroutine(WaitReal(0.5, &real));
    // Set after both waits have begun, so a wait already running has to respect the change too.
    Time::SetTimeScale(0);
    runner.Step(60);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // 29 frames fall just short of the 0.5 s wait and the 2 after them go just past it. The 60
    // frames at scale zero must have added nothing.
    runner.Step(29);
    EXPECT_FALSE(game);
    runner.Step(2);
    EXPECT_TRUE(game);
}

TEST_F(CoroutineTest, DestroyingTheOwnerStopsItsCoroutines) {
    int counter = 0;
    host->StartCoroutine(CountFrames(&counter));
    Destroy(node);
    runner.Step(3);
    EXPECT_EQ(counter, 2);  // once at start, once in the frame that destroyed it
    EXPECT_EQ(runner.GetScene().Coroutines().RunningCount(), 0u);
}

TEST_F(CoroutineTest, DeactivatingTheNodeStopsThemAndReactivatingDoesNotRestart) {
    int counter = 0;
    host->StartCoroutine(CountFrames(&counter));
    // Both changes happen between two frames, so the stop has to take effect at once and not at
    // the next step.
    node->SetActive(false);
    node->SetActive(true);
    runner.Step(3);
    EXPECT_EQ(counter, 1);
}

TEST_F(CoroutineTest, InactiveNodeCannotStartOne) {
    LogCapture log;
    node->SetActive(false);
    int counter = 0;
    Coroutine c = host->StartCoroutine(CountFrames(&counter));
    EXPECT_FALSE(c);
    // The body never began: calling the task function alone runs none of it.
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(log.Contains("cannot start"));
}

TEST_F(CoroutineTest, StopCoroutineStopsOnlyThatOne) {
    int a = 0, b = 0;
    Coroutine first = host->StartCoroutine(CountFrames(&a));
    host->StartCoroutine(CountFrames(&b));
    host->StopCoroutine(first);
    runner.Step(2);
    // The stopped one keeps the 1 from its start, while the other reaches 1 + 2 = 3.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
}

Task Child(std::vector<std::string>* journal) {
    journal->push_back("child begins");
    co_await WaitForSeconds{0.1};
    journal->push_back("child ends");
}

Task Parent(std::vector<std::string>* journal) {
    journal->push_back("parent begins");
    co_await Child(journal);
    journal->push_back("parent resumes");
}

TEST_F(CoroutineTest, AwaitingATaskRunsItInsideTheSequence) {
    std::vector<std::string> journal;
    host->StartCoroutine(Parent(&journal));
    // The child's first part runs inside StartCoroutine as well; awaiting a task costs no frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent begins", "child begins"}));
    runner.Step(10);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

// Waits a frame first, so the exception is thrown while the runner resumes the sequence and not
// inside StartCoroutine.
Task Failing() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("lost the server");
}

Task Catching(std::string* caught) {
    try {
        co_await Failing();
    } catch (const std::exception& e) {
        *caught = e.what();
    }
}

TEST_F(CoroutineTest, AChildsExceptionReachesTheAwaitingParent) {
    std::string caught;
    host->StartCoroutine(Catching(&caught));
    runner.Step();
    EXPECT_EQ(caught, "lost the server");
}

TEST_F(CoroutineTest, AnUncaughtExceptionIsLoggedAndOthersGoOn) {
    LogCapture log;
    int counter = 0;
    host->StartCoroutine(Failing());
    host->StartCoroutine(CountFrames(&counter));
    runner.Step(2);
    EXPECT_TRUE(log.Contains("failed: lost the server"));
    EXPECT_EQ(counter, 3);
    // Only the counter is left; a failed sequence is removed from the running ones.
    EXPECT_EQ(runner.GetScene().Coroutines().RunningCount(), 1u);
}

Task WaitFlag(const bool* flag, int* resumedAtFrame) {
    auto raised = [flag] { return *flag; };
    co_await WaitUntil(raised);
    *resumedAtFrame = Time::FrameCount();
}

TEST_F(CoroutineTest, WaitUntilChecksOncePerFrame) {
    bool flag = false;
    int resumed = -1;
    host->StartCoroutine(WaitFlag(&flag, &resumed));
    runner.Step(3);
    EXPECT_EQ(resumed, -1);
    flag = true;
    runner.Step();
    // The flag went up after frame 3, so the check in frame 4 is the first that can see it.
    EXPECT_EQ(resumed, 4);
}

// An operation that the test completes by hand, which fixes the frame in which the wait may end.
struct ManualOperation : PendingOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

Task WaitOp(std::shared_ptr<ManualOperation> op, bool* finished) {
    co_await WaitForOperation{op};
    *finished = true;
}

TEST_F(CoroutineTest, WaitsForAPendingOperation) {
    auto op = std::make_shared<ManualOperation>();
    bool finished = false;
    host->StartCoroutine(WaitOp(op, &finished));
    // The operation is polled over two frames without being done, so the wait has to survive
    // repeated checks.
    runner.Step(2);
    EXPECT_FALSE(finished);
    op->done = true;
    runner.Step();
    EXPECT_TRUE(finished);
    // The finished sequence let go of exactly the references it took.
    EXPECT_EQ(op.use_count(), 1);
}

// The token is shared by the parameter and by the captured condition, so a condition released too
// rarely or too often shows up in its use count.
Task WaitHolding(std::shared_ptr<int> token) {
    auto positive = [token] { return *token > 0; };
    co_await WaitUntil(positive);
}

TEST_F(CoroutineTest, AWaitConditionIsReleasedOnceAfterItHolds) {
    auto token = std::make_shared<int>(0);
    host->StartCoroutine(WaitHolding(token));
    runner.Step();
    *token = 1;
    runner.Step();
    // Only the test's own reference remains once the sequence has finished.
    EXPECT_EQ(token.use_count(), 1);
}

Task StopsItself(Host* owner, Coroutine* self, int* counter) {
    for (;;) {
        ++*counter;
        // Stops the sequence from within its own running body, which then still goes on to the
        // next wait.
        if (*counter == 2) owner->StopCoroutine(*self);
        co_await WaitForNextFrame{};
    }
}

// A local whose destructor stops its owner's sequences and starts another, as a guard that frees input may
// end up hiding a window: stopping the sequence that holds it must not touch what that already freed.
struct StopsOnDestruction {
    Host* host;
    int* started;
    // Runs while the frame that holds it is being destroyed, so both calls re-enter the scheduler
    // in the middle of a stop.
    ~StopsOnDestruction() {
        host->StopAllCoroutines();
        host->StartCoroutine(CountFrames(started));
    }
};

Task HoldsAGuard(Host* host, int* started) {
    StopsOnDestruction guard{host, started};
    // The loop never leaves the scope, so the guard is destroyed only together with the frame.
    for (;;) co_await WaitForNextFrame{};
}

TEST_F(CoroutineTest, AFrameWhoseLocalsStopAndStartSequencesWhenDestroyedIsStoppedSafely) {
    int started = 0, other = 0;
    host->StartCoroutine(HoldsAGuard(host, &started));
    host->StartCoroutine(CountFrames(&other));
    runner.Step(2);
    host->StopAllCoroutines();
    // The new sequence was started during the outer StopAllCoroutines, which must not stop it as
    // well.
    EXPECT_EQ(started, 1) << "the sequence its destructor started runs";
    const int otherBefore = other;
    runner.Step(3);
    // 1 from its start and 3 from the frames.
    EXPECT_EQ(started, 4);
    EXPECT_EQ(other, otherBefore) << "the other sequence was stopped";
}

TEST_F(CoroutineTest, ACoroutineMayStopItself) {
    int counter = 0;
    // Declared before the start because the task keeps its address. The first pass runs inside
    // StartCoroutine, before the handle is assigned, so the task stops itself only in its second
    // pass.
    Coroutine self;
    self = host->StartCoroutine(StopsItself(host, &self, &counter));
    runner.Step(4);
    EXPECT_EQ(counter, 2);
}

}  // namespace
}  // namespace engine
