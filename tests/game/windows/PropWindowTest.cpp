// The prop and strength offer in the whole game: a watched video credits one prop, or strength through the
// real embedded server; a video closed early, a used-up daily allowance and a failed request.

#include "game/windows/PropWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/ui/Image.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "protocol/GamePaths.h"
#include "tests/game/windows/ShopFixture.h"

namespace {

const std::string OfferName = "PropWindow";
// Kept as a string because the gate counts and fails requests by path.
const std::string VideoStrengthPath(GamePaths::WatchVideoEarnStrength);

// Holds what the offer tests share: opening the window, pressing its video button, and reading
// back the badge, the picture and the analytics. Each test reads the results from PlayerData,
// UserInfo or the gate, so a wrong credit shows even when the window looks right.
class PropWindowTest : public ShopFixture {
protected:
    // Opened with a hide action that counts its runs.
    void OpenOffer(PropReward reward) {
        Manager().ShowWindow(
            OfferName, WindowParameter(reward), [this](const WindowParameter&) { ++hideActions; }, "show");
        // A failed wait returns from this helper alone. The calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(RunUntil([&] { return State(OfferName) == DisplayState::Show; }));
    }
    void WatchVideo() { Click(OfferName, "Panel/BtnWatchVideo"); }
    std::string Count() { return TextOf(OfferName, "Panel/Reward/Badge/TxtRewardCount"); }
    std::string Sprite() {
        auto* image = Find(OfferName, "Panel/Reward/ImgReward")->GetComponent<engine::Image>();
        return image && image->GetSprite() ? image->GetSprite()->name : "<none>";
    }
    // Keeps the recorded order and takes the names that start with "video_". The general
    // "ad_video" event has its prefix the other way round, so it is left out here and counted
    // through EventCount.
    std::vector<std::string> VideoEvents() {
        std::vector<std::string> names;
        for (const std::string& event : EventNames())
            if (event.rfind("video_", 0) == 0) names.push_back(event);
        return names;
    }

