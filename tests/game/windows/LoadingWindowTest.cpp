// The loading screen against the embedded server, through a gate that can hold or fail its requests.

#include "game/windows/LoadingWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/GameSettings.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "protocol/GamePaths.h"
#include "server/EmbeddedServer.h"
#include "tests/game/windows/GatedGameFixture.h"

namespace {

// Checks that the loading window finishes only when its bar is full and the account has answered,
// whichever comes last. The gate works by request path, so these constants choose which request a
// test holds, fails or counts: the server time comes first, then a registration for a new player
// or a login for a stored one. A hold or failure is set before the game starts, because the
// requests go out in the frames that follow.
const std::string Regist(GamePaths::Regist);
const std::string Login(GamePaths::Login);
const std::string ServerTime(GamePaths::ServerTime);

class LoadingWindowTest : public GatedGameFixture {
protected:
    // The gate and its server come from SetUp and outlive a Stop, so a test can start the game
    // twice against the same accounts and running counts.
    void StartThroughGate() { Start(GameSetup().Server(gate->BaseUrl())); }
    LoadingWindow& Loading() { return *Window<LoadingWindow>("LoadingWindow"); }
    std::string Progress() { return Find("LoadingWindow", "Bar/TxtProgress")->GetComponent<engine::Text>()->GetText(); }
    float Bar() { return Find("LoadingWindow", "Bar")->GetComponent<engine::Slider>()->Value(); }
};

TEST_F(LoadingWindowTest, AQuickRegistrationFinishesExactlyWhenTheBarIsFull) {
    StartThroughGate();
    // Quick, that is answering within a frame or two: frames on the fake clock take no real time, so each
    // gives the game's client a moment to send and take in, and waits until the server has answered what it
    // was asked.
    for (int frame = 0; frame < 600 && !Loading().Logined(); ++frame) {
        ASSERT_TRUE(gate->WaitIdle());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    // The loop also ends after 600 frames without a login. The window must still be up here, or
    // the bar would have filled first and the checks below would not show a quick answer waiting
    // for it.
    ASSERT_TRUE(IsShown("LoadingWindow") && Loading().Logined()) << "the bar stood at " << Bar();
    EXPECT_FALSE(UserInfo::UserToken().empty());
    EXPECT_LT(Bar(), 1.0f);
    EXPECT_NE(Progress(), "100%");
    EXPECT_FALSE(Loading().Finished());
    // RunUntil tests its condition before each step, so the checks below see the very frame in
    // which the text reached 100%.
    ASSERT_TRUE(RunUntil([&] { return Progress() == "100%"; }));
    EXPECT_TRUE(Loading().Finished());
    EXPECT_FLOAT_EQ(Bar(), 1.0f);
    EXPECT_FALSE(IsShown("LoadingWindow"));
    EXPECT_EQ(gate->Count(Regist), 1);
}

TEST_F(LoadingWindowTest, ASlowRegistrationHoldsTheFullBarAndFinishesAsSoonAsItAnswers) {
    gate->Hold(Regist);
    StartThroughGate();
    ASSERT_TRUE(RunUntil([&] { return gate->Count(Regist) == 1; }));
    // The registration is already at the gate, so after these 180 frames the held answer is all
    // that keeps the window open.
    Seconds(3);
    EXPECT_EQ(Progress(), "100%");
    EXPECT_TRUE(IsShown("LoadingWindow"));
    EXPECT_FALSE(Loading().Finished());
    gate->Open(Regist);
    ASSERT_TRUE(RunUntil([&] { return Loading().Finished(); }));
    EXPECT_FALSE(IsShown("LoadingWindow"));
}

TEST_F(LoadingWindowTest, NothingIsAskedOfTheAccountUntilTheServerTimeIsKnown) {
    gate->Hold(ServerTime);
    StartThroughGate();
    ASSERT_TRUE(RunUntil([&] { return gate->Count(ServerTime) == 1; }));
    Seconds(3);
    EXPECT_EQ(gate->Count(Regist), 0);
    // Start sets this to 0, so 0 still means that no server time has been taken in.
    EXPECT_EQ(UserInfo::Ts(), 0);
    EXPECT_TRUE(IsShown("LoadingWindow"));
    gate->Open(ServerTime);
    ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }));
    EXPECT_EQ(gate->Count(Regist), 1);
}

TEST_F(LoadingWindowTest, AReturningPlayerLogsInWithItsStoredTokenInsteadOfRegisteringAgain) {
    StartThroughGate();
    ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }));
    const std::string token = UserInfo::UserToken();
    const std::string id = UserInfo::UserId();
    // The data folder stays, and with it the stored token that makes the next start log in.
    Stop();

    StartThroughGate();
    // Start cleared loadingSeen, so this waits until the second boot's window has been seen on
    // screen before it asks whether that one finished.
    ASSERT_TRUE(RunUntil([&] { return LoadingFinished(); }));
    // The counts span both boots: the registration is from the first, the login from the second.
    EXPECT_EQ(gate->Count(Regist), 1);
    EXPECT_EQ(gate->Count(Login), 1);
    EXPECT_EQ(UserInfo::UserToken(), token);
    EXPECT_EQ(UserInfo::UserId(), id);
}

TEST_F(LoadingWindowTest, RetryAfterAFailedRegistrationSendsANewRegistration) {
    gate->FailNext(Regist, 1, 500);
    StartThroughGate();
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_EQ(gate->Count(Regist), 1);
    Seconds(3);
    EXPECT_EQ(Progress(), "100%");
    EXPECT_FALSE(Loading().Finished());
    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return Loading().Finished(); }));
    // The failed request counts too: one that got the 500 and one sent by Retry.
    EXPECT_EQ(gate->Count(Regist), 2);
    EXPECT_FALSE(UserInfo::UserToken().empty());
}

}  // namespace
