#include "game/app/GameController.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "game/data/UserInfo.h"
#include "game/resources/GameScene.h"

namespace {

// Frames of a quarter second, a length the countdown's float arithmetic holds exactly.
constexpr double ControllerFrame = 0.25;

class GameControllerTest : public testing::Test {
protected:
    void SetUp() override {
        GameScene::Set(&runner.GetScene());
        GameController::Instance();
        runner.Step(1, ControllerFrame);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        GameScene::Set(nullptr);
    }

    // The figures a server reply leaves, then the hook that the reply runs.
    static void Reply(int strength, int maxStrength, double left, std::int64_t period) {
        UserInfo::Strength = strength;
        UserInfo::MaxStrength = maxStrength;
        UserInfo::LeftRecoverStrengthMilliseconds = left;
        UserInfo::RecoverStrengthMilliseconds = period;
        ASSERT_TRUE(UserInfo::StartStrengthClock) << "the controller did not install its hook";
        UserInfo::StartStrengthClock();
    }
    void Frames(int count) { runner.Step(count, ControllerFrame); }

    engine::HeadlessRunner runner;
};

TEST_F(GameControllerTest, PointsComeBackOneAPeriodApartUntilTheCap) {
    Reply(3, 5, 1500, 2000);
    Frames(5);
    EXPECT_EQ(UserInfo::Strength, 3);
    Frames(1);
    EXPECT_EQ(UserInfo::Strength, 4);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 2000);
    Frames(7);
    EXPECT_EQ(UserInfo::Strength, 4);
    Frames(1);
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 2000);
    // At the cap the countdown stops and the full period stays shown until the server says otherwise.
    Frames(40);
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 2000);
}

TEST_F(GameControllerTest, AReplyBelowTheCapRestartsTheCountdownFromItsOwnFigures) {
    Reply(3, 5, 1500, 2000);
    Frames(2);
    Reply(2, 5, 1500, 2000);
    // Only the new countdown runs: the old one would have paid a point after two more frames, and two
    // running together would drain twice as fast.
    Frames(1);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1250);
    Frames(4);
    EXPECT_EQ(UserInfo::Strength, 2);
    Frames(1);
    EXPECT_EQ(UserInfo::Strength, 3);
}

TEST_F(GameControllerTest, AReplyWithNothingLeftToWaitPaysAtOnceAndKeepsOneCountdown) {
    Reply(3, 5, 0, 1000);
    EXPECT_EQ(UserInfo::Strength, 4);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1000);
    // The countdown that paid started the next one inside the first: a later reply must stop that one.
    Reply(4, 5, 1000, 1000);
    Frames(1);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 750);
    Frames(3);
    EXPECT_EQ(UserInfo::Strength, 5);
}

TEST_F(GameControllerTest, AReplyAtTheCapStopsNothingAndStartsNothing) {
    Reply(5, 5, 1000, 2000);
    Frames(8);
    EXPECT_EQ(UserInfo::Strength, 5);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1000) << "a countdown was started at the cap";

    Reply(3, 5, 1500, 2000);
    Frames(2);
    Reply(5, 5, 1500, 2000);
    Frames(1);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 1250) << "the running countdown was stopped";
    Frames(20);
    EXPECT_EQ(UserInfo::Strength, 5);
}

TEST_F(GameControllerTest, StrengthAboveTheCapNeverRegenerates) {
    Reply(7, 5, 500, 2000);
    Frames(40);
    EXPECT_EQ(UserInfo::Strength, 7);
    EXPECT_DOUBLE_EQ(UserInfo::LeftRecoverStrengthMilliseconds, 500);
}

TEST_F(GameControllerTest, APeriodThatIsNotPositiveIsRefusedWithoutPayingAnything) {
    engine::LogCapture log;
    Reply(3, 1'000'000, 0, 0);
    Frames(4);
    EXPECT_EQ(UserInfo::Strength, 3);
    EXPECT_TRUE(log.Contains("not positive"));
}

TEST_F(GameControllerTest, TheServerTimeRunsOnRealTimeOnceTheAccountIsRead) {
    ASSERT_TRUE(UserInfo::LoginSuccess(R"({"NowTime": "2024-03-07 09:05:06"})"));
    const DateTime start = UserInfo::CurTime;
    ASSERT_EQ(start, DateTime(2024, 3, 7, 9, 5, 6));
    // Game time standing still (a paused board) does not stop the server's clock.
    engine::Time::SetTimeScale(0);
    Frames(8);
    EXPECT_EQ(UserInfo::CurTime, DateTime(2024, 3, 7, 9, 5, 8));
}

TEST(GameControllerClockTest, TheServerTimeStandsStillUntilTheAccountIsRead) {
    engine::HeadlessRunner runner;
    GameScene::Set(&runner.GetScene());
    GameController::Instance();
    UserInfo::CurTime = DateTime(2024, 3, 7);
    runner.Step(8, ControllerFrame);
    EXPECT_EQ(UserInfo::CurTime, DateTime(2024, 3, 7));
    GameScene::Set(nullptr);
}

}  // namespace
