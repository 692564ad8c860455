// What the box video won: coins and one prop, drawn on show and paid once by the collect button.

#include "game/windows/VideoBoxRewardWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/ui/Image.h"
#include "game/data/PlayerData.h"
#include "game/resources/AtlasManager.h"
#include "game/windows/RewardPayout.h"
#include "tests/game/windows/RewardsFixture.h"

namespace {

// Checks the window that hands out what the box video won, both at the end of the real path from
// the board's box button and opened directly. The window draws its rewards when it is shown: coins
// in the first slot, one prop in the second. The tests read that list, hold the slots against it
// and then compare the stored balances, which may change through the collect button alone. Because
// the draw is random, its ranges are checked over many showings.
class VideoBoxRewardWindowTest : public RewardsFixture {
protected:
    VideoBoxRewardWindow& Reward() { return *Window<VideoBoxRewardWindow>("VideoBoxRewardWindow"); }
    void OpenReward() {
        Manager().ShowWindow("VideoBoxRewardWindow");
        WaitSettled("VideoBoxRewardWindow");
    }
    // The slot shows the reward's picture at the picture's own size and its count.
    void ExpectSlotShows(int slot, const PropReward& reward) {
        // Slots count from 0 in the reward list and from 1 in the window's nodes, so slot 0 is
        // looked up under Panel/Slot1/.
        const std::string base = "Panel/Slot" + std::to_string(slot + 1) + "/";
        engine::Node* icon = Find("VideoBoxRewardWindow", base + "ImgRewardIcon");
        const auto sprite =
            AtlasManager::GetSprite("Atlas/Reward", RewardPayout::SpriteName(reward.propType));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(icon->GetComponent<engine::Image>()->GetSprite(), sprite) << "slot " << slot;
        EXPECT_EQ(icon->SizeDelta().y, float(sprite->height));
        EXPECT_EQ(TextOf("VideoBoxRewardWindow", base + "Count/TxtRewardCount"),
                  std::to_string(reward.count));
    }
};

TEST_F(VideoBoxRewardWindowTest, TheBoxesVideoPaysItsCoinsAndItsPropOnce) {
    BootToBoard();
    // Goes the player's way, from the board to the offer and through its confirm button, so the
    // rewards here come out of a finished video.
    Click("GameWindow", "Top/BtnBox");
    WaitSettled("VideoRewardWindow");
    Click("VideoRewardWindow", "Panel/BtnConfirm");
    WaitSettled("VideoBoxRewardWindow");
    // Kept as a copy before collecting, since the expected payment must not depend on what the
    // window does with its list afterwards.
    const std::vector<PropReward> rewards = Reward().PropRewards();
    ASSERT_EQ(rewards.size(), 2u);
    ExpectSlotShows(0, rewards[0]);
    ExpectSlotShows(1, rewards[1]);
    // Binds to the one counter that the drawn prop belongs to, so that the value before and after
    // is read from the same place. Anything other than Undo or Remind is taken as Refresh.
    IntData& prop = rewards[1].propType == PropType::Undo     ? PlayerData::UndoCount
                    : rewards[1].propType == PropType::Remind ? PlayerData::RemindCount
                                                              : PlayerData::RefreshCount;
    const std::int64_t coins = PlayerData::CoinCount.Value();
    const int props = prop.Value();
    int coinChanges = 0;
    // Counts the payments themselves, which the balance alone would not tell apart from one
    // payment of the same sum. The listener refers to a local variable and is therefore removed
    // before the test ends.
    const int listener = PlayerData::OnChangeCoinCount.Add([&] { ++coinChanges; });
    Click("VideoBoxRewardWindow", "Panel/BtnCollect");
    Click("VideoBoxRewardWindow", "Panel/BtnCollect");
    WaitGone("VideoBoxRewardWindow");
    PlayerData::OnChangeCoinCount.Remove(listener);
    EXPECT_EQ(PlayerData::CoinCount.Value() - coins, rewards[0].count);
    EXPECT_EQ(prop.Value() - props, 1);
    EXPECT_EQ(coinChanges, 1);
}

TEST_F(VideoBoxRewardWindowTest, EveryBoxHoldsTwentyToEightyCoinsFirstAndExactlyOneProp) {
    BootToBoard();
    std::set<PropType> props;
    std::set<int> amounts;
    // Each showing draws anew, also one that comes while the last is still hiding.
    for (int box = 0; box < 60; ++box) {
        Manager().ShowWindow("VideoBoxRewardWindow");
        // Read straight after the show call without stepping a frame, so the draw must be complete
        // when that call returns.
        const std::vector<PropReward> rewards = Reward().PropRewards();
        ASSERT_EQ(rewards.size(), 2u) << "the list starts empty on every show";
        EXPECT_EQ(rewards[0].propType, PropType::Coin);
        EXPECT_GE(rewards[0].count, 20);
        EXPECT_LE(rewards[0].count, 80);
        EXPECT_TRUE(rewards[1].propType == PropType::Undo || rewards[1].propType == PropType::Remind ||
                    rewards[1].propType == PropType::Refresh);
        EXPECT_EQ(rewards[1].count, 1);
        ExpectSlotShows(0, rewards[0]);
        ExpectSlotShows(1, rewards[1]);
        props.insert(rewards[1].propType);
        amounts.insert(rewards[0].count);
        // One frame after the show and one after the hide are too few for the animations to
        // finish, which makes the next show overlap the running hide.
        Step();
        Manager().HideWindow("VideoBoxRewardWindow");
        Step();
    }
    WaitGone("VideoBoxRewardWindow");
    // Sixty draws should bring up all three props. The amounts may take 61 different values, from
    // 20 to 80, and more than 20 of them must appear.
    EXPECT_EQ(props.size(), 3u);
    EXPECT_GT(amounts.size(), 20u) << "the amount is drawn each time";
}

TEST_F(VideoBoxRewardWindowTest, ARewardHiddenByOthersPaysNothing) {
    BootToBoard();
    OpenReward();
    const std::int64_t coins = PlayerData::CoinCount.Value();
    const int undo = PlayerData::UndoCount.Value(), remind = PlayerData::RemindCount.Value(),
              refresh = PlayerData::RefreshCount.Value();
    Manager().HideAllPopupWindows();
    WaitGone("VideoBoxRewardWindow");
    EXPECT_EQ(PlayerData::CoinCount.Value(), coins);
    // The three prop counts are compared as a sum: a collect would add one prop to one of them and
    // raise the sum by 1.
    EXPECT_EQ(
        PlayerData::UndoCount.Value() + PlayerData::RemindCount.Value() + PlayerData::RefreshCount.Value(),
        undo + remind + refresh);
}

TEST_F(VideoBoxRewardWindowTest, Screenshots) {
    BootToBoard();
    OpenReward();
    engine::Bitmap english = Shot("video-box-reward-window-en.png");
    // The first game is stopped before another is booted with a different locale.
    Stop();
    BootToBoard(GameSetup().Level(5).Locale("zh_TW"));
    OpenReward();
    engine::Bitmap chinese = Shot("video-box-reward-window-zh-tw.png");
    ASSERT_EQ(english.Width(), chinese.Width());
    const int w = english.Width(), h = english.Height();
    // In a picture 1200 high the title's band is rows 300 to 400 and the button's rows 800 to 900.
    // Each must differ by more than 200 pixels between the two languages.
    EXPECT_GT(DifferentPixels(english, chinese, w / 4, h / 4, 3 * w / 4, h / 3), 200) << "the title";
    EXPECT_GT(DifferentPixels(english, chinese, w / 4, 2 * h / 3, 3 * w / 4, 3 * h / 4), 200) << "the button";
}

}  // namespace
