// The coin pot over the board: when it may be opened, the three videos that fill and open it, what is paid
// and when, and the input it holds off meanwhile.

#include "game/windows/PotWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/data/PlayerData.h"
#include "game/ui/UIMaskManager.h"
#include "tests/game/windows/RewardsFixture.h"

namespace {

// Opens the coin pot over the board with chosen coins and watched videos, plays videos and checks
// the fill, the payment and the hold on input. A press on the video button leads to a video, its
// reward starts a fill, and each fill raises the liquid by a third. The third video moves the
// pot's coins to the player and sets both pot counts in PlayerData back to zero. OpenPot writes
// those counts before the window opens, and WatchOneVideo follows one press to the end of its
// fill. The liquid is read from two material values of the fill image.
class PotWindowTest : public RewardsFixture {
protected:
    // The board with `potCoins` in the pot and `watched` pot videos behind it, and the pot opened from it.
    void OpenPot(int potCoins, int watched = 0, GameSetup setup = GameSetup().Level(5)) {
        // The order matters: the counts are written after the boot and before the press, because
        // the window takes them up as it opens.
        BootToBoard(setup);
        PlayerData::PotCoinCount.SetValue(potCoins);
        PlayerData::WatchPotVideoCount.SetValue(watched);
        Click("GameWindow", "Top/BtnPot");
        WaitSettled("PotWindow");
    }
    PotWindow& Pot() { return *Window<PotWindow>("PotWindow"); }
    // Runs from 0 for an empty pot to 1 for a full one; one watched video of three gives 1/3.
    float Progress() {
        return Find("PotWindow", "Panel/Pig/PotFill")
            ->GetComponent<engine::Image>()
            ->GetFloat("_Progress");
    }
    float WaveSpeed() {
        return Find("PotWindow", "Panel/Pig/PotFill")
            ->GetComponent<engine::Image>()
            ->GetFloat("_WaveSpeed");
    }
    // The touch mask lies over the whole UI canvas and is active while a fill holds input off.
    bool TouchMaskUp() { return Manager().GetNode()->Find("UICanvas/UITouchMask")->ActiveSelf(); }
    // Presses the video button and plays until the fill it starts has ended.
    void WatchOneVideo() {
        // A press with no video ready would only bring up a tip, and no fill would follow.
        WaitVideoReady();
        Click("PotWindow", "Panel/BtnWatchVideo");
        // Both waits are needed in this order: the fill starts only after the video, so waiting
        // for its end first would succeed at once.
        ASSERT_TRUE(RunUntil([&] { return Pot().IsFilling(); }, 60)) << "no fill started";
        ASSERT_TRUE(RunUntil([&] { return !Pot().IsFilling(); }, 600));
    }
};

struct PotCoinsCase {
    int potCoins;
    bool canOpen;
};

class PotOpeningTest : public PotWindowTest, public testing::WithParamInterface<PotCoinsCase> {};

TEST_P(PotOpeningTest, TheVideoButtonShowsFromAThousandCoinsAndTheNoteBelow) {
    OpenPot(GetParam().potCoins);
    EXPECT_EQ(EventCount("click_chest2"), 1);
    EXPECT_EQ(ActiveInHierarchy("PotWindow", "Panel/BtnWatchVideo"), GetParam().canOpen);
    EXPECT_EQ(ActiveInHierarchy("PotWindow", "Panel/CannotWatch"), !GetParam().canOpen);
    EXPECT_EQ(TextOf("PotWindow", "Panel/CoinBar/Count/TxtCoinCount"), std::to_string(GetParam().potCoins));
    // The slider stops at 1000 while the label shows the true amount: with 1500 coins they read
    // 1000 and 1500.
    EXPECT_EQ(Find("PotWindow", "Panel/CoinBar/CoinSlider")->GetComponent<engine::Slider>()->Value(),
              std::min(GetParam().potCoins, 1000));
}

// 999 and 1000 stand on either side of the threshold. The coin count names the test, so each row
// needs a different one.
INSTANTIATE_TEST_SUITE_P(Coins, PotOpeningTest,
                         testing::Values(PotCoinsCase{0, false}, PotCoinsCase{999, false},
                                         PotCoinsCase{1000, true}, PotCoinsCase{1500, true}),
                         [](const auto& row) { return std::to_string(row.param.potCoins); });

TEST_F(PotWindowTest, ThreeVideosFillThePotByThirdsAndTheThirdPaysItOutOnce) {
    OpenPot(1200);
    // Coins the player already owns, so that the payout has to add to them: 50 + 1200 = 1250.
    PlayerData::CoinCount.SetValue(50);
    EXPECT_EQ(TextOf("PotWindow", "Panel/Pig/Badge/TxtVideoCount"), "0/3");
    EXPECT_EQ(TextOf("PotWindow", "Panel/BtnWatchVideo/TxtWatchVideoCount"), "0/3");
    EXPECT_FLOAT_EQ(Progress(), 0);
    int coinChanges = 0;
    // Counts the changes, so that a payout made in several portions would show even if the sum
    // were right.
    const int listener = PlayerData::OnChangeCoinCount.Add([&] { ++coinChanges; });
    for (int video = 1; video <= 2; ++video) {
        WatchOneVideo();
        EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), video);
        EXPECT_FLOAT_EQ(Progress(), video / 3.0f);
        EXPECT_EQ(WaveSpeed(), 0) << "the liquid rests once the fill ends";
        EXPECT_EQ(TextOf("PotWindow", "Panel/Pig/Badge/TxtVideoCount"), std::to_string(video) + "/3");
        // After a fill the button's label has spaces, as in " 1 / 3", unlike the "0/3" it opens
        // with; the badge stays without them.
        EXPECT_EQ(TextOf("PotWindow", "Panel/BtnWatchVideo/TxtWatchVideoCount"),
                  " " + std::to_string(video) + " / 3");
        // The first two videos pay nothing and leave the pot's coins where they are.
        EXPECT_EQ(PlayerData::CoinCount.Value(), 50);
        EXPECT_EQ(PlayerData::PotCoinCount.Value(), 1200);
    }
    // The pig's animator is off up to here and must be on once the third fill has ended.
    EXPECT_FALSE(Find("PotWindow", "Panel/Pig")->GetComponent<engine::Animator>()->Enabled());
    WatchOneVideo();
    // The listener holds a reference to a local of this test, so it must be gone before the test
    // returns.
    PlayerData::OnChangeCoinCount.Remove(listener);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 1250);
    EXPECT_EQ(coinChanges, 1);
    EXPECT_EQ(PlayerData::PotCoinCount.Value(), 0);
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 0);
    // The liquid stays at the top although the stored count is already back at 0 and the labels
    // say so.
    EXPECT_FLOAT_EQ(Progress(), 1);
    EXPECT_EQ(TextOf("PotWindow", "Panel/Pig/Badge/TxtVideoCount"), "0/3");
    EXPECT_EQ(TextOf("PotWindow", "Panel/BtnWatchVideo/TxtWatchVideoCount"), " 0 / 3");
    EXPECT_TRUE(Find("PotWindow", "Panel/Pig")->GetComponent<engine::Animator>()->Enabled());
    EXPECT_TRUE(ActiveInHierarchy("PotWindow", "Panel/Bursts/Coins"));
    EXPECT_TRUE(ActiveInHierarchy("PotWindow", "Panel/Bursts/Sparkles"));
    EXPECT_FALSE(ActiveInHierarchy("PotWindow", "Panel/BtnWatchVideo")) << "the empty pot cannot open again";
    EXPECT_TRUE(ActiveInHierarchy("PotWindow", "Panel/CannotWatch"));
    EXPECT_EQ(TextOf("PotWindow", "Panel/CoinBar/Count/TxtCoinCount"), "0");
    EXPECT_EQ(VideoPlacements(), (std::vector<std::string>{"get_pot_coin", "get_pot_coin", "get_pot_coin"}));
    // The same reward reported again pays nothing more.
    AdController::OnUserRewarded();
    // Leaves time for a late payment or a new fill to show itself.
    Seconds(2);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 1250);
    EXPECT_FALSE(Pot().IsFilling());
}

