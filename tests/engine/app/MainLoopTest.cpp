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
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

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

    static Task Waits(Journal* journal) {
        co_await WaitForNextFrame{};
        journal->push_back("next frame");
    }
    static Task EndOfFrames(Journal* journal) {
        for (;;) {
            co_await WaitForEndOfFrame{};
            journal->push_back("end of frame");
        }
    }
};
ENGINE_COMPONENT(FrameProbe).Method("Received", &FrameProbe::Received).Method("Ping", &FrameProbe::Ping);

class RecordingBackend : public FrameBackend {
public:
    explicit RecordingBackend(Journal* j) : journal(j) {}
    void PollEvents(MainLoop&) override { journal->push_back("events"); }
    bool Draw(Scene&) override {
        journal->push_back("draw");
        return true;
    }
    void WaitForEvents(double) override { journal->push_back("wait"); }
    Journal* journal;
};

// A picture that changes in the frames it is told, and a record of how long the loop waited for events.
class StillBackend : public FrameBackend {
public:
    void PollEvents(MainLoop&) override {}
    bool Draw(Scene&) override { return changing.count(++frame) > 0; }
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
    DOScale(*n, 2.0f, 0.001f).OnComplete([&] { journal.push_back("tween"); });
    journal.clear();
    runner.Loop().Messages().SendMessage("Probe", "Received", "hello");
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
        if (backend.frame == 79) loop.RequestQuit();
    });

    loop.Run();

    // Frames 2 to 7 showed nothing new; from the 7th the loop waits for events between frames, until
    // frame 40 changes the picture, and again from frame 46.
    ASSERT_FALSE(backend.waits.empty());
    EXPECT_EQ(backend.waits.front().first, 7);
    EXPECT_NEAR(backend.waits.front().second, 1.0 / 20, 1e-9) << "the fake clock stands still";
    for (const auto& [frame, seconds] : backend.waits) EXPECT_TRUE(frame < 40 || frame >= 46) << frame;
    EXPECT_EQ(backend.waits.back().first, 80);
}

TEST(MainLoopTest, HostMessagesFromAnotherThreadArriveAtTheNextFrame) {
    Journal journal;
    HeadlessRunner runner;
    runner.GetScene().CreateRoot("Sdk")->AddComponent<FrameProbe>()->journal = &journal;
    runner.Step();
    journal.clear();
    std::thread([&] { runner.Loop().Messages().SendMessage("Sdk", "Ping", ""); }).join();
    EXPECT_TRUE(journal.empty());
    runner.Step();
    EXPECT_EQ(journal.front(), "ping");
}

TEST(MainLoopTest, UndeliverableHostMessagesAreLogged) {
    Journal journal;
    HeadlessRunner runner;
    LogCapture log;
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
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime() * 0.5f);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 1.0f / 60.0f);
}

// A loop and its clock may go while something still asks the time (a store's retry thread, the next test's
// set-up): the time then stands where the clock left it, and nothing reads the clock that has gone.
TEST(MainLoopTest, TimeStandsStillOnceTheLoopAndItsClockHaveGone) {
    {
        HeadlessRunner runner;
        runner.Step(3, 0.5);
    }
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.5);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.5);
}

}  // namespace
}  // namespace engine
