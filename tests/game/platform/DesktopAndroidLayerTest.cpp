/*
 * Runs the desktop layer beneath the game's ad, platform and analytics controllers and checks both
 * what the game sees and what gets written. A test picks an ad mode, which builds the layer, puts
 * it under the bridge and starts the platform code; loads, countdowns and queued callbacks then
 * advance only as the test steps frames. Results are read from the controllers, the log, the
 * overlay copied from the template and a file of JSON lines in a temporary folder. The layer's
 * clock is fixed, so those lines can be compared as exact text.
 */
#include "game/platform/DesktopAndroidLayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/app/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/platform/AdReason.h"
#include "game/platform/EventData.h"
#include "game/resources/PackageResource.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/game/localization/LanguageTablePackage.h"
#include "tests/game/platform/PlatformFixture.h"

namespace {

using Ads = DesktopAndroidLayer::Ads;

// The desktop layer under the bridge, its overlay made from the shipped template, over a stand-in board:
// a full-screen button that counts the taps that reach it. Taps are given to the frame they are queued for.
class DesktopLayerTest : public PlatformTest {
protected:
    // Builds only the scene; the layer waits for StartLayer, so a test can load its own event
    // table first. A failed assertion here makes googletest skip the test body but still run
    // TearDown, so TearDown must not rely on desktop being set.
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Screen::Set(540, 960);
        auto overlayTemplate = engine::Template::Load(std::filesystem::path(TEST_SOURCE_DIR) /
                                                      "../content/templates/DesktopAdOverlay.json");
        ASSERT_TRUE(overlayTemplate.Ok()) << overlayTemplate.ErrorMessage();
        overlaySource = std::move(overlayTemplate).Value();

        auto events = std::make_unique<engine::Node>("EventSystem");
        events->AddComponent<engine::EventSystem>();
        runner.GetScene().AdoptRoot(std::move(events));
        auto board = std::make_unique<engine::Node>("Board");
        board->AddComponent<engine::Canvas>()->SetSortingOrder(10);
        board->SetAnchorMin({0, 0});
        board->SetAnchorMax({1, 1});
        engine::Node* tile = board->AddChild("Tile");
        tile->SetAnchorMin({0, 0});
        tile->SetAnchorMax({1, 1});
        // With the anchors at opposite corners, a zero size delta leaves the tile exactly as large
        // as the board, so a tap anywhere on the screen can hit it.
        tile->SetSizeDelta({0, 0});
        tile->AddComponent<engine::Image>();
        tile->AddComponent<engine::Button>()->onClick.AddListener([this] { ++boardTaps; });
        runner.GetScene().AdoptRoot(std::move(board));
        // Hands over one tap a frame, as a press and a release at the same point; two queued taps
        // therefore need two frames.
        runner.Loop().AddFrameService([this] {
            if (taps.empty()) return;
            const engine::Vector2 at = taps.front();
            taps.erase(taps.begin());
            engine::Input::AddPointerEvent(engine::PointerEventType::Down, at);
            engine::Input::AddPointerEvent(engine::PointerEventType::Up, at);
        });
    }

