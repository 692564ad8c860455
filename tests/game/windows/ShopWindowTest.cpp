// The shop in the whole game: buying props with coins, coins for a video, the prop offer on close, and the
// presses that come while it animates.

#include "game/windows/ShopWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "game/board/GameWindow.h"
#include "game/board/GuideData.h"
#include "game/board/ShowState.h"
#include "game/data/PlayerData.h"
#include "game/data/PropReward.h"
#include "game/windows/PropWindow.h"
#include "tests/game/windows/ShopFixture.h"

namespace {

// Presses the shop's buttons in a booted game and checks the coin balance, the prop counts, the
// tips and the analytics events that follow. A test boots first, then seeds PlayerData, then opens
// the shop, so that the seeding is not mistaken for something the shop did. The prop handed over
// on opening matters on closing: while its count is zero, the close button leads on to the prop
// offer. Some tests play a video on the overlay and close it themselves, and the last ones read
// pixels from a screenshot.
const std::string ShopName = "ShopWindow";

// Ties a prop to its purchase button, the analytics event a purchase must write and the balance it
// must raise. The balance is a pointer to the PlayerData field, so a test can both seed and read
// it through the row.
struct ShopPropRow {
    PropType prop;
    const char* button;
    const char* event;
    IntData* count;
};

// The order matters: tests further down pick rows by index, 0 for undo, 1 for remind and 2 for
// refresh.
const ShopPropRow ShopRows[] = {
    {PropType::Undo, "Panel/UndoRow/BtnPurchaseUndo", "buy_undo", &PlayerData::UndoCount},
    {PropType::Remind, "Panel/RemindRow/BtnPurchaseRemind", "buy_hint", &PlayerData::RemindCount},
    {PropType::Refresh, "Panel/RefreshRow/BtnPurchaseRefresh", "buy_shuffle", &PlayerData::RefreshCount},
};

class ShopWindowTest : public ShopFixture {
protected:
    // Without a prop no window parameter is passed at all, which is different from passing
    // PropType::Null: the shop then keeps the prop of its last showing.
    void OpenShop(std::optional<PropType> prop) {
        Open(ShopName, prop ? std::optional<WindowParameter>(WindowParameter(*prop)) : std::nullopt);
    }
    // Reads the label on screen, so that tests can tell a balance that changed from one that was
    // also redrawn.
    std::string Coin() { return TextOf(ShopName, "Panel/Balance/TxtCoin"); }
};

// Counts the coin change events while it lives.
class ShopCoinChanges {
public:
    // The callback holds this object's address, so the listener must be removed before the object
    // dies; the destructor does that even when a failed assertion leaves the test early.
    ShopCoinChanges() : id(PlayerData::OnChangeCoinCount.Add([this] { ++count; })) {}
    ~ShopCoinChanges() { PlayerData::OnChangeCoinCount.Remove(id); }
    // A copy would carry the same id and remove the listener a second time, while the callback
    // went on counting in the first object.
    ShopCoinChanges(const ShopCoinChanges&) = delete;
    ShopCoinChanges& operator=(const ShopCoinChanges&) = delete;
    // Declared before id, so it is already zero when the listener is registered.
    int count = 0;

private:
    int id;
};

class ShopPurchaseTest : public ShopWindowTest, public testing::WithParamInterface<ShopPropRow> {};

TEST_P(ShopPurchaseTest, TheLastHundredCoinsBuyOneAndNinetyNineBuyNothing) {
    const ShopPropRow& row = GetParam();
    BootShop();
    // A prop costs 100: the first press takes 199 to 99, and the second finds one coin too few and
    // must change nothing. Seeded before coinChanges exists, so this change is not counted.
    PlayerData::CoinCount.SetValue(199);
    row.count->SetValue(0);
    ShopCoinChanges coinChanges;
    OpenShop(row.prop);
    EXPECT_EQ(Coin(), "199");

    Click(ShopName, row.button);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 99);
    EXPECT_EQ(row.count->Value(), 1);
    EXPECT_EQ(coinChanges.count, 1);
    EXPECT_EQ(Coin(), "99");
    EXPECT_EQ(Tips(), std::vector<std::string>{"Purchase successful!"});
    EXPECT_EQ(State(ShopName), DisplayState::Show) << "the shop stays open after a purchase";

