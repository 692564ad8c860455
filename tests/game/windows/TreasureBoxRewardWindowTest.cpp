// The treasure box of nine stars: the reward it draws, paid once as it is or doubled for a video, and the
// opener's action when it closes.

#include "game/windows/TreasureBoxRewardWindow.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/ui/Image.h"
#include "game/data/PlayerData.h"
#include "game/resources/AtlasManager.h"
#include "game/windows/RewardPayout.h"
#include "tests/game/windows/RewardsFixture.h"

namespace {

// The balances a box may pay into.
struct BoxBalances {
    // The initialisers read the stored counts when the object is made, so declaring a BoxBalances
    // is taking a snapshot. Where a test declares one matters: before the press for the old
    // balances, after it for the new.
    std::int64_t coins = PlayerData::CoinCount.Value();
    int undo = PlayerData::UndoCount.Value();
    int remind = PlayerData::RemindCount.Value();
    int refresh = PlayerData::RefreshCount.Value();

    // Looks up the balance for a drawn reward, widened to 64 bits so that coins and props subtract
    // alike. A kind without a balance here gives 0 in both snapshots and so never shows a
    // difference.
    std::int64_t Of(PropType type) const {
        switch (type) {
            case PropType::Coin:
                return coins;
            case PropType::Undo:
                return undo;
            case PropType::Remind:
                return remind;
            case PropType::Refresh:
                return refresh;
            default:
                return 0;
        }
    }
};

// The box draws its reward itself, so these tests read the draw from the open window, take a
// snapshot of the balances, press a button and check the difference. The order matters: a snapshot
// taken after the press could already contain the payment.
class TreasureBoxRewardWindowTest : public RewardsFixture {
protected:
    // Opens the box over the board, as the success window does, counting the runs of its hide action.
    void OpenBox() {
        Manager().ShowWindow("TreasureBoxRewardWindow", [this](const WindowParameter&) { ++hideActions; });
        WaitSettled("TreasureBoxRewardWindow");
    }
    TreasureBoxRewardWindow& Box() { return *Window<TreasureBoxRewardWindow>("TreasureBoxRewardWindow"); }
    // What the box pays, checked against what it shows.
    PropReward Shown() {
        // The returned reward is what the tests later expect to be paid, so picture, count and
        // payment are all held against the same draw.
        const PropReward reward = Box().GetPropReward();
        engine::Node* icon = Find("TreasureBoxRewardWindow", "Panel/Reward/ImgRewardIcon");
        const auto sprite =
            AtlasManager::GetSprite("Atlas/Reward", RewardPayout::SpriteName(reward.propType));
        EXPECT_NE(sprite, nullptr);
        EXPECT_EQ(icon->GetComponent<engine::Image>()->GetSprite(), sprite);
        EXPECT_EQ(icon->SizeDelta().x, float(sprite->width)) << "the picture keeps its own size";
        EXPECT_EQ(TextOf("TreasureBoxRewardWindow", "Panel/Reward/Count/TxtRewardCount"),
                  std::to_string(reward.count));
        return reward;
    }
    // Presses the button twice, the second press before the window has gone.
    void PressTwice(const std::string& button) {
        // No frame is stepped between the two clicks, so the second one arrives before any later
        // frame could have taken the window away.
        Click("TreasureBoxRewardWindow", button);
        Click("TreasureBoxRewardWindow", button);
    }