    // Comes before anything in a test that goes through the bridge. The order at its end matters:
    // the layer must exist before the bridge gets its pointer, and the bridge must have it before
    // Init, which already sends the ready notification.
    void StartLayer(Ads ads, std::int32_t playerKind = 0) {
        DesktopAndroidLayer::Settings settings;
        settings.ads = ads;
        settings.playerKind = playerKind;
        settings.locale = "id_ID";
        settings.versionName = "1.0.0";
        settings.eventsFile = folder.Path() / "analytics.jsonl";
        // Each call puts a fresh copy of the template into the scene, which owns it. overlayNode
        // keeps only a plain pointer to the latest copy, so a null there also shows that no
        // overlay was ever asked for.
        settings.makeOverlay = [this]() -> DesktopAdOverlay* {
            engine::Node* copy =
                runner.GetScene().AdoptRoot(PackageResource<engine::Node>::CopyTree(*overlaySource));
            overlayNode = copy;
            return copy->GetComponent<DesktopAdOverlay>();
        };
        settings.coverGame = [this](bool covered) { coverings.push_back(covered); };
        // This count of seconds falls on the 06:00:00Z of the expected event lines; a running
        // clock would make them differ from run to run.
        settings.clock = [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1798264800));
        };
        desktop = std::make_unique<DesktopAndroidLayer>(runner.Loop().Messages(), std::move(settings));
        // The service uses desktop without checking it, so no frame may be stepped after the layer
        // is destroyed.
        runner.Loop().AddFrameService([this] { desktop->Poll(); });
        CrossPlatform::CrossAndroid::SetLayer(desktop.get());
        PlatformController::Init();
    }

    void TearDown() override {
        // The bridge holds a bare pointer to a layer that this fixture owns, so it has to let go
        // before the members are destroyed.
        CrossPlatform::CrossAndroid::SetLayer(nullptr);
        // The codes of a test's own table stay with it.
        EventData::LoadEventInfo();
        PlatformTest::TearDown();
    }

    // Seconds of frames at 60 a second.
    void Wait(double seconds) { runner.Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Queues the tap and runs the frame that delivers it. What the tap sets off may show only a
    // frame later, which is why the tests step once more after closing an ad.
    void Tap(engine::Vector2 at) {
        taps.push_back(at);
        runner.Step();
    }
    // The close button of the template, at the canvas's half scale on this screen.
    static constexpr engine::Vector2 CloseButton{270, 480 + 310};
    // Lies 310 pixels from the close button, so a tap here tests the overlay's blocking and not
    // its closing.
    static constexpr engine::Vector2 Centre{270, 480};

    // What each frame's callbacks said, through the bridge's log lines.
    std::vector<std::string> AdCallbacks() const {
        std::vector<std::string> said;
        for (const auto& entry : log.Entries()) {
            const auto at = entry.text.find("AdManager: On");
            // The offset 11 is the length of "AdManager: ", so "AdManager: OnUserRewarded" is kept
            // as "OnUserRewarded". Whatever follows the name stays, as in
            // "OnRewardedAdHidden:true".
            if (at != std::string::npos) said.push_back(entry.text.substr(at + 11));
        }
        return said;
    }

    // Reads the file anew on each call. A file that is missing or cannot be opened gives an empty
    // list, not an error.
    std::vector<std::string> EventLines() const {
        std::ifstream in(folder.Path() / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Null until the layer has asked for an overlay, so a test asserts on it before using it.
    DesktopAdOverlay* Overlay() const {
        return overlayNode ? overlayNode->GetComponent<DesktopAdOverlay>() : nullptr;
    }

    // Declared before desktop and therefore destroyed after it, since the layer's events file lies
    // in this folder.
    engine::TemporaryFolder folder;
    // Stays out of the scene and lives as long as the test, because each overlay is copied from
    // it.
    std::unique_ptr<engine::Node> overlaySource;
    engine::Node* overlayNode = nullptr;
    std::unique_ptr<DesktopAndroidLayer> desktop;
    std::vector<engine::Vector2> taps;
    int boardTaps = 0;
    // Records each value in order, so a second cover or a forgotten uncover would show in the
    // comparison.
    std::vector<bool> coverings;
};

// The ready notification has already gone out in StartLayer, and one frame brings the status.
// Clearing the flag by hand lets the second notification prove that it brings no further status.
TEST_F(DesktopLayerTest, TheAttributionStatusComesOnceAfterTheReadyNotification) {
    StartLayer(Ads::Real, 1);
    runner.Step();
    EXPECT_TRUE(AnalysisController::Received);
    EXPECT_EQ(AnalysisController::UserType, 1);
    AnalysisController::Received = false;
    CrossPlatform::CrossAndroid::Instance().SendMobileHostIsReady();
    runner.Step();
    EXPECT_FALSE(AnalysisController::Received);
}

TEST_F(DesktopLayerTest, AdsAreReadyOnlyAfterTheirLoadDelayAndSayWhenTheyLoad) {
    StartLayer(Ads::Real);
    // The two waits end 0.1 seconds, or six frames, before and after the delay, so the checks do
    // not hang on the exact frame of loading.
    Wait(DesktopAndroidLayer::LoadSeconds - 0.1);
    EXPECT_FALSE(AdController::IsRewardedAdReady());
    EXPECT_FALSE(AdController::IsInterstitialAdReady());
    Wait(0.2);
    EXPECT_TRUE(AdController::IsRewardedAdReady());
    EXPECT_TRUE(AdController::IsInterstitialAdReady());
    EXPECT_TRUE(AdController::IsBannerAdReady());
}

// Payment belongs to the end of the countdown and not to the close: paid turns 1 while the video
// is still on screen and stays 1 after the tap.
TEST_F(DesktopLayerTest, AVideoWatchedToTheEndPaysAndThenClosesWithTrue) {
    StartLayer(Ads::Real);
    Wait(DesktopAndroidLayer::LoadSeconds + 0.1);
    int paid = 0;
    AdController::ShowRewardedAd([&] { ++paid; }, AdReason::watch_video_get_prop);
    runner.Step();
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_TRUE(Overlay()->IsVideoShowing());
    EXPECT_FALSE(AdController::IsRewardedAdReady()) << "a video on screen is not ready again";
    // Stops half a second short of the end; the next wait of one second then passes it by half a
    // second.
    Wait(DesktopAndroidLayer::RewardedSeconds - 0.5);
    EXPECT_EQ(paid, 0);
    Wait(1);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(Overlay()->IsVideoShowing()) << "the player closes it";
    Tap(CloseButton);
    runner.Step();
    EXPECT_FALSE(Overlay()->IsVideoShowing());
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(paid, 1);
    // The first three entries come from the loads at the start. The reward must be reported before
    // the ad is hidden, and the "true" says that the video was watched to its end.
    EXPECT_EQ(AdCallbacks(), (std::vector<std::string>{"OnBannerAdLoadState", "OnInterstitialAdLoadState",
                                                       "OnRewardedAdLoadState", "OnRewardedAdDisplay",
                                                       "OnRewardedAdComplete", "OnUserRewarded",
                                                       "OnRewardedAdHidden:true"}));
    // The next video loads after the delay.
    EXPECT_FALSE(AdController::IsRewardedAdReady());
    Wait(DesktopAndroidLayer::LoadSeconds + 0.1);
    EXPECT_TRUE(AdController::IsRewardedAdReady());
}

TEST_F(DesktopLayerTest, AVideoClosedEarlyClosesWithFalseAndPaysNothing) {
    StartLayer(Ads::Real);
    Wait(DesktopAndroidLayer::LoadSeconds + 0.1);
    int paid = 0;
    AdController::ShowRewardedAd([&] { ++paid; }, AdReason::failed_revive);
    Wait(1);
    Tap(CloseButton);
    // Waits a whole video length after the close, so a countdown that wrongly kept running would
    // have time to pay and be caught.
    Wait(DesktopAndroidLayer::RewardedSeconds);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_TRUE(log.Contains("AdManager: OnRewardedAdHidden:false"));
    EXPECT_FALSE(log.Contains("AdManager: OnUserRewarded"));
}

// The tile fills the screen under the ad, so boardTaps would rise with any tap the overlay let
// through. It is checked before, during and after the ad.
TEST_F(DesktopLayerTest, NoTapReachesTheBoardWhileTheVideoShowsCountsDownOrCloses) {
    StartLayer(Ads::Real);
    Wait(DesktopAndroidLayer::LoadSeconds + 0.1);
    Tap(Centre);
    ASSERT_EQ(boardTaps, 1) << "the board takes taps before the ad";

    AdController::ShowInterstitialAd();
    // Queued without stepping, so that the tap and the new overlay meet in the one frame run
    // below. Tap would do the same here, but the point is that no frame passes between showing the
    // ad and the tap.
    taps.push_back(Centre);  // in the very frame the overlay appears
    runner.Step();
    Wait(1);
    Tap(Centre);  // during the countdown
    // A corner tap shows that the whole screen is blocked and not just the middle.
    Tap({20, 20});
    Wait(DesktopAndroidLayer::InterstitialSeconds);
    Tap(Centre);  // after the countdown, before the close
    EXPECT_EQ(boardTaps, 1);
    // The tile also lies under this button, so a tap that both closed the ad and passed through
    // would raise the count to 2.
    Tap(CloseButton);
    EXPECT_EQ(boardTaps, 1) << "the tap that closes the ad is the ad's";
    runner.Step();
    EXPECT_FALSE(AdController::IsInterstitialAdPlaying());
    Tap(Centre);
    EXPECT_EQ(boardTaps, 2);
    EXPECT_EQ(coverings, (std::vector<bool>{true, false})) << "the game's own input was held off meanwhile";
}

// In this mode a whole ad takes one frame: ready, shown, paid and hidden without an overlay, then
// ready again a frame later.
TEST_F(DesktopLayerTest, InstantAdsAreWatchedWithinAFrameAndNoneAreNeverReady) {
    StartLayer(Ads::Instant);
    runner.Step();
    ASSERT_TRUE(AdController::IsRewardedAdReady());
    int paid = 0;
    AdController::ShowRewardedAd([&] { ++paid; }, AdReason::get_pot_coin);
    runner.Step();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(AdController::IsRewardedAdPlaying());
    EXPECT_EQ(overlayNode, nullptr) << "nothing is drawn";
    runner.Step();
    EXPECT_TRUE(AdController::IsRewardedAdReady());
}

// The three load callbacks still arrive when there are no ads, and their log lines carry no
// outcome. It is the readiness checks that show the loads failed.
TEST_F(DesktopLayerTest, WithNoAdsNothingIsEverReadyAndTheLoadsFail) {
    StartLayer(Ads::None);
    Wait(10);
    EXPECT_FALSE(AdController::IsRewardedAdReady());
    EXPECT_FALSE(AdController::IsInterstitialAdReady());
    EXPECT_FALSE(AdController::IsBannerAdReady());
    EXPECT_EQ(AdCallbacks(), (std::vector<std::string>{"OnBannerAdLoadState", "OnInterstitialAdLoadState",
                                                       "OnRewardedAdLoadState"}));
}

TEST_F(DesktopLayerTest, TheNativeAdIsDrawnWhereTheGameAsksAndABrokenRectangleIsRefused) {
    StartLayer(Ads::Real);
    AdController::InitNativeAd("{}");
    runner.Step();
    ASSERT_TRUE(AdController::IsNativeAdReady());
    // Goes straight to the bridge because AdController takes a filled structure, which could not
    // carry this text with its closing brace missing. The refusal is logged and nothing is shown.
    CrossPlatform::CrossAndroid::Instance().ShowNativeAd("{\"x\": 12");
    EXPECT_TRUE(log.Contains("showNativeAd: "));
    EXPECT_FALSE(AdController::IsNativeAdPlaying());

    NativeAdDisplayConfig rect;
    rect.x = 40;
    rect.y = -100;
    rect.width = 300;
    rect.height = 200;
    AdController::ShowNativeAd(rect);
    runner.Step();
    EXPECT_TRUE(AdController::IsNativeAdPlaying());
    engine::Node* shown = overlayNode->Find("NativeAd");
    ASSERT_NE(shown, nullptr);
    // Half a canvas unit a pixel on this screen.
    EXPECT_FLOAT_EQ(shown->AnchoredPosition().x, 80);
    // The canvas is drawn at half scale, so a pixel is two units: 40 becomes 80, -100 becomes -200
    // and a width of 300 becomes 600.
    EXPECT_FLOAT_EQ(shown->AnchoredPosition().y, -200);
    EXPECT_FLOAT_EQ(shown->SizeDelta().x, 600);
    AdController::HideNativeAd();
    // No frame is stepped in between: hiding takes effect at once.
    EXPECT_FALSE(AdController::IsNativeAdPlaying());
}

TEST_F(DesktopLayerTest, LocaleVersionVibrationAndSignInAreAnswered) {
    StartLayer(Ads::Real);
    EXPECT_EQ(PlatformController::Language(), "ID");
    EXPECT_EQ(PlatformController::Country(), "ID");
    EXPECT_EQ(PlatformController::GetVersionName(), "1.0.0");
    // The arguments are the pause, the length and the repeat, so the log reads 80 ms after 0 ms.
    PlatformController::Vibrator(0, 80, -1);
    EXPECT_TRUE(log.Contains("vibrating 80 ms after 0 ms"));
    EXPECT_FALSE(PlatformController::IsLogin());
    int signedIn = 0;
    // The success callback comes with the next frame, not inside the call, so the counter must
    // outlive the step below.
    PlatformController::GameLogin([&] { ++signedIn; }, nullptr);
    runner.Step();
    EXPECT_EQ(signedIn, 1);
    EXPECT_EQ(CrossPlatform::CrossAndroid::Instance().IdToken(), DesktopAndroidLayer::DesktopIdToken);
    EXPECT_TRUE(PlatformController::IsLogin());
}

TEST(DesktopLayerSettingsTest, ReadsItsCommandLineWordsAndTheEnvironmentsLocale) {
    EXPECT_EQ(DesktopAndroidLayer::ParseAds("instant"), Ads::Instant);
    // The words are matched with their case, so "Real" is refused where "instant" is accepted.
    EXPECT_EQ(DesktopAndroidLayer::ParseAds("Real"), std::nullopt);
    EXPECT_EQ(DesktopAndroidLayer::ParsePlayerKind("organic"), 1);
    EXPECT_EQ(DesktopAndroidLayer::ParsePlayerKind("paid"), 0);
    // Only the words are accepted, not the numbers they stand for.
    EXPECT_EQ(DesktopAndroidLayer::ParsePlayerKind("1"), std::nullopt);
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment("zh_TW.UTF-8"), "zh_TW");
    // The locale is cut at the encoding after a dot or the modifier after an at sign. What names
    // no language, such as "C" or an empty text, becomes en_US.
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment("sr_RS@latin"), "sr_RS");
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment("C.UTF-8"), "en_US");
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment(""), "en_US");
    // Java's older code for Indonesian is "in", and the layer answers with that. The next case
    // shows that the whole language code is compared: "idx" merely starts with "id" and is left
    // alone.
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment("id_ID.UTF-8"), "in_ID");
    EXPECT_EQ(DesktopAndroidLayer::LocaleOfEnvironment("idx_XX"), "idx_XX");
}