    Click(ShopName, row.button);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 99);
    EXPECT_EQ(row.count->Value(), 1);
    EXPECT_EQ(coinChanges.count, 1);
    EXPECT_EQ(Coin(), "99");
    // Only the newest tip is compared, because the one from the purchase may still be on screen.
    EXPECT_EQ(Tips().back(), "Not enough coins.");

    std::vector<std::string> shopEvents;
    for (const std::string& event : EventNames())
        if (event.rfind("buy_", 0) == 0) shopEvents.push_back(event);
    EXPECT_EQ(shopEvents, (std::vector<std::string>{row.event, "buy_fail"}));
    for (const ShopPropRow& other : ShopRows)
        if (other.prop != row.prop) {
            // The test seeds only its own prop, so the other two must still hold the 6 that a new
            // player starts with.
            EXPECT_EQ(other.count->Value(), 6) << other.event;
        }
}

// Cuts the four characters of buy_ off the event, which leaves undo, hint and shuffle as the case
// names.
INSTANTIATE_TEST_SUITE_P(EachProp, ShopPurchaseTest, testing::ValuesIn(ShopRows),
                         [](const auto& p) { return std::string(p.param.event).substr(4); });

TEST_F(ShopWindowTest, APurchaseIsStillThereAfterTheGameRestarts) {
    BootShop();
    PlayerData::CoinCount.SetValue(250);
    OpenShop(PropType::Refresh);
    // Two purchases take 250 coins to 50 and raise refresh and undo from 6 to 7; remind, not
    // bought, stays at 6 after the restart.
    Click(ShopName, ShopRows[2].button);
    Click(ShopName, ShopRows[0].button);
    Stop();

    BootShop();
    EXPECT_EQ(PlayerData::CoinCount.Value(), 50);
    EXPECT_EQ(PlayerData::RefreshCount.Value(), 7);
    EXPECT_EQ(PlayerData::UndoCount.Value(), 7);
    EXPECT_EQ(PlayerData::RemindCount.Value(), 6);
}

struct ShopLocaleTips {
    const char* locale;
    const char* title;
    const char* shortOfCoins;
    const char* noVideo;
};

class ShopLanguageTest : public ShopWindowTest, public testing::WithParamInterface<ShopLocaleTips> {};

TEST_P(ShopLanguageTest, TheShopAndItsTipsSpeakTheDevicesLanguage) {
    // With ads off there is no video to offer, and BootShop does not wait for one. Together with a
    // balance of zero this makes both presses below fail, each with its own tip.
    BootShop(GameSetup().Locale(GetParam().locale).Ads(DesktopAndroidLayer::Ads::None));
    PlayerData::CoinCount.SetValue(0);
    OpenShop(PropType::Undo);
    EXPECT_EQ(TextOf(ShopName, "Panel/Title/TxtTitle"), GetParam().title);
    Click(ShopName, ShopRows[0].button);
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    // Tips come oldest first, so the order also shows which press caused which text.
    EXPECT_EQ(Tips(), (std::vector<std::string>{GetParam().shortOfCoins, GetParam().noVideo}));
    EXPECT_EQ(PlayerData::CoinCount.Value(), 0);
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShopLanguageTest,
    testing::Values(ShopLocaleTips{"en_US", "Shop", "Not enough coins.",
                                   "No video is available right now. Please try again later."},
                    ShopLocaleTips{
                        "ja_JP", "ショップ", "コインが足りません。",
                        "現在視聴できる動画がありません。しばらくしてからもう一度お試しください。"},
                    ShopLocaleTips{"ru_RU", "Магазин", "Недостаточно монет.",
                                   "Сейчас нет доступных видео. Попробуйте позже."}),
    [](const auto& p) { return std::string(p.param.locale); });

