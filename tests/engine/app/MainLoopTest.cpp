/*
 * Drives the engine's main loop through a headless runner and checks what happens in a frame and
 * in what order. Probe components and recording backends write into a journal, or note each wait
 * the loop asks for, and the tests compare those records with the expected sequence. The runner's
 * clock moves by the amounts given to Step and stands still under Run, which makes waits and times
 * exact. Frame services end the endless runs by requesting a quit at a chosen frame.
 */
#include "engine/app/MainLoop.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include <thread>

#include "engine/app/FrameBackend.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes a line for each callback it receives. The journal pointer must be set before the first
// frame, because Start hands it to both coroutines, and the callbacks use it without a null check.
class FrameProbe : public Component {
public:
    Journal* journal = nullptr;
    void Received(const std::string& text) { journal->push_back("message " + text); }
    void Ping() { journal->push_back("ping"); }

protected:
    void Start() override {
        StartCoroutine(Waits(journal));
        StartCoroutine(EndOfFrames(journal));
    }
    void Update() override { journal->push_back("update"); }
    void LateUpdate() override { journal->push_back("late update"); }
    void OnDestroy() override { journal->push_back("destroy"); }

    // The coroutines are static and take the pointer by value, so their frames hold what they need
    // and never go through the component.
    static Task Waits(Journal* journal) {
        co_await WaitForNextFrame{};
        journal->push_back("next frame");
    }
    static Task EndOfFrames(Journal* journal) {
        // The loop gives up control at the await on each pass, so it adds one line per frame and
        // runs for as long as the coroutine is resumed.
        for (;;) {
            co_await WaitForEndOfFrame{};
            journal->push_back("end of frame");
        }
    }
};
// Registration under a string name is what lets a host message find the method. A method taking
// the text and one taking nothing can both be registered.
ENGINE_COMPONENT(FrameProbe).Method("Received", &FrameProbe::Received).Method("Ping", &FrameProbe::Ping);

class RecordingBackend : public FrameBackend {
public:
    explicit RecordingBackend(Journal* j) : journal(j) {}
    void PollEvents(MainLoop&) override { journal->push_back("events"); }
    bool Draw(Scene&) override {
        journal->push_back("draw");
        // True means the picture changed, so a loop driven by this backend never counts a frame as
        // still.
        return true;
    }
    void WaitForEvents(double) override { journal->push_back("wait"); }
    Journal* journal;
};

// A picture that changes in the frames it is told, and a record of how long the loop waited for events.
class StillBackend : public FrameBackend {
public:
    void PollEvents(MainLoop&) override {}
    // The counter goes up before the lookup, so frames are numbered from 1. Until Draw runs, the
    // counter still holds the number of the previous frame.
    bool Draw(Scene&) override { return changing.count(++frame) > 0; }
    // Returns at once and leaves the clock alone; the pair says after which frame the loop wanted
    // to rest and for how long.
    void WaitForEvents(double seconds) override { waits.emplace_back(frame, seconds); }
    std::set<int> changing;
    int frame = 0;
    std::vector<std::pair<int, double>> waits;
};

TEST(MainLoopTest, OneFrameRunsItsPhasesInOrder) {
    Journal journal;
    HeadlessRunner runner;
    RecordingBackend backend(&journal);
    runner.Loop().SetBackend(&backend);
    runner.Loop().AddFrameService([&] { journal.push_back("service"); });
    Node* n = runner.GetScene().CreateRoot("Probe");
    n->AddComponent<FrameProbe>()->journal = &journal;
    runner.Step();  // starts the sequences
    // Short enough to finish within the single recorded step, so its completion shows where tweens
    // run in the frame.
    DOScale(*n, 2.0f, 0.001f).OnComplete([&] { journal.push_back("tween"); });
    journal.clear();
    runner.Loop().Messages().SendMessage("Probe", "Received", "hello");
    // Destruction is deferred: the node still gets its message, its updates and its end of frame
    // in this step, and "destroy" comes last.
    Destroy(n);
    runner.Step();
    EXPECT_EQ(journal, (Journal{"events", "service", "message hello", "update", "next frame", "tween",
                                "late update", "draw", "end of frame", "destroy"}));
}