// The events of a short session, as the JSON lines the desktop writes, against the lines expected.
TEST_F(DesktopLayerTest, EventsAndAttributionCodesAreWrittenAsGoldenJsonLines) {
    LanguageTablePackage package;
    package.WriteJson("EventInfo", R"({"data":[{"eventName":"ad_video","eventCode":"tmfc07"},)"
                                   R"({"eventName":"ad_inter","eventCode":"tm3142"},)"
                                   R"({"eventName":"level_07","eventCode":"tmea2d"}]})");
    // Must follow the writing of the package, or the codes would come from another table.
    EventData::LoadEventInfo();
    StartLayer(Ads::Instant);
    runner.Step();
    AdController::ShowRewardedAd([] {}, AdReason::double_treasure_box);
    runner.Step();
    runner.Step();
    AdController::ShowInterstitialAd();
    runner.Step();
    AnalysisController::TraceEvent("Item_undo", "");
    // Pass 7 is named level_07, with two digits, and has a code in the table, so it writes two
    // lines. Pass 25 has a name of its own but no code here and writes one. Pass 31 is written as
    // a plain LevelPass with the level in its payload.
    AnalysisController::TraceLevelPass(7);
    AnalysisController::TraceLevelPass(25);
    AnalysisController::TraceLevelPass(31);

    // An event's line comes directly before the line of its code. A payload given as JSON is
    // embedded as an object, while an empty one stays an empty text.
    const std::vector<std::string> golden = {
        R"({"name":"ad_video","payload":{"placement":"double_treasure_box"},"time":"2026-12-26T06:00:00Z"})",
        R"({"code":"tmfc07","time":"2026-12-26T06:00:00Z"})",
        R"({"name":"ad_inter","payload":"","time":"2026-12-26T06:00:00Z"})",
        R"({"code":"tm3142","time":"2026-12-26T06:00:00Z"})",
        R"({"name":"Item_undo","payload":"","time":"2026-12-26T06:00:00Z"})",
        R"({"name":"level_07","payload":"","time":"2026-12-26T06:00:00Z"})",
        R"({"code":"tmea2d","time":"2026-12-26T06:00:00Z"})",
        R"({"name":"level_25","payload":"","time":"2026-12-26T06:00:00Z"})",
        R"({"name":"LevelPass","payload":{"level":31},"time":"2026-12-26T06:00:00Z"})",
    };
    EXPECT_EQ(EventLines(), golden);
}