    // Adds up over all offers opened in one test. GoogleTest builds a new fixture for each test,
    // so it starts from zero there.
    int hideActions = 0;
};

struct PropVideoCase {
    const char* name;
    PropType prop;
    const char* sprite;
    // Undo, Remind, Refresh after the video; each starts at 6.
    std::vector<int> counts;
    // The whole expected list, so an extra event fails as much as a missing one. It is empty where
    // the window pays nothing.
    std::vector<std::string> events;
};

class PropVideoTest : public PropWindowTest, public testing::WithParamInterface<PropVideoCase> {};

TEST_P(PropVideoTest, AWatchedVideoCreditsOneOfTheOfferedPropAndCloses) {
    BootShop();
    // The count shown is only shown: one prop is what the video pays.
    OpenOffer(PropReward(GetParam().prop, 3));
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(Sprite(), GetParam().sprite);
    WatchVideo();
    EXPECT_TRUE(Gone(OfferName));
    EXPECT_EQ(hideActions, 1);
    // All three counters are compared together, so a credit that went to the wrong prop fails too:
    // the Undo case must read 7, 6, 6.
    EXPECT_EQ((std::vector<int>{PlayerData::UndoCount.Value(), PlayerData::RemindCount.Value(),
                                PlayerData::RefreshCount.Value()}),
              GetParam().counts);
    EXPECT_EQ(VideoEvents(), GetParam().events);
    // One in the coin case as well: the video is shown there although no prop is credited.
    EXPECT_EQ(EventCount("ad_video"), 1);
    // The second boot has to bring the counts back from what was stored, neither losing the credit
    // nor paying it again.
    Stop();
    BootShop();
    EXPECT_EQ((std::vector<int>{PlayerData::UndoCount.Value(), PlayerData::RemindCount.Value(),
                                PlayerData::RefreshCount.Value()}),
              GetParam().counts)
        << "kept over a restart";
}

// The case's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Props, PropVideoTest,
    testing::Values(PropVideoCase{"Undo", PropType::Undo, "Undo", {7, 6, 6}, {"video_undo"}},
                    PropVideoCase{"Remind", PropType::Remind, "Remind", {6, 7, 6}, {"video_hint"}},
                    PropVideoCase{"Refresh", PropType::Refresh, "Refresh", {6, 6, 7}, {"video_shuffle"}},
                    PropVideoCase{"CoinsAreNotThisWindowsToPay", PropType::Coin, "Coin", {6, 6, 6}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PropWindowTest, AVideoClosedEarlyPaysNothingAndTheOfferStays) {
    BootShop(GameSetup().Ads(DesktopAndroidLayer::Ads::Real));
    OpenOffer(PropReward(PropType::Undo, 1));
    WatchVideo();
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(Overlay()->IsVideoShowing());
    // Relies on RewardedSeconds being longer than these two seconds; with a shorter reward time
    // the early close would count as a watched video.
    Seconds(2);
    CloseVideo();
    Seconds(1);
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
    EXPECT_EQ(State(OfferName), DisplayState::Show);
    EXPECT_EQ(hideActions, 0);
    EXPECT_TRUE(VideoEvents().empty());

    // The first video is used up. Without this wait the next press could find no video ready and
    // bring up a tip instead.
    ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); }));
    WatchVideo();
    // Pressed again under the playing video: the overlay takes it.
    WatchVideo();
    // Half a second past the reward time, so the reward is due before the video is closed.
    Seconds(DesktopAndroidLayer::RewardedSeconds + 0.5);
    CloseVideo();
    EXPECT_TRUE(Gone(OfferName));
    // Two presses and one finished video make 6 into 7, not 8.
    EXPECT_EQ(PlayerData::UndoCount.Value(), 7);
    EXPECT_EQ(hideActions, 1);
    // A late second report of the same reward finds no offer waiting.
    AdController::OnUserRewarded();
    Step();
    EXPECT_EQ(PlayerData::UndoCount.Value(), 7);
}

TEST_F(PropWindowTest, NoVideoReadyShowsItsTipAndChangesNothing) {
    // With no ads at all the press cannot start a video. The Korean locale makes the tip prove its
    // translation as well.
    BootShop(GameSetup().Ads(DesktopAndroidLayer::Ads::None).Locale("ko_KR"));
    OpenOffer(PropReward(PropType::Remind, 1));
    WatchVideo();
    Seconds(0.5);
    // The whole list is compared, so a second tip from the same press would fail.
    EXPECT_EQ(Tips(),
              std::vector<std::string>{"지금은 볼 수 있는 동영상이 없습니다. 잠시 후 다시 시도해 주세요."});
    EXPECT_EQ(State(OfferName), DisplayState::Show);
    EXPECT_EQ(PlayerData::RemindCount.Value(), 6);
}

TEST_F(PropWindowTest, CloseRunsTheOpenersHideActionAndCreditsNothing) {
    BootShop();
    OpenOffer(PropReward(PropType::Refresh, 1));
    Click(OfferName, "Panel/BtnClose");
    // A second press lands on the hiding window.
    Click(OfferName, "Panel/BtnClose");
    EXPECT_TRUE(Gone(OfferName));
    EXPECT_EQ(hideActions, 1);
    EXPECT_EQ(PlayerData::RefreshCount.Value(), 6);
    // Closing must not go through the video on its way out.
    EXPECT_EQ(EventCount("ad_video"), 0);
}