TEST(MainLoopTest, APictureAtRestIsDrawnAtTheRestRateUntilItChanges) {
    HeadlessRunner runner;
    StillBackend backend;
    backend.changing = {1, 40};
    MainLoop& loop = runner.Loop();
    loop.SetBackend(&backend);
    loop.SetTargetFrameRate(1000);
    // Services run before the frame draws, so this ends the run with frame 80.
    loop.AddFrameService([&] {
        // Draw raises the counter later in the same frame, so 79 is seen while frame 80 is under
        // way. That frame still finishes, wait included, which is why the last recorded wait
        // belongs to frame 80.
        if (backend.frame == 79) loop.RequestQuit();
    });

    loop.Run();

    // Frames 2 to 7 showed nothing new; from the 7th the loop waits for events between frames, until
    // frame 40 changes the picture, and again from frame 46.
    ASSERT_FALSE(backend.waits.empty());
    // Rest begins with the sixth still frame in a row: frame 1 changes, 2 to 7 are six still ones.
    // The change at 40 starts the count again, and 41 to 46 are the next six.
    EXPECT_EQ(backend.waits.front().first, 7);
    EXPECT_NEAR(backend.waits.front().second, 1.0 / 10, 1e-9) << "the fake clock stands still";
    for (const auto& [frame, seconds] : backend.waits) EXPECT_TRUE(frame < 40 || frame >= 46) << frame;
    EXPECT_EQ(backend.waits.back().first, 80);
}

// One row of the timed wait test. The expected rest is the shorter of 1/10 s and the real time
// left: `seconds` as it stands for a real-time wait, `seconds` divided by `timeScale` for a
// game-time one.
struct TimedWait {
    const char* name;
    bool realTime;
    double seconds;
    float timeScale;
    // How long the loop at rest waits for events: no longer than until the sequence is due.
    double restWait;
};

class TimedWaiter : public Component {
public:
    // Has to be assigned before the first frame, since Start copies it into the coroutine.
    TimedWait wait{};

protected:
    void Start() override { StartCoroutine(Wait(wait)); }
    static Task Wait(TimedWait wait) {
        if (wait.realTime)
            co_await WaitForSecondsRealtime{wait.seconds};
        else
            co_await WaitForSeconds{wait.seconds};
    }
};
ENGINE_COMPONENT(TimedWaiter);

class MainLoopTimedWaitTest : public testing::TestWithParam<TimedWait> {
protected:
    // The time scale is static state shared by all tests, so a row that sets 0 or 4 must not leave
    // it behind.
    void TearDown() override { Time::SetTimeScale(1); }
};

TEST_P(MainLoopTimedWaitTest, ALoopAtRestWakesWhenASequencesWaitIsOver) {
    HeadlessRunner runner;
    StillBackend backend;
    MainLoop& loop = runner.Loop();
    loop.SetBackend(&backend);
    loop.SetTargetFrameRate(1000);
    Time::SetTimeScale(GetParam().timeScale);
    runner.GetScene().CreateRoot("Waiter")->AddComponent<TimedWaiter>()->wait = GetParam();
    loop.AddFrameService([&] {
        if (backend.frame == 9) loop.RequestQuit();
    });

    loop.Run();

    // The fake clock stands still, so the wait is never over and every rest asks the same.
    ASSERT_FALSE(backend.waits.empty());
    // No frame is marked as changing here, so frame 1 already counts as still and the sixth still
    // frame is number 6, not 7 as in the test above.
    EXPECT_EQ(backend.waits.front().first, 6);
    for (const auto& [frame, seconds] : backend.waits) EXPECT_NEAR(seconds, GetParam().restWait, 1e-6) << frame;
}

// At scale 2, 0.08 game seconds pass in 0.04 real ones. A wait of 0.5 s is cut to the rest
// interval of 0.1 s, and at scale 0 game time never gets there, so the same interval applies.
INSTANTIATE_TEST_SUITE_P(
    Waits, MainLoopTimedWaitTest,
    testing::Values(TimedWait{"RealTimeSoonerThanTheRestFrame", true, 0.03, 1, 0.03},
                    TimedWait{"RealTimeWhateverTheTimeScale", true, 0.03, 4, 0.03},
                    TimedWait{"GameTimeAtTheTimeScale", false, 0.08, 2, 0.04},
                    TimedWait{"LaterThanTheRestFrame", false, 0.5, 1, 1.0 / 10},
                    TimedWait{"GameTimeStoppedByTheTimeScale", false, 0.01, 0, 1.0 / 10}),
    [](const testing::TestParamInfo<TimedWait>& param) { return param.param.name; });