    // Starts at zero for each test, because the test framework builds a new fixture object every
    // time. Within one test it adds up over the boxes opened.
    int hideActions = 0;
};

struct BoxCollecting {
    const char* name;
    const char* button;
    // The factor on the reward, and also the sign of a video: above 1 the test waits for an ad
    // first and expects one shown per box.
    int multiple;
    // Boxes are opened until this many kinds came up, the coins among them: all four show the draw, two
    // both ways of paying, which is enough where each box waits for a video.
    std::size_t kinds;
};

// Runs the one collecting test below once for each button, with the button, its factor and the
// kinds to wait for as the parameter.
class TreasureBoxCollectTest : public TreasureBoxRewardWindowTest,
                               public testing::WithParamInterface<BoxCollecting> {};

TEST_P(TreasureBoxCollectTest, EveryKindOfRewardIsPaidOnceAtItsMultiple) {
    BootToBoard();
    std::map<PropType, int> seen;
    // Coins must be among the kinds seen, because their count differs from a prop's and would
    // otherwise go unchecked in a short run.
    const auto done = [&] { return seen.size() >= GetParam().kinds && seen.count(PropType::Coin) > 0; };
    // The draw is random, so the loop ends as soon as enough kinds have come up and gives up after
    // 40 boxes; the check after the loop then tells which of the two happened.
    for (int box = 0; box < 40 && !done(); ++box) {
        if (GetParam().multiple > 1) WaitVideoReady();
        OpenBox();
        const PropReward reward = Shown();
        // A box holds 80 coins or a single prop. Doubled, that pays 160 coins or two props.
        ASSERT_EQ(reward.count, reward.propType == PropType::Coin ? 80 : 1);
        ++seen[reward.propType];
        const BoxBalances before;
        PressTwice(GetParam().button);
        WaitGone("TreasureBoxRewardWindow");
        // Half a second after the window has gone leaves room for a second payment that comes
        // late, before the new balances are read.
        Seconds(0.5);
        const BoxBalances after;
        // All four balances are compared, not just the drawn one. After a doubled Undo the
        // differences must be 0 coins, 2 Undo, 0 Remind and 0 Refresh.
        for (PropType kind : {PropType::Coin, PropType::Undo, PropType::Remind, PropType::Refresh})
            EXPECT_EQ(after.Of(kind) - before.Of(kind),
                      kind == reward.propType ? reward.count * GetParam().multiple : 0)
                << "box " << box << ", kind " << int(kind);
        EXPECT_EQ(hideActions, box + 1) << "the opener's action runs once per box";
    }
    EXPECT_TRUE(done()) << "the kinds come up at random: " << seen.size() << " of them did";
    const std::size_t videos = VideoPlacements().size();
    // The action ran once per box, so its count stands for the boxes opened: the double button
    // shows one video for each despite two presses, the single button none.
    EXPECT_EQ(videos, GetParam().multiple > 1 ? std::size_t(hideActions) : 0u);
    for (const std::string& placement : VideoPlacements()) EXPECT_EQ(placement, "double_treasure_box");
}

INSTANTIATE_TEST_SUITE_P(Buttons, TreasureBoxCollectTest,
                         testing::Values(BoxCollecting{"Single", "Panel/BtnSingleCollect", 1, 4},
                                         BoxCollecting{"Double", "Panel/BtnMultiCollect", 2, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TreasureBoxRewardWindowTest, AVideoClosedBeforeItsEndDoublesNothingAndTheBoxCanStillBeTaken) {
    BootToBoard(GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::Real));
    OpenBox();
    const PropReward reward = Shown();
    const BoxBalances before;
    WaitVideoReady();
    Click("TreasureBoxRewardWindow", "Panel/BtnMultiCollect");
    // The video starts some frames after the press, and closing it makes sense only once it is on
    // screen.
    ASSERT_TRUE(RunUntil([&] { return Overlay() && Overlay()->IsVideoShowing(); }, 60));
    CloseVideo();
    Seconds(1);
    EXPECT_TRUE(Settled("TreasureBoxRewardWindow"));
    // Closing early leaves everything as it was: the balance is unchanged, the window is still
    // open and the opener's action has not run. The single collect below then pays the plain
    // count, for example 80 coins and not 160.
    EXPECT_EQ(BoxBalances().Of(reward.propType), before.Of(reward.propType));
    EXPECT_EQ(hideActions, 0);
    Click("TreasureBoxRewardWindow", "Panel/BtnSingleCollect");
    WaitGone("TreasureBoxRewardWindow");
    EXPECT_EQ(BoxBalances().Of(reward.propType) - before.Of(reward.propType), reward.count);
    EXPECT_EQ(hideActions, 1);
}

TEST_F(TreasureBoxRewardWindowTest, ARewardReportedTwiceDoublesOnce) {
    BootToBoard();
    OpenBox();
    const PropReward reward = Shown();
    const BoxBalances before;
    Click("TreasureBoxRewardWindow", "Panel/BtnMultiCollect");
    WaitGone("TreasureBoxRewardWindow");
    // Reports the ad's reward a second time, after the window has paid and gone. The window must
    // have let go of its claim by then: 80 coins may become 160, not more.
    AdController::OnUserRewarded();
    Seconds(0.5);
    EXPECT_EQ(BoxBalances().Of(reward.propType) - before.Of(reward.propType), 2 * reward.count);
    EXPECT_EQ(hideActions, 1);
}

TEST_F(TreasureBoxRewardWindowTest, WithNoVideoReadyTheDoubleSaysSoAndPaysNothing) {
    BootToBoard(GameSetup().Level(5).Ads(DesktopAndroidLayer::Ads::None));
    OpenBox();
    const PropReward reward = Shown();
    const BoxBalances before;
    Click("TreasureBoxRewardWindow", "Panel/BtnMultiCollect");
    // The tip is expected right after the click, and as the only one on screen.
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"没有视频广告的提示"});
    Seconds(1);
    EXPECT_TRUE(Settled("TreasureBoxRewardWindow"));
    EXPECT_EQ(BoxBalances().Of(reward.propType), before.Of(reward.propType));
}

