// The level-lost window against a real game server and the desktop's ads: a revive paid only by a watched
// video, and a retry that costs a strength point.

#include "game/windows/FailedWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/Cell.h"
#include "game/data/PlayerData.h"
#include "game/platform/AdController.h"
#include "game/windows/FlyStengthIcon.h"
#include "game/windows/PropWindow.h"
#include "tests/game/windows/ResultFixture.h"

namespace {

using result_screens::CostStrengthPath;

class FailedWindowTest : public result_screens::ResultFixture {
protected:
    // Dereferences the window without a null check, so the game window must exist by the time this
    // is called.
    GameWindow& Board() { return *Window<GameWindow>("GameWindow"); }
    void LoseShown() {
        Lose();
        Settle();
        ASSERT_TRUE(IsShown("FailedWindow"));
    }
    // Taps free tiles of the board until `count` of them lie in the bar.
    void PutTilesInBar(std::size_t count) {
        // Bounded to 20 rounds, so a board that refuses taps ends in the failed size check below
        // and not in an endless loop.
        for (int guard = 0; guard < 20 && Board().ResultCells().size() < count; ++guard) {
            for (Cell* cell : Board().BoardCells()) {
                const engine::Vector2 at = Centre(*cell->Rtf());
                // A tile counts as free when a tap at its centre would reach that very tile; a
                // covered one yields another tile or none.
                if (Board().FindInteractableCell(at) != cell) continue;
                Press(at);
                // A press changes the board's list of tiles, so the loop over it ends after one
                // tap and the next round reads it afresh.
                break;
            }
            // Gives the tile time to reach the bar before the count is read again.
            Seconds(0.5);
        }
        ASSERT_EQ(Board().ResultCells().size(), count);
    }
};

TEST_F(FailedWindowTest, ReviveForAWatchedVideoTakesTwoTilesBackAndPlaysOn) {
    BootGame(GameSetup().Level(6));
    PlayLevel();
    PutTilesInBar(2);
    // Counted with two tiles already in the bar, so after the revive the board must hold exactly
    // two more.
    const std::size_t onBoard = Board().BoardCells().size();
    LoseShown();
    EXPECT_EQ(TextOf("FailedWindow", "Panel/TxtCurLevel"), "Level 6");
    // Earlier videos may already be in the event log, so the test compares with this count and
    // does not expect a fixed total.
    const int videos = static_cast<int>(Events("ad_video").size());
    Click("FailedWindow", "Panel/BtnRevive");
    Settle();
    EXPECT_FALSE(IsShown("FailedWindow"));
    ASSERT_TRUE(IsShown("GameWindow"));
    EXPECT_TRUE(Board().ResultCells().empty()) << "the revive took the bar's tiles back";
    EXPECT_EQ(Board().BoardCells().size(), onBoard + 2) << "back on the board";
    EXPECT_TRUE(Board().IsStarCountDown()) << "the level goes on";
    EXPECT_EQ(PlayerData::CurLevelId.Value(), 6);
    // The one request is that of the level's start, so the revive itself sent none.
    EXPECT_EQ(gate->Count(CostStrengthPath), 1) << "a revive costs no strength";
    ASSERT_EQ(static_cast<int>(Events("ad_video").size()), videos + 1);
    EXPECT_EQ(Events("ad_video").back()["payload"].value("placement", ""), "failed_revive");
    // Tapping another tile into the bar shows that the revived board accepts input.
    PutTilesInBar(1);
}

TEST_F(FailedWindowTest, AVideoClosedEarlyRevivesNothing) {
    BootGame(GameSetup().Ads(DesktopAndroidLayer::Ads::Real));
    PlayLevel(false);
    // Waits until an ad is loaded; otherwise the click would take the path of having no video.
    ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); }));
    LoseShown();
    Click("FailedWindow", "Panel/BtnRevive");
    Step();
    DesktopAdOverlay* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->IsVideoShowing());
    Seconds(1);
    // Closes the video after one second, before it has paid a reward.
    Press(ScreenPoint(*overlay->GetNode()->Find("Video/BtnClose")));
    Settle();
    EXPECT_FALSE(overlay->IsVideoShowing());
    EXPECT_TRUE(IsShown("FailedWindow")) << "the window stays for another try";
    // Checks the state as well as visibility: the window must be back at rest in Show and not on
    // its way out.
    EXPECT_EQ(Window<FailedWindow>("FailedWindow")->DisplayState(), DisplayState::Show);

    // A reward reported after all (a late callback) does not revive a video that was given up.
    Click("FailedWindow", "Panel/BtnRetry");
    ASSERT_TRUE(RunUntil([&] { return !IsShown("FailedWindow"); }));
    // By now the retry has closed the window, so the late reward must neither bring it back nor
    // disturb the new level.
    AdController::OnUserRewarded();
    Settle();
    EXPECT_TRUE(IsShown("GameWindow"));
    EXPECT_FALSE(IsShown("FailedWindow"));
}