TEST(MainLoopTest, HostMessagesFromAnotherThreadArriveAtTheNextFrame) {
    Journal journal;
    HeadlessRunner runner;
    runner.GetScene().CreateRoot("Sdk")->AddComponent<FrameProbe>()->journal = &journal;
    runner.Step();
    journal.clear();
    // The join guarantees that sending is over before the check, so an empty journal shows the
    // message was queued, not delivered on the sending thread.
    std::thread([&] { runner.Loop().Messages().SendMessage("Sdk", "Ping", ""); }).join();
    EXPECT_TRUE(journal.empty());
    runner.Step();
    EXPECT_EQ(journal.front(), "ping");
}

TEST(MainLoopTest, UndeliverableHostMessagesAreLogged) {
    Journal journal;
    HeadlessRunner runner;
    LogCapture log;
    // This node exists and is active, so the second message gets past the name lookup and fails on
    // the method instead.
    runner.GetScene().CreateRoot("Sdk")->AddComponent<FrameProbe>()->journal = &journal;
    runner.Loop().Messages().SendMessage("Nobody", "Ping", "");
    runner.Loop().Messages().SendMessage("Sdk", "Missing", "");
    runner.Step();
    EXPECT_TRUE(log.Contains("no active object named Nobody"));
    EXPECT_TRUE(log.Contains("has a method Missing"));
}

class ThrowingHandler : public Component {
public:
    void Explode(const std::string&) { throw std::runtime_error("bad callback"); }
};
ENGINE_COMPONENT(ThrowingHandler).Method("Explode", &ThrowingHandler::Explode);

TEST(MainLoopTest, ExceptionInAHostMessageIsLoggedWithItsTarget) {
    HeadlessRunner runner;
    LogCapture log;
    runner.GetScene().CreateRoot("Sdk")->AddComponent<ThrowingHandler>();
    runner.Loop().Messages().SendMessage("Sdk", "Explode", "");
    // The exception must be caught inside the step; if it escaped, the test would fail here before
    // reaching the log.
    runner.Step();
    EXPECT_TRUE(log.Contains("Host message Explode to ThrowingHandler on Sdk failed: bad callback"));
}

class PauseListener : public Component {
public:
    Journal journal;
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal.push_back("quit"); }
};

TEST(MainLoopTest, PauseResumeAndQuitReachActiveComponents) {
    HeadlessRunner runner;
    auto* active = runner.GetScene().CreateRoot("A")->AddComponent<PauseListener>();
    Node* hidden = runner.GetScene().CreateRoot("B");
    auto* inactive = hidden->AddComponent<PauseListener>();
    hidden->SetActive(false);
    runner.Loop().NotifyPause(true);
    runner.Loop().NotifyPause(false);
    runner.Loop().RequestQuit();
    // The second request must not notify again: the journal holds one "quit". No step is run, so
    // these notifications arrive during the calls themselves.
    runner.Loop().RequestQuit();
    EXPECT_EQ(active->journal, (Journal{"pause", "resume", "quit"}));
    EXPECT_TRUE(inactive->journal.empty());
    EXPECT_TRUE(runner.Loop().QuitRequested());
}

TEST(MainLoopTest, FrameTimeIsCappedAndScaledButUnscaledTimeIsNot) {
    HeadlessRunner runner;
    Time::SetTimeScale(0.5f);
    runner.Step(1, 2.0);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 2.0f);
    // The cap comes before the scale: 2 s is first cut to the maximum, then halved. The unscaled
    // time keeps the full 2 s.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5f);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 1.0f / 60.0f);
}

// A loop and its clock may go while something still asks the time (a store's retry thread, the next test's
// set-up): the time then stands where the clock left it, and nothing reads the clock that has gone.
TEST(MainLoopTest, TimeStandsStillOnceTheLoopAndItsClockHaveGone) {
    {
        // The inner scope destroys the runner before the time is read. Three steps of 0.5 s leave
        // it at 1.5, and the second read shows that it no longer moves.
        HeadlessRunner runner;
        runner.Step(3, 0.5);
    }
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.5);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.5);
}

}  // namespace
}  // namespace engine