// One repeated name discards the whole table, not just the second row. Passing level 1 therefore
// writes its event line but neither code "a" nor code "b".
TEST_F(DesktopLayerTest, AnEventTableThatNamesAnEventTwiceIsRefusedAndNoCodeIsSent) {
    LanguageTablePackage package;
    package.WriteJson("EventInfo", R"({"data":[{"eventName":"level_01","eventCode":"a"},)"
                                   R"({"eventName":"level_01","eventCode":"b"}]})");
    EventData::LoadEventInfo();
    EXPECT_TRUE(EventData::EventInfoDic().empty());
    EXPECT_TRUE(log.Contains("names level_01 twice"));
    StartLayer(Ads::Instant);
    AnalysisController::TraceLevelPass(1);
    EXPECT_EQ(EventLines(),
              std::vector<std::string>{R"({"name":"level_01","payload":"","time":"2026-12-26T06:00:00Z"})"});
}

TEST_F(DesktopLayerTest, AnEventsFileThatCannotBeWrittenIsSaidOnceAndTheGamePlaysOn) {
    // A folder with the file's name makes opening it for appending fail, whatever rights the test
    // runs with.
    std::filesystem::create_directories(folder.Path() / "analytics.jsonl");
    StartLayer(Ads::Instant);
    AnalysisController::TraceEvent("click_pause", "");
    AnalysisController::TraceEvent("pause_home", "");
    int said = 0;
    for (const auto& entry : log.Entries())
        said += entry.text.find("cannot append analytics events") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
    // The second event still reaches the log, so the failure has not stopped later events from
    // being handled.
    EXPECT_TRUE(log.Contains("LogEvent:pause_home"));
}

}  // namespace
