#include "game/app/TimerManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "game/resources/GameScene.h"

namespace {

class TimerManagerTest : public testing::Test {
protected:
    void SetUp() override {
        GameScene::Set(&runner.GetScene());
        TimerManager::Instance();
        runner.Step(1, 0.25);
    }
    void TearDown() override { GameScene::Set(nullptr); }

    TimerManager& Timers() { return TimerManager::Instance(); }
    // Quarter-second frames, which the clock and the due times hold exactly.
    void Frames(int count, double seconds = 0.25) { runner.Step(count, seconds); }
    // Frame numbers counted from the test's first stepped frame.
    int FrameNumber() const { return framesStepped; }
    void Frame(double seconds = 0.25) {
        ++framesStepped;
        runner.Step(1, seconds);
    }

    engine::HeadlessRunner runner;
    int framesStepped = 0;
};

struct RepeatCase {
    std::int32_t repeatCount;
    // Firings over five seconds of a half-second timer.
    int firings;
    bool runningAfterwards;
};

class TimerRepeatTest : public TimerManagerTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(TimerRepeatTest, FiresItsCountEveryDelayThenGoes) {
    int firings = 0;
    const std::int32_t id = Timers().AddTimer(
        0.5f, [&] { ++firings; }, GetParam().repeatCount);
    Frames(20);
    EXPECT_EQ(firings, GetParam().firings);
    Frames(1);
    EXPECT_EQ(Timers().HasTimerTask(id), GetParam().runningAfterwards);
}

INSTANTIATE_TEST_SUITE_P(Counts, TimerRepeatTest,
                         testing::Values(RepeatCase{2, 2, false}, RepeatCase{1, 1, false},
                                         RepeatCase{0, 10, true}, RepeatCase{-3, 10, true}));

TEST_F(TimerManagerTest, ATimerFiresOnTheFrameItIsDueAndNotBefore) {
    std::vector<int> firedAt;
    Timers().AddTimer(
        0.5f, [&] { firedAt.push_back(FrameNumber()); }, 2);
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(firedAt, (std::vector<int>{2, 4}));
}

TEST_F(TimerManagerTest, ATimerAddedByAnActionFiresNoEarlierThanTheNextFrame) {
    std::vector<int> innerFiredAt;
    Timers().AddTimer(
        0,
        [&] {
            Timers().AddTimer(
                0, [&] { innerFiredAt.push_back(FrameNumber()); }, 1);
        },
        1);
    // The outer timer, due at once, fires in frame 1 and adds the inner one there.
    Frame(0);
    EXPECT_TRUE(innerFiredAt.empty());
    Frame(0);
    EXPECT_EQ(innerFiredAt, (std::vector<int>{2}));
}

TEST_F(TimerManagerTest, AnOverdueTimerCatchesUpOneFiringAFrame) {
    int firings = 0;
    Timers().AddTimer(
        1, [&] { ++firings; }, 0);
    Frame();
    // The app slept ten seconds: nine firings are owed beyond the one of the waking frame.
    Frame(10);
    EXPECT_EQ(firings, 1);
    for (int expected = 2; expected <= 10; ++expected) {
        Frame(0);
        EXPECT_EQ(firings, expected);
    }
    Frame(0);
    Frame(0);
    EXPECT_EQ(firings, 10);
    // Back on time: the next firing is due at the whole second after the last.
    Frame(0.75);
    EXPECT_EQ(firings, 11);
}

TEST_F(TimerManagerTest, ARemovedTimerFiresNoMore) {
    int firings = 0;
    const std::int32_t id = Timers().AddTimer(
        0.25f, [&] { ++firings; }, 0);
    Frames(2);
    ASSERT_EQ(firings, 2);
    ASSERT_TRUE(Timers().HasTimerTask(id));
    Timers().RemoveTimerTask(id);
    EXPECT_FALSE(Timers().HasTimerTask(id));
    Frames(4);
    EXPECT_EQ(firings, 2);
}

TEST_F(TimerManagerTest, RemovingATimerThatIsNotRunningYetLeavesItAlone) {
    int firings = 0;
    const std::int32_t id = Timers().AddTimer(
        0.25f, [&] { ++firings; }, 0);
    EXPECT_FALSE(Timers().HasTimerTask(id));
    Timers().RemoveTimerTask(id);
    Timers().RemoveTimerTask(id + 100);
    Frames(3);
    EXPECT_EQ(firings, 3);
    EXPECT_TRUE(Timers().HasTimerTask(id));
}

TEST_F(TimerManagerTest, AnActionThatRemovesItsOwnTimerFiresOnce) {
    int firings = 0;
    std::int32_t id = -1;
    id = Timers().AddTimer(
        0.25f,
        [&] {
            ++firings;
            Timers().RemoveTimerTask(id);
        },
        0);
    Frames(6);
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(Timers().HasTimerTask(id));
}

TEST_F(TimerManagerTest, NumbersAreNeverHandedOutTwice) {
    const std::int32_t first = Timers().AddTimer(1, {}, 1);
    const std::int32_t made = Timers().MakeTimerID();
    const std::int32_t second = Timers().AddTimer(1, {}, 1);
    EXPECT_NE(first, made);
    EXPECT_NE(made, second);
    EXPECT_NE(first, second);
    // A timer without an action still runs and goes when its count is spent.
    Frames(1);
    EXPECT_TRUE(Timers().HasTimerTask(second));
    Frames(5);
    EXPECT_FALSE(Timers().HasTimerTask(second));
}

}  // namespace
