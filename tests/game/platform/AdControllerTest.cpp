/*
 * Plays the part of the Android layer around AdController and AdHelper: a test asks for an ad,
 * delivers the layer's callbacks in order, and then looks at the recorded calls and the playing
 * flags. AdController is used through its class name, so its flags and events are shared, and
 * handlers added by a test must be removed again. The later tests cover AdHelper, which decides at
 * which moments of the game an interstitial is offered.
 */
#include "game/platform/AdController.h"

#include <gtest/gtest.h>

#include "game/data/PlayerData.h"
#include "game/platform/AdHelper.h"
#include "game/platform/AdReason.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

// Starts with both kinds of ad ready, so a test about a missing ad has to switch the answer off
// itself.
class AdControllerTest : public PlatformTest {
protected:
    void SetUp() override {
        // The base setup runs first, so that the answers below are set on a layer that is already
        // prepared.
        PlatformTest::SetUp();
        layer.answers["isRewardedAdReady"] = true;
        layer.answers["isInterstitialAdReady"] = true;
    }

    // The logEvent calls, as "name payload".
    std::vector<std::string> Events() const {
        // The order of the calls is kept. An event with an empty payload still gets the separating
        // space, which is why a test below expects "ad_inter " with a space at its end.
        std::vector<std::string> events;
        for (const auto& call : layer.calls)
            if (call.method == "logEvent")
                events.push_back(std::get<std::string>(call.arguments[0]) + " " +
                                 std::get<std::string>(call.arguments[1]));
        return events;
    }
};

// Follows one video from start to end. Neither the display nor the completion pays; OnUserRewarded
// does, and the hidden callback that follows must not pay a second time.
TEST_F(AdControllerTest, AWatchedVideoPaysOnlyWhenTheLayerSaysTheRewardWasEarned) {
    int paid = 0;
    AdController::ShowRewardedAd([&] { ++paid; }, AdReason::get_pot_coin);
    EXPECT_TRUE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(layer.Count("showRewardedAd"), 1);
    Deliver("OnRewardedAdDisplay");
    // The reason passed to ShowRewardedAd comes back as the placement of the event, and the event
    // is sent on display, not on request.
    EXPECT_EQ(Events(), std::vector<std::string>{R"(ad_video {"placement":"get_pot_coin"})"});
    EXPECT_TRUE(AdController::caseAdPauseApp);
    Deliver("OnRewardedAdComplete");
    EXPECT_EQ(paid, 0);
    Deliver("OnUserRewarded");
    EXPECT_EQ(paid, 1);
    Deliver("OnRewardedAdHidden", "true");
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(paid, 1);
}

TEST_F(AdControllerTest, AVideoClosedEarlyNeverRunsTheAction) {
    int paid = 0;
    int changed = 0;
    // The handler holds a reference to a local variable, so it has to be removed before the test
    // ends; the event itself lives on.
    const int id = AdController::OnRewardAdStateChanged.Add([&] { ++changed; });
    AdController::ShowRewardedAd([&] { ++paid; }, AdReason::failed_revive);
    Deliver("OnRewardedAdDisplay");
    Deliver("OnRewardedAdHidden", "false");
    AdController::OnRewardAdStateChanged.Remove(id);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    // One notice for the whole sequence of showing, displaying and closing.
    EXPECT_EQ(changed, 1);
}

TEST_F(AdControllerTest, WithNoVideoReadyShowingDoesNothingAtAll) {
    layer.answers["isRewardedAdReady"] = false;
    AdController::ShowRewardedAd([] {}, AdReason::watch_video_get_coin);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    // A refused request must leave no action or reason behind, or a later reward could run an
    // action that belongs to no video.
    EXPECT_FALSE(AdController::WatchVideoCompletedAction);
    EXPECT_TRUE(AdController::watchVideoReason.empty());
    EXPECT_EQ(layer.Count("showRewardedAd"), 0);
}

TEST_F(AdControllerTest, WithoutTheActivityNoAdIsEverShownAndEventsAreOnlyLogged) {
    layer.activity = false;
    EXPECT_FALSE(AdController::IsRewardedAdReady());
    AdController::ShowRewardedAd([] {}, AdReason::get_pot_coin);
    AdController::ShowInterstitialAd();
    AnalysisController::TraceEvent("click_pause", "");
    // Nothing at all is recorded, so even the question whether an ad is ready stays on this side
    // when there is no activity.
    EXPECT_TRUE(layer.calls.empty());
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());
    EXPECT_TRUE(log.Contains("eventName is: click_pause,jsonStr is: "));
}

TEST_F(AdControllerTest, AnInterstitialReportsItsPlacementWhenItHasOneAndRunsItsCallbackWhenClosed) {
    int closed = 0;
    AdController::ShowInterstitialAd([&] { ++closed; }, "after_level");
    EXPECT_TRUE(AdController::IsInterstitialAdPlaying());
    Deliver("OnInterstitialAdDisplay");
    Deliver("OnInterstitialAdHidden");
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());
    EXPECT_EQ(closed, 1);

    // Without a placement the event goes out with an empty payload instead of JSON with an empty
    // name.
    AdController::ShowInterstitialAd();
    Deliver("OnInterstitialAdDisplay");
    EXPECT_EQ(Events(), (std::vector<std::string>{R"(ad_inter {"placement":"after_level"})", "ad_inter "}));
}