TEST_F(PropWindowTest, PressesDuringTheShowAnimationAndADoublePressPayOnce) {
    BootShop();
    // Shown directly, because OpenOffer waits until the animation is over and this test needs the
    // window in the middle of it.
    Manager().ShowWindow(OfferName, WindowParameter(PropReward(PropType::Undo, 1)));
    Step();
    ASSERT_EQ(State(OfferName), DisplayState::Showing);
    WatchVideo();
    ASSERT_EQ(State(OfferName), DisplayState::Showing) << "the press must land during the show animation";
    // Once the window rests, the early press must have left nothing behind: no credit and no video
    // that starts late.
    ASSERT_TRUE(RunUntil([&] { return State(OfferName) == DisplayState::Show; }));
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
    EXPECT_EQ(EventCount("ad_video"), 0);

    // Two presses with no wait between them. The count must go from 6 to 7 and one video be
    // recorded, so the second press does nothing.
    WatchVideo();
    WatchVideo();
    EXPECT_TRUE(Gone(OfferName));
    EXPECT_EQ(PlayerData::UndoCount.Value(), 7);
    EXPECT_EQ(EventCount("ad_video"), 1);
    EXPECT_EQ(VideoEvents(), std::vector<std::string>{"video_undo"});
}

TEST_F(PropWindowTest, TheStrengthVideoRaisesStrengthOnTheServerAndTheDevice) {
    BootShop();
    // Read after the boot, so the expected values are relative to the account as it logged in and
    // not to fixed numbers.
    const int before = UserInfo::Strength;
    const int allowance = UserInfo::DailyADStrength;
    ASSERT_GT(allowance, 0);
    OpenOffer(PropReward(PropType::Strength, 2));
    EXPECT_EQ(Count(), "2");
    EXPECT_EQ(Sprite(), "Strength");
    WatchVideo();
    EXPECT_TRUE(Gone(OfferName));
    // The offer closes before the server has answered, so the new values have to be waited for.
    // The allowance falls by one with the video.
    ASSERT_TRUE(RunUntil([&] { return UserInfo::DailyADStrength == allowance - 1; }));
    // The server's economy grants one strength a video, whatever the offer shows.
    EXPECT_EQ(UserInfo::Strength, before + 1);
    EXPECT_EQ(gate->Count(VideoStrengthPath), 1);
    EXPECT_EQ(hideActions, 1);
    EXPECT_TRUE(VideoEvents().empty());

    // What the server kept is what a new login reads.
    Stop();
    // Clears the value held in memory, which could otherwise pass the check below without the
    // login having delivered anything.
    UserInfo::Strength = 0;
    BootShop();
    EXPECT_EQ(UserInfo::Strength, before + 1);
    EXPECT_EQ(UserInfo::DailyADStrength, allowance - 1);
}

TEST_F(PropWindowTest, OnceTheServerCountsTheLastVideoOfTheDayTheOfferShowsTheLimitTip) {
    BootShop();
    const int allowance = UserInfo::DailyADStrength;
    ASSERT_GT(allowance, 0);
    // The loop number is also the number of requests expected so far. With an allowance of 3 it
    // waits for 1, 2, 3 requests and 2, 1, 0 videos left.
    for (int video = 1; video <= allowance; ++video) {
        OpenOffer(PropReward(PropType::Strength, 2));
        WatchVideo();
        ASSERT_TRUE(RunUntil(
            [&] { return gate->Count(VideoStrengthPath) == video && !IsShown("NetLoadingWindow"); }));
        ASSERT_TRUE(RunUntil([&] { return UserInfo::DailyADStrength == allowance - video; }));
        // The next round, or the press past the limit, needs a video ready. Otherwise the missing
        // video could explain the tip instead of the limit.
        ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); }));
    }
    const int strength = UserInfo::Strength;
    OpenOffer(PropReward(PropType::Strength, 2));
    WatchVideo();
    Seconds(1);
    // Compares the newest tip alone, whatever the earlier rounds have shown.
    EXPECT_EQ(Tips().back(), "You have used all of today's energy refills. Come back tomorrow!");
    EXPECT_EQ(State(OfferName), DisplayState::Show);
    EXPECT_EQ(gate->Count(VideoStrengthPath), allowance);
    EXPECT_EQ(EventCount("ad_video"), allowance) << "no video is shown past the limit";
    EXPECT_EQ(UserInfo::Strength, strength);
}

