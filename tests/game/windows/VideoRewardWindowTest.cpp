// The board's timed box: its offer window from the box button, the video that pays it, and the ways out
// that pay nothing.

#include "game/windows/VideoRewardWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/data/DateTime.h"
#include "game/data/PlayerData.h"
#include "game/windows/VideoBoxRewardWindow.h"
#include "tests/game/windows/RewardsFixture.h"

namespace {

// OpenOffer goes the way a player does, from the board through the box button, so a test that
// calls it starts on a settled offer with the box open. SecondsSinceBoxVideo then tells whether a
// reward has moved the stored time.
class VideoRewardWindowTest : public RewardsFixture {
protected:
    // The board with its box open (no box video ever watched), and the offer opened from the box button.
    void OpenOffer(GameSetup setup = GameSetup().Level(5)) {
        BootToBoard(setup);
        ASSERT_LE(Board().LeftWatchBoxVideoTime(), 0) << "a new player's box is open";
        Click("GameWindow", "Top/BtnBox");
        WaitSettled("VideoRewardWindow");
    }
    // The stored time of a new player is DateTime::MinValue, so until a video pays the result is
    // huge and a bound such as 60 seconds fails.
    double SecondsSinceBoxVideo() {
        return std::chrono::duration<double>(DateTime::Now() - PlayerData::LastWatchBoxVideo.Value()).count();
    }
};

TEST_F(VideoRewardWindowTest, AWatchedVideoRestartsTheBoxTimerAndOpensTheReward) {
    OpenOffer();
    EXPECT_EQ(EventCount("click_chest1"), 1);
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    WaitSettled("VideoBoxRewardWindow");
    WaitGone("VideoRewardWindow");
    EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"watch_video_get_prop_and_coin"});
    EXPECT_LT(SecondsSinceBoxVideo(), 60);
    // The board's own hide action ran: its box is closed for the next ten minutes.
    EXPECT_GT(Board().LeftWatchBoxVideoTime(), 540);
    EXPECT_TRUE(ActiveInHierarchy("GameWindow", "Top/BtnBox/BoxTime"));
    EXPECT_FALSE(ActiveInHierarchy("GameWindow", "Top/BtnBox/VideoBadge"));
}

struct OfferWayOut {
    const char* button;
};

class VideoRewardWayOutTest : public VideoRewardWindowTest,
                              public testing::WithParamInterface<OfferWayOut> {};

TEST_P(VideoRewardWayOutTest, ClosesWithoutTheBoardsActionAndPaysNothing) {
    OpenOffer();
    Click("VideoRewardWindow", GetParam().button);
    WaitGone("VideoRewardWindow");
    // The negative checks need this second: a reward window that came late would otherwise be
    // missed.
    Seconds(1);
    EXPECT_FALSE(IsShown("VideoBoxRewardWindow"));
    EXPECT_TRUE(VideoPlacements().empty());
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), DateTime::MinValue());
    EXPECT_LE(Board().LeftWatchBoxVideoTime(), 0) << "the box stays open";
}

// The first nine characters are "Panel/Btn", so the rows are named Close and Cancel. A path with
// another prefix could leave a slash in the name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(Buttons, VideoRewardWayOutTest,
                         testing::Values(OfferWayOut{"Panel/BtnClose"}, OfferWayOut{"Panel/BtnCancel"}),
                         [](const auto& row) { return std::string(row.param.button).substr(9); });

TEST_F(VideoRewardWindowTest, AVideoClosedBeforeItsEndPaysNothingAndTheOfferStays) {
    // With Ads::Real the test waits for a video to be ready and closes it itself; the default
    // setup of the first test needs neither.
    OpenOffer(GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::Real));
    WaitVideoReady();
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    // Overlay() is tested first, because the condition is polled and the overlay may not be there
    // yet.
    ASSERT_TRUE(RunUntil([&] { return Overlay() && Overlay()->IsVideoShowing(); }, 60));
    Seconds(1);
    CloseVideo();
    Seconds(1);
    EXPECT_TRUE(Settled("VideoRewardWindow"));
    EXPECT_FALSE(IsShown("VideoBoxRewardWindow"));
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), DateTime::MinValue());
    EXPECT_LE(Board().LeftWatchBoxVideoTime(), 0);
}

TEST_F(VideoRewardWindowTest, WithNoVideoReadyTheOfferSaysSoAndStays) {
    OpenOffer(GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::None));
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    // The whole list is compared, so a second tip fails as surely as none.
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"没有视频广告的提示"});
    Seconds(1);
    EXPECT_TRUE(Settled("VideoRewardWindow"));
    EXPECT_FALSE(IsShown("VideoBoxRewardWindow"));
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), DateTime::MinValue());
}

TEST_F(VideoRewardWindowTest, ARewardReportedTwiceOpensOneRewardAndRestartsTheTimerOnce) {
    OpenOffer();
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    WaitSettled("VideoBoxRewardWindow");
    // A second restart would write a later time, so the exact value is kept for comparison.
    const DateTime paidAt = PlayerData::LastWatchBoxVideo.Value();
    // The advertising layer's reward callback once more, as a flaky network's SDK may send it.
    AdController::OnUserRewarded();
    Seconds(1);
    EXPECT_EQ(PlayerData::LastWatchBoxVideo.Value(), paidAt);
    EXPECT_TRUE(Gone("VideoRewardWindow"));
}

TEST_F(VideoRewardWindowTest, AVideoWatchedFromTheShowAnimationPaysOnce) {
    // OpenOffer is not used here, as it waits until the window has settled and the animation would
    // be over.
    BootToBoard();
    Click("GameWindow", "Top/BtnBox");
    ASSERT_FALSE(Settled("VideoRewardWindow")) << "the press below must come while the window animates";
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    WaitSettled("VideoBoxRewardWindow");
    WaitGone("VideoRewardWindow");
    Seconds(2);
    // Both presses have had their chance by now; a second one that got through would have added a
    // second placement.
    EXPECT_EQ(VideoPlacements().size(), 1u);
    EXPECT_GT(Board().LeftWatchBoxVideoTime(), 540);
    EXPECT_FALSE(Manager().GetNode()->Find("UICanvas/UITouchMask")->ActiveSelf());
}

TEST_F(VideoRewardWindowTest, Screenshots) {
    OpenOffer();
    engine::Bitmap english = Shot("video-reward-window-en.png");
    // The first game has to end before another is booted in Korean.
    Stop();
    OpenOffer(GameSetup().Level(5).Locale("ko_KR"));
    engine::Bitmap korean = Shot("video-reward-window-ko.png");
    // One set of coordinates serves both pictures, so their sizes have to agree.
    ASSERT_EQ(english.Width(), korean.Width());
    const int w = english.Width(), h = english.Height();
    // The chest and the buttons' pictures are the same; the words of the title, the text and the buttons
    // are not.
    EXPECT_GT(DifferentPixels(english, korean, w / 4, h / 5, 3 * w / 4, h / 4), 200);
    // In a picture of 1080 by 1920 this is x from 270 to 810 and y from 960 to 1280, which leaves
    // out the board around the panel.
    EXPECT_GT(DifferentPixels(english, korean, w / 4, h / 2, 3 * w / 4, 2 * h / 3), 500);
    EXPECT_EQ(DifferentPixels(english, korean, 0, h - h / 10, w, h), 0) << "the board below is the same";
}

}  // namespace