TEST_F(AdControllerTest, TheBannerFirstLoadedEventIsRaisedOnceAndNotForAFailedLoad) {
    int raised = 0;
    const int id = AdController::OnBannerFirstLoaded.Add([&] { ++raised; });
    // The failed load comes first to show that it does not use up the single notice, which the
    // first successful load must still raise.
    Deliver("OnBannerAdLoadState", "false");
    EXPECT_FALSE(AdController::IsBannerAdReady());
    Deliver("OnBannerAdLoadState", "true");
    Deliver("OnBannerAdLoadState", "TRUE");
    AdController::OnBannerFirstLoaded.Remove(id);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(AdController::IsBannerAdReady());
}

TEST_F(AdControllerTest, ALoadedVideoTellsTheScreensAndAFailedLoadDoesNot) {
    int changed = 0;
    const int id = AdController::OnRewardAdStateChanged.Add([&] { ++changed; });
    Deliver("OnRewardedAdLoadState", "false");
    Deliver("OnRewardedAdLoadState", "true");
    AdController::OnRewardAdStateChanged.Remove(id);
    EXPECT_EQ(changed, 1);
}

TEST_F(AdControllerTest, TheNativeAdRectangleGoesToTheLayerAsJson) {
    NativeAdDisplayConfig rect;
    rect.x = -12;
    rect.y = 300;
    rect.width = 480;
    rect.height = 260;
    AdController::ShowNativeAd(rect);
    ASSERT_EQ(layer.Count("showNativeAd"), 1);
    // The view type appears in the JSON although the test never sets it, so 1 is its default.
    // ToString leaves it out.
    EXPECT_EQ(std::get<std::string>(layer.calls.back().arguments[0]),
              R"({"x":-12,"y":300,"width":480,"height":260,"adViewType":1})");
    EXPECT_EQ(rect.ToString(), "x is: -12,y is: 300,width is: 480,height is: 260");
}

// The moments at which the game offers an interstitial, each on level 4 and on level 5.
struct MomentCase {
    const char* name;
    // A plain function pointer, so a moment must be a function that needs no object and no
    // arguments.
    void (*moment)();
    int level;
    bool shown;
};

class InterstitialMomentTest : public AdControllerTest, public testing::WithParamInterface<MomentCase> {};

// The limit is the same for restart, settings, pause and passing a level: 4 shows nothing and 5
// does. The resume row shows an ad on level 1 although IsUnlockInterstitial is false there, so the
// return to the game does not depend on the level.
TEST_P(InterstitialMomentTest, AnInterstitialFollowsFromTheFifthLevelOn) {
    PlayerData::CurLevelId.SetValue(GetParam().level);
    EXPECT_EQ(AdHelper::IsUnlockInterstitial(), GetParam().level > 4);
    GetParam().moment();
    EXPECT_EQ(layer.Count("showInterstitialAd"), GetParam().shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, InterstitialMomentTest,
    testing::Values(MomentCase{"RestartLevel4", &AdHelper::OnRestartGame, 4, false},
                    MomentCase{"RestartLevel5", &AdHelper::OnRestartGame, 5, true},
                    MomentCase{"SettingLevel4", &AdHelper::OnCloseSettingWindow, 4, false},
                    MomentCase{"SettingLevel5", &AdHelper::OnCloseSettingWindow, 5, true},
                    MomentCase{"PauseLevel4", &AdHelper::OnClosePauseWindow, 4, false},
                    MomentCase{"PauseLevel5", &AdHelper::OnClosePauseWindow, 5, true},
                    MomentCase{"PassLevel4", &AdHelper::OnPassLevel, 4, false},
                    MomentCase{"PassLevel5", &AdHelper::OnPassLevel, 5, true},
                    MomentCase{"ResumeLevel1", &AdHelper::OnApplicationResume, 1, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Displaying an ad sets caseAdPauseApp, as the first test shows. The first resume finds it set,
// shows nothing and clears it; the second resume is then an ordinary return and shows an
// interstitial.
TEST_F(AdControllerTest, TheReturnAfterAnAdShowsNothingAndTheNextReturnDoes) {
    PlayerData::CurLevelId.SetValue(9);
    AdController::ShowRewardedAd([] {}, AdReason::watch_video_get_prop);
    Deliver("OnRewardedAdDisplay");
    Deliver("OnRewardedAdHidden", "true");
    AdHelper::OnApplicationResume();
    EXPECT_EQ(layer.Count("showInterstitialAd"), 0);
    EXPECT_FALSE(AdController::caseAdPauseApp);
    AdHelper::OnApplicationResume();
    EXPECT_EQ(layer.Count("showInterstitialAd"), 1);
}

TEST_F(AdControllerTest, WithNoInterstitialReadyTheMomentsShowNothing) {
    layer.answers["isInterstitialAdReady"] = false;
    // Level 12 is well past the limit, so only the missing ad can hold the interstitial back.
    PlayerData::CurLevelId.SetValue(12);
    AdHelper::OnPassLevel();
    AdHelper::OnApplicationResume();
    EXPECT_EQ(layer.Count("showInterstitialAd"), 0);
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());
}

}  // namespace