TEST_F(PropWindowTest, AFailedStrengthRequestOpensTheErrorWindowAndItsRetryCompletesIt) {
    BootShop();
    const int before = UserInfo::Strength;
    // Fails one request on this path with status 500; the retry after it gets through to the
    // server.
    gate->FailNext(VideoStrengthPath, 1, 500);
    OpenOffer(PropReward(PropType::Strength, 2));
    WatchVideo();
    ASSERT_TRUE(RunUntil([] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_TRUE(Gone(OfferName)) << "the offer has closed before the answer";
    EXPECT_EQ(UserInfo::Strength, before);
    EXPECT_EQ(gate->Count(VideoStrengthPath), 1);

    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return UserInfo::Strength == before + 1; }));
    Seconds(1);
    // The failed request and the retried one. The gate counts a request it fails, as the count of
    // 1 above shows.
    EXPECT_EQ(gate->Count(VideoStrengthPath), 2);
    EXPECT_FALSE(NetManager::Instance().WaitsForRetry());
    EXPECT_EQ(EventCount("ad_video"), 1) << "the retry sends the request, not another video";
    EXPECT_EQ(hideActions, 1);
}

struct PropShot {
    const char* locale;
    const char* title;
};

class PropScreenshotTest : public PropWindowTest, public testing::WithParamInterface<PropShot> {};

// Opens the offer over a running board, then samples the drawn frame at a few fixed places. This
// catches a picture or button that exists in the scene but is not drawn.
TEST_P(PropScreenshotTest, TheStrengthOffer) {
    BootShop(GameSetup().Locale(GetParam().locale).Level(5));
    PassGuides();
    OpenBoard();
    OpenOffer(PropReward(PropType::Strength, 2));
    Seconds(0.5);
    EXPECT_EQ(TextOf(OfferName, "Panel/Title/TxtTitle"), GetParam().title);
    const engine::Bitmap shot = Screenshot(std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() /
                                           ("prop-window-" + std::string(GetParam().locale) + ".png"));
    ASSERT_GT(shot.Width(), 0);
    // Takes fractions of the frame, so the sample points do not depend on its size: 0.5 across a
    // frame 1000 wide is column 500.
    auto at = [&](double fx, double fy) {
        return shot.Pixel(int(fx * shot.Width()), int(fy * shot.Height()));
    };
    // The heart of the strength picture is red in the middle of the glow.
    int red = 0;
    for (double fx = 0.42; fx < 0.58; fx += 0.01) {
        const std::uint8_t* p = at(fx, 0.43);
        // Each sample adds 0 or 1. A pixel of 220, 60, 80 counts; a white one does not, since its
        // green is too high.
        red += p[0] > 180 && p[1] < 110 && p[2] < 130;
    }
    EXPECT_GT(red, 4) << "no strength picture";
    // The green video button carries a white label.
    int green = 0;
    int white = 0;
    for (double fx = 0.3; fx < 0.7; fx += 0.005) {
        const std::uint8_t* p = at(fx, 0.68);
        // Both colours are looked for along one row. The limit on red keeps white label pixels out
        // of the green count.
        green += p[1] > 150 && p[0] < 150 && p[2] < 120;
        white += p[0] > 235 && p[1] > 235 && p[2] > 235;
    }
    EXPECT_GT(green, 10);
    EXPECT_GT(white, 2);
}

// The suffix is the first two letters of the locale, "en" and "zh", so two locales of one language
// would clash.
INSTANTIATE_TEST_SUITE_P(Languages, PropScreenshotTest,
                         testing::Values(PropShot{"en_US", "More Energy"}, PropShot{"zh_CN", "补充体力"}),
                         [](const auto& p) { return std::string(p.param.locale).substr(0, 2); });

}  // namespace