TEST_F(FailedWindowTest, WithNoVideoReadyReviveShowsTheTipAndStays) {
    BootGame(GameSetup().Ads(DesktopAndroidLayer::Ads::None));
    PlayLevel(false);
    LoseShown();
    Click("FailedWindow", "Panel/BtnRevive");
    Settle();
    // Exactly one tip is expected, identified by its language key and not by the translated text.
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"没有视频广告的提示"});
    EXPECT_TRUE(IsShown("FailedWindow"));
}

TEST_F(FailedWindowTest, RetrySpendsOneStrengthFliesTheIconAndRestartsTheLevel) {
    BootGame(GameSetup().Level(6));
    PlayLevel();
    PutTilesInBar(1);
    // Taken from the server and not from the client's counters, so the check below proves that the
    // point was really spent.
    const Account before = ServerAccount();
    LoseShown();
    FlyStengthIcon* icon = FlyStengthIcon::Instance.Get();
    ASSERT_NE(icon, nullptr);
    // Parent and position are kept because the icon is moved under the retry button for its flight
    // and must be put back exactly.
    engine::Node* home = icon->GetNode()->Parent();
    const engine::Vector3 homePosition = icon->GetNode()->LocalPosition();
    Click("FailedWindow", "Panel/BtnRetry");
    // A second press while the first one's request is out.
    Click("FailedWindow", "Panel/BtnRetry");
    ASSERT_TRUE(RunUntil([&] { return icon->IsFlying(); }));
    // Checked in mid-flight, when the icon hangs under the target node on the button.
    EXPECT_EQ(icon->GetNode()->Parent(), Find("FailedWindow", "Panel/BtnRetry/StrengthTo"));
    ASSERT_TRUE(RunUntil([&] { return !IsShown("FailedWindow"); }));
    Settle();
    EXPECT_TRUE(IsShown("GameWindow"));
    EXPECT_TRUE(Board().ResultCells().empty()) << "a new board";
    EXPECT_EQ(Board().CurrentLevel()->level, 6) << "the same level";
    EXPECT_EQ(ServerAccount().Strength, before.Strength - 1);
    // Had the second press sent a request of its own, this count would be 3 and the server would
    // have taken two points.
    EXPECT_EQ(gate->Count(CostStrengthPath), 2) << "the first start's and the retry's";
    EXPECT_EQ(icon->GetNode()->Parent(), home);
    EXPECT_EQ(icon->GetNode()->LocalPosition(), homePosition);
    EXPECT_TRUE(RunUntil([&] { return !InputBlocked(); }, 120)) << "input comes back once the tiles are in";
}

TEST_F(FailedWindowTest, AFailedStrengthRequestOpensTheErrorWindowAndItsRetryRestarts) {
    BootGame();
    PlayLevel(false);
    LoseShown();
    // The next two strength requests get status 500: the click's own and that of the first retry.
    gate->FailNext(CostStrengthPath, 2, 500);
    Click("FailedWindow", "Panel/BtnRetry");
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }))
        << "the second one fails too";
    // Failed requests must leave the window open, since no point has been spent and no level
    // started.
    EXPECT_TRUE(IsShown("FailedWindow"));
    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return !IsShown("FailedWindow"); }));
    Settle();
    EXPECT_TRUE(IsShown("GameWindow"));
    // One request for the level's start, two that failed and one that went through.
    EXPECT_EQ(gate->Count(CostStrengthPath), 4);
}

TEST_F(FailedWindowTest, RetryWithoutStrengthOffersStrengthAndStartsNoLevel) {
    BootGame();
    PlayLevel(false);
    LoseShown();
    // Empties only the client's count, so the decision to offer strength must be made before the
    // server is asked.
    UserInfo::Strength = 0;
    Click("FailedWindow", "Panel/BtnRetry");
    Settle();
    ASSERT_TRUE(IsShown("PropWindow"));
    EXPECT_EQ(Window<PropWindow>("PropWindow")->OfferedType(), PropType::Strength);
    EXPECT_TRUE(IsShown("FailedWindow"));
    // Still the single request of the level's start, so the retry sent none.
    EXPECT_EQ(gate->Count(CostStrengthPath), 1);
}

TEST_F(FailedWindowTest, AnOrganicPlayerRetriesWithoutAskingTheServer) {
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    PlayLevel(false);
    LoseShown();
    // The comparison uses the count before the click, so it holds whether or not starting the
    // level asked the server.
    const int requests = gate->Count(CostStrengthPath);
    Click("FailedWindow", "Panel/BtnRetry");
    Settle();
    EXPECT_FALSE(IsShown("FailedWindow"));
    EXPECT_TRUE(IsShown("GameWindow"));
    EXPECT_EQ(gate->Count(CostStrengthPath), requests);
}

TEST_F(FailedWindowTest, TheTitleIsDrawnInsideThePanelInEnglishAndKorean) {
    for (const char* locale : {"en_US", "ko_KR"}) {
        SCOPED_TRACE(locale);
        BootGame(GameSetup().Locale(locale).Level(6).PlayerKind(AnalysisController::OrganicUserType));
        PlayLevel();
        LoseShown();
        // The label carries the locale, so the two rounds stay apart.
        ExpectTitleDrawnInPanel("FailedWindow", std::string("failed-window-") + locale);
        // Ends this game before the next round boots one with another locale.
        Stop();
    }
}

}  // namespace