TEST_F(ShopWindowTest, AWatchedCoinVideoPaysAHundredCoinsOnce) {
    BootShop();
    PlayerData::CoinCount.SetValue(30);
    // Made after the balance is set to 30, so the one change expected below is the payment that
    // brings it to 130.
    ShopCoinChanges coinChanges;
    OpenShop(std::nullopt);
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    Seconds(1);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 130);
    EXPECT_EQ(coinChanges.count, 1);
    EXPECT_EQ(Coin(), "130");
    EXPECT_EQ(Tips(), std::vector<std::string>{"Purchase successful!"});
    EXPECT_EQ(EventCount("ad_video"), 1);
    // Coins from a video are not a purchase: a position of 0 would mean that the name starts with
    // buy_.
    for (const std::string& event : EventNames()) EXPECT_NE(event.rfind("buy_", 0), 0u) << event;

    // The ad layer telling of the same reward again pays nothing more.
    AdController::OnUserRewarded();
    Step();
    EXPECT_EQ(PlayerData::CoinCount.Value(), 130);
}

TEST_F(ShopWindowTest, ASecondPressWhileTheVideoPlaysPaysOnlyThatVideo) {
    // Real ads keep the video on the overlay until it is closed, which gives the second press a
    // playing video to land on.
    BootShop(GameSetup().Ads(DesktopAndroidLayer::Ads::Real));
    PlayerData::CoinCount.SetValue(0);
    OpenShop(std::nullopt);
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    // Half a second past the full length, so the video counts as watched before it is closed. A
    // second payment would make the balance 200 instead of 100.
    Seconds(DesktopAndroidLayer::RewardedSeconds + 0.5);
    CloseVideo();
    Seconds(1);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 100);
    EXPECT_EQ(EventCount("ad_video"), 1);
}

TEST_F(ShopWindowTest, ACoinVideoClosedEarlyPaysNothingAndAWholeOnePaysOnce) {
    BootShop(GameSetup().Ads(DesktopAndroidLayer::Ads::Real));
    PlayerData::CoinCount.SetValue(0);
    OpenShop(std::nullopt);
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    ASSERT_NE(Overlay(), nullptr);
    ASSERT_TRUE(Overlay()->IsVideoShowing());
    // The close has to come before RewardedSeconds are over, otherwise the video would earn its
    // reward and the checks below would fail.
    Seconds(2);
    CloseVideo();
    Seconds(1);
    EXPECT_FALSE(Overlay()->IsVideoShowing());
    EXPECT_EQ(PlayerData::CoinCount.Value(), 0);
    EXPECT_EQ(Coin(), "0");
    EXPECT_TRUE(Tips().empty());

    // The next video is not there as soon as the last one closes. Pressing before it is ready
    // would bring a tip instead of a video.
    ASSERT_TRUE(RunUntil([] { return AdController::IsRewardedAdReady(); }));
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    Seconds(DesktopAndroidLayer::RewardedSeconds + 0.5);
    CloseVideo();
    Seconds(1);
    EXPECT_EQ(PlayerData::CoinCount.Value(), 100);
    EXPECT_EQ(Coin(), "100");
    EXPECT_EQ(State(ShopName), DisplayState::Show);
}

// One closing of the shop. The prop is what the shop is opened for, while undoCount is always
// written to undo, also in rows that open it for something else.
struct ShopCloseCase {
    const char* name;
    PropType prop;
    std::int32_t undoCount;
    bool offers;
};

class ShopCloseTest : public ShopWindowTest, public testing::WithParamInterface<ShopCloseCase> {};

TEST_P(ShopCloseTest, ClosingOffersThePropThatSentThePlayerOnlyWhileItIsAtZero) {
    BootShop();
    PlayerData::UndoCount.SetValue(GetParam().undoCount);
    OpenShop(GetParam().prop);
    Click(ShopName, "Panel/BtnClose");
    EXPECT_TRUE(Gone(ShopName));
    if (!GetParam().offers) {
        EXPECT_FALSE(IsShown("PropWindow"));
        return;
    }
    // The offer comes after the shop has gone, so it is waited for rather than checked at once.
    ASSERT_TRUE(RunUntil([&] { return IsShown("PropWindow"); }));
    auto* offer = Window<PropWindow>("PropWindow");
    EXPECT_EQ(offer->OfferedType(), GetParam().prop);
    EXPECT_EQ(TextOf("PropWindow", "Panel/Reward/Badge/TxtRewardCount"), "1");
}