TEST_F(PotWindowTest, TheFillHoldsOffEveryPressUntilItEnds) {
    OpenPot(1000);
    Click("PotWindow", "Panel/BtnWatchVideo");
    ASSERT_TRUE(RunUntil([&] { return Pot().IsFilling(); }, 60));
    EXPECT_TRUE(TouchMaskUp());
    // Both presses land while the mask is up, so neither may close the window nor start a video.
    Click("PotWindow", "Panel/BtnClose");
    Click("PotWindow", "Panel/BtnWatchVideo");
    EXPECT_TRUE(Pot().IsFilling());
    EXPECT_TRUE(Settled("PotWindow"));
    ASSERT_TRUE(RunUntil([&] { return !Pot().IsFilling(); }, 600));
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 1) << "the press during the fill started no video";
    EXPECT_EQ(VideoPlacements().size(), 1u);
    EXPECT_FALSE(TouchMaskUp());
    // The same press that was ignored during the fill now closes the window.
    Click("PotWindow", "Panel/BtnClose");
    WaitGone("PotWindow");
}

TEST_F(PotWindowTest, AFillTakesTheWindowsFillDuration) {
    OpenPot(1000);
    // Counts 60 frames to the second, so a fill of 2 seconds would be 120 frames.
    const int frames = static_cast<int>(Pot().FillDuration() * 60);
    Click("PotWindow", "Panel/BtnWatchVideo");
    ASSERT_TRUE(RunUntil([&] { return Pot().IsFilling(); }, 60));
    Step(frames / 2);
    EXPECT_TRUE(Pot().IsFilling());
    // The first fill runs from 0 to 1/3. The bounds only ask that it is well under way and not yet
    // done, and leave the exact curve free.
    EXPECT_GT(Progress(), 0.05f);
    EXPECT_LT(Progress(), 0.3f);
    EXPECT_EQ(WaveSpeed(), 5);
    // Halving an odd count twice loses a frame, 75 giving 37 + 37; the three extra frames make up
    // for that and for rounding.
    Step(frames / 2 + 3);
    EXPECT_FALSE(Pot().IsFilling());
}