TEST_F(TreasureBoxRewardWindowTest, APressDuringTheShowAnimationTakesTheBoxOnceAndClosesIt) {
    BootToBoard();
    // Shown by hand here instead of through OpenBox, which would wait until the animation is over.
    Manager().ShowWindow("TreasureBoxRewardWindow", [this](const WindowParameter&) { ++hideActions; });
    Step();
    ASSERT_FALSE(Settled("TreasureBoxRewardWindow")) << "the press below must come while the window animates";
    // The reward is already drawn after one frame, so a press this early has something definite to
    // pay.
    const PropReward reward = Box().GetPropReward();
    const BoxBalances before;
    PressTwice("Panel/BtnSingleCollect");
    WaitGone("TreasureBoxRewardWindow");
    EXPECT_EQ(BoxBalances().Of(reward.propType) - before.Of(reward.propType), reward.count);
    EXPECT_EQ(hideActions, 1);
    // The show animation puts a touch mask over the screen. Closing the window in the middle of it
    // must still end with the mask off, or the board would take no input.
    EXPECT_FALSE(Manager().GetNode()->Find("UICanvas/UITouchMask")->ActiveSelf());
}

TEST_F(TreasureBoxRewardWindowTest, ABoxHiddenByOthersPaysNothing) {
    BootToBoard();
    OpenBox();
    const PropReward reward = Shown();
    const BoxBalances before;
    // Closing from outside is not collecting: the drawn reward is dropped, and the opener's action
    // does not run either.
    Manager().HideAllPopupWindows();
    WaitGone("TreasureBoxRewardWindow");
    EXPECT_EQ(BoxBalances().Of(reward.propType), before.Of(reward.propType));
    EXPECT_EQ(hideActions, 0);
}

TEST_F(TreasureBoxRewardWindowTest, Screenshots) {
    BootToBoard();
    OpenBox();
    engine::Bitmap english = Shot("treasure-box-reward-window-en.png");
    Stop();
    BootToBoard(GameSetup().Level(5).Locale("zh_CN"));
    OpenBox();
    engine::Bitmap chinese = Shot("treasure-box-reward-window-zh.png");
    ASSERT_EQ(english.Width(), chinese.Width());
    const int w = english.Width(), h = english.Height();
    // Compares the middle half of the width in a band from a sixth to a quarter of the height; in
    // a picture 1200 high these are rows 200 to 300. Text that stayed in one language would leave
    // the band nearly the same.
    EXPECT_GT(DifferentPixels(english, chinese, w / 4, h / 6, 3 * w / 4, h / 4), 200) << "the title";
    EXPECT_GT(DifferentPixels(english, chinese, w / 4, 2 * h / 3, 3 * w / 4, 4 * h / 5), 500)
        << "the buttons";
}

}  // namespace