// In the third row undo is at zero but the shop was opened for remind, which still has its
// starting 6, so nothing is offered. In the last row no prop sent the player, so the empty undo
// does not matter either.
INSTANTIATE_TEST_SUITE_P(Cases, ShopCloseTest,
                         testing::Values(ShopCloseCase{"UndoAtZero", PropType::Undo, 0, true},
                                         ShopCloseCase{"UndoLeft", PropType::Undo, 1, false},
                                         ShopCloseCase{"OtherPropAtZeroIsNotAsked", PropType::Remind, 0,
                                                       false},
                                         ShopCloseCase{"FromHomeFirstTime", PropType::Null, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShopWindowTest, AfterBuyingTheMissingPropClosingSimplyCloses) {
    BootShop();
    // Exactly the price of one: the purchase lifts remind from 0 to 1, and closing then finds
    // nothing missing.
    PlayerData::CoinCount.SetValue(100);
    PlayerData::RemindCount.SetValue(0);
    OpenShop(PropType::Remind);
    Click(ShopName, ShopRows[1].button);
    Click(ShopName, "Panel/BtnClose");
    EXPECT_TRUE(Gone(ShopName));
    // An offer would open only after the shop has gone, so the test gives it a second to appear
    // before saying that it did not.
    Seconds(1);
    EXPECT_FALSE(IsShown("PropWindow"));
}

TEST_F(ShopWindowTest, TheShopOpenedWithoutAPropKeepsThePropOfItsLastShowing) {
    BootShop();
    PlayerData::RefreshCount.SetValue(0);
    OpenShop(PropType::Refresh);
    Click(ShopName, "Panel/BtnClose");
    ASSERT_TRUE(RunUntil([&] { return State("PropWindow") == DisplayState::Show; }));
    Click("PropWindow", "Panel/BtnClose");
    // The first offer must be gone before the second round, so that the wait at the end can only
    // be met by a new showing.
    ASSERT_TRUE(Gone("PropWindow"));

    // Refresh is still at zero because the offer was closed without taking it. That is why the
    // remembered prop leads to the same offer again.
    OpenShop(std::nullopt);
    EXPECT_EQ(Window<ShopWindow>(ShopName)->SourcePropType(), PropType::Refresh);
    Click(ShopName, "Panel/BtnClose");
    ASSERT_TRUE(RunUntil([&] { return State("PropWindow") == DisplayState::Show; }));
    EXPECT_EQ(Window<PropWindow>("PropWindow")->OfferedType(), PropType::Refresh);
}

TEST_F(ShopWindowTest, PressesDuringTheShowAndHideAnimationsBuyNothing) {
    BootShop();
    PlayerData::CoinCount.SetValue(500);
    // Shown directly, since Open would wait until the show animation is over and the presses have
    // to come before that.
    Manager().ShowWindow(ShopName, WindowParameter(PropType::Undo));
    Step();
    ASSERT_EQ(State(ShopName), DisplayState::Showing);
    Click(ShopName, ShopRows[0].button);
    Click(ShopName, "Panel/CoinRow/BtnPurchaseCoin");
    ASSERT_EQ(State(ShopName), DisplayState::Showing) << "the presses must land during the show animation";
    ASSERT_TRUE(RunUntil([&] { return State(ShopName) == DisplayState::Show; }));
    EXPECT_EQ(PlayerData::CoinCount.Value(), 500);
    EXPECT_EQ(PlayerData::UndoCount.Value(), 6);

    Click(ShopName, "Panel/BtnClose");
    ASSERT_EQ(State(ShopName), DisplayState::Hiding);
    // With 500 coins the purchase could be paid for, so only the hide animation can be what stops
    // it.
    Click(ShopName, ShopRows[1].button);
    EXPECT_TRUE(Gone(ShopName));
    EXPECT_EQ(PlayerData::CoinCount.Value(), 500);
    EXPECT_EQ(PlayerData::RemindCount.Value(), 6);
    // No tip at all means that the presses were ignored, not handled and then refused.
    EXPECT_TRUE(Tips().empty());
}

TEST_F(ShopWindowTest, TheBoardsEmptyHintButtonOpensTheShopThatOffersAHint) {
    BootShop(GameSetup().Level(5));
    PassGuides();
    // Set before the board opens, so the button is met with no hints left and leads to the shop
    // instead of using one.
    PlayerData::RemindCount.SetValue(0);
    OpenBoard();
    Click("GameWindow", "Props/RemindHolder/BtnRemind");
    ASSERT_TRUE(RunUntil([&] { return State(ShopName) == DisplayState::Show; }));
    EXPECT_EQ(Window<ShopWindow>(ShopName)->SourcePropType(), PropType::Remind);
    Click(ShopName, "Panel/BtnClose");
    ASSERT_TRUE(RunUntil([&] { return State("PropWindow") == DisplayState::Show; }));
    EXPECT_EQ(Window<PropWindow>("PropWindow")->OfferedType(), PropType::Remind);
}

struct ShopShot {
    const char* locale;
    const char* title;
};

class ShopScreenshotTest : public ShopWindowTest, public testing::WithParamInterface<ShopShot> {};

TEST_P(ShopScreenshotTest, TheShopOverTheBoard) {
    BootShop(GameSetup().Locale(GetParam().locale).Level(5));
    PassGuides();
    PlayerData::CoinCount.SetValue(1250);
    OpenBoard();
    OpenShop(PropType::Undo);
    Seconds(0.5);
    EXPECT_EQ(TextOf(ShopName, "Panel/Title/TxtTitle"), GetParam().title);
    EXPECT_EQ(Coin(), "1250");
    const engine::Bitmap shot = Screenshot(std::filesystem::path(TILEMATCH_PACKAGE_DIR).parent_path() /
                                           ("shop-window-" + std::string(GetParam().locale) + ".png"));
    ASSERT_GT(shot.Width(), 0);
    // Takes positions as fractions of the picture, so the checks do not depend on its size. Both
    // must be below 1, because 1.0 would name the column or row just past the last.
    auto at = [&](double fx, double fy) {
        return shot.Pixel(int(fx * shot.Width()), int(fy * shot.Height()));
    };
    // The panel's cream body fills the middle; the popup mask darkens the board around it.
    const std::uint8_t* body = at(0.5, 0.55);
    EXPECT_GT(body[0], 200);
    EXPECT_GT(body[1], 200);
    const std::uint8_t* masked = at(0.02, 0.5);
    // The three channels must add up to less than 360, an average below 120 each, while the body
    // of the panel has red and green above 200.
    EXPECT_LT(int(masked[0]) + masked[1] + masked[2], 3 * 120);
    // Each of the four rows has its white button label or price drawn on a coloured button.
    for (double fy : {0.387, 0.494, 0.601, 0.708}) {
        int bright = 0;
        // Walks across the button in about 36 steps. At least three of them must hit a nearly
        // white pixel, with every channel above 235, so a single stray bright dot is not taken for
        // a label.
        for (double fx = 0.66; fx < 0.84; fx += 0.005) {
            const std::uint8_t* p = at(fx, fy);
            bright += p[0] > 235 && p[1] > 235 && p[2] > 235;
        }
        EXPECT_GT(bright, 2) << "no label on the button of the row at " << fy;
    }
}

// The case names are the first two letters of the locale, en and ja, so two locales of one
// language would clash here.
INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenshotTest,
                         testing::Values(ShopShot{"en_US", "Shop"}, ShopShot{"ja_JP", "ショップ"}),
                         [](const auto& p) { return std::string(p.param.locale).substr(0, 2); });

}  // namespace