TEST_F(PotWindowTest, AFillCutOffByAnotherWindowGivesInputBackAndKeepsWhatWasPaid) {
    // With two videos already counted, the next one is the third, which pays.
    OpenPot(1000, 2);
    PlayerData::CoinCount.SetValue(0);
    Click("PotWindow", "Panel/BtnWatchVideo");
    ASSERT_TRUE(RunUntil([&] { return Pot().IsFilling(); }, 60));
    // Hides the pot in the middle of the fill, so the fill's normal end never comes to lower the
    // mask.
    Manager().HideAllPopupWindows();
    WaitGone("PotWindow");
    EXPECT_FALSE(TouchMaskUp());
    // The full 1000 coins have arrived and both counts are reset, although the fill was cut off.
    EXPECT_EQ(PlayerData::CoinCount.Value(), 1000);
    EXPECT_EQ(PlayerData::PotCoinCount.Value(), 0);
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 0);
}

TEST_F(PotWindowTest, AVideoClosedBeforeItsEndFillsNothing) {
    // Real ads put up an overlay whose video can be closed early; one video is already counted, so
    // the fill must stay at 1/3.
    OpenPot(1000, 1, GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::Real));
    WaitVideoReady();
    Click("PotWindow", "Panel/BtnWatchVideo");
    ASSERT_TRUE(RunUntil([&] { return Overlay() && Overlay()->IsVideoShowing(); }, 60));
    Seconds(2);
    CloseVideo();
    Seconds(1);
    EXPECT_FALSE(Pot().IsFilling());
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 1);
    EXPECT_FLOAT_EQ(Progress(), 1 / 3.0f);
    EXPECT_EQ(PlayerData::PotCoinCount.Value(), 1000);
    EXPECT_FALSE(TouchMaskUp());
}

TEST_F(PotWindowTest, WithNoVideoReadyThePotSaysSoAndStaysAsItWas) {
    OpenPot(1000, 1, GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::None));
    Click("PotWindow", "Panel/BtnWatchVideo");
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"没有视频广告的提示"});
    // Time for a fill to start, had the press been taken as a watched video.
    Seconds(1);
    EXPECT_FALSE(Pot().IsFilling());
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 1);
}

// The show animation lets presses through, as every window's does; the hide animation holds them off.
TEST_F(PotWindowTest, APressDuringTheShowAnimationWatchesOneVideoAndOneDuringTheHideNone) {
    // Does the steps of OpenPot by hand, because that returns only once the window has settled and
    // the press must come sooner.
    BootToBoard();
    PlayerData::PotCoinCount.SetValue(1000);
    Click("GameWindow", "Top/BtnPot");
    ASSERT_FALSE(Settled("PotWindow")) << "the press below must come while the window animates";
    Click("PotWindow", "Panel/BtnWatchVideo");
    ASSERT_TRUE(RunUntil([&] { return Settled("PotWindow") && !Pot().IsFilling(); }, 600));
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 1);
    EXPECT_FLOAT_EQ(Progress(), 1 / 3.0f);
    EXPECT_FALSE(TouchMaskUp());
    // With a video ready, the press during the hide can fail only because input is held off.
    WaitVideoReady();
    Click("PotWindow", "Panel/BtnClose");
    // Proves that the window is still on its way out when the next press comes.
    ASSERT_FALSE(Gone("PotWindow"));
    Click("PotWindow", "Panel/BtnWatchVideo");
    WaitGone("PotWindow");
    Seconds(1);
    // One placement in all, from the press during the show animation.
    EXPECT_EQ(VideoPlacements().size(), 1u);
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), 1);
    EXPECT_FALSE(TouchMaskUp());
}

// A count found in storage and the count the window must show and write back on opening.
struct PotStoredVideos {
    int stored;
    int shown;
};

class PotStoredCountTest : public PotWindowTest, public testing::WithParamInterface<PotStoredVideos> {};

TEST_P(PotStoredCountTest, ShowsTheStoredCountAndStartsOverFromAnOpeningLeftBehind) {
    OpenPot(1000, GetParam().stored);
    EXPECT_EQ(PlayerData::WatchPotVideoCount.Value(), GetParam().shown);
    EXPECT_EQ(TextOf("PotWindow", "Panel/Pig/Badge/TxtVideoCount"), std::to_string(GetParam().shown) + "/3");
    EXPECT_FLOAT_EQ(Progress(), GetParam().shown / 3.0f);
}

// A stored 3 is an opening that was never finished and -4 lies out of range; both start again at
// 0, while 2 is kept.
INSTANTIATE_TEST_SUITE_P(Counts, PotStoredCountTest,
                         testing::Values(PotStoredVideos{0, 0}, PotStoredVideos{2, 2}, PotStoredVideos{3, 0},
                                         PotStoredVideos{-4, 0}),
                         [](const auto& row) {
                             // Test names allow no minus sign, so -4 becomes Minus4.
                             const int stored = row.param.stored;
                             return (stored < 0 ? "Minus" : "") +
                                    std::to_string(stored < 0 ? -stored : stored);
                         });

TEST_F(PotWindowTest, Screenshots) {
    OpenPot(1200, 1);
    engine::Bitmap english = Shot("pot-window-en.png");
    // The first game has to end before another can boot in the second language.
    Stop();
    OpenPot(1200, 1, GameSetup().Level(5).Locale("ja_JP"));
    engine::Bitmap japanese = Shot("pot-window-ja.png");
    // The boxes below are worked out from the English picture and used on both, so the widths must
    // agree.
    ASSERT_EQ(english.Width(), japanese.Width());
    const int w = english.Width(), h = english.Height();
    // The box is the middle half of the width, from a sixth to a quarter of the height; at a width
    // of 1080 it spans x from 270 to 810.
    EXPECT_GT(DifferentPixels(english, japanese, w / 4, h / 6, 3 * w / 4, h / 4), 200) << "the title";
    EXPECT_GT(DifferentPixels(english, japanese, w / 8, h / 2, 7 * w / 8, 3 * h / 5), 500) << "the text";
}

}  // namespace
