/*
 * Opens the wallet in a running game and checks its balance text, the count of levels to the next
 * cash reward, its ways out and its drawing. Cash, level and offer are written straight into
 * UserInfo before the window is shown, and the result is read back from the window's nodes by
 * path. The tables of cases share one boot of the game, so each row closes the wallet before the
 * next opens it, and every opening has to pick up the new values and language. No test here asks
 * the server for a balance.
 */
#include "game/windows/WalletWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/data/UserInfo.h"
#include "game/localization/LanguageData.h"
#include "game/localization/LocalizationText.h"
#include "game/ui/UIMaskManager.h"
#include "game/windows/WithdrawWindow.h"
#include "tests/game/windows/WalletScenario.h"

namespace {

// Each name is a node under Panel/Balance with a twin whose name ends in "Part". A currency left
// out of this list would not be checked for staying hidden.
const std::vector<std::string> kCurrencyGroups = {"Yen", "Won", "Dollar", "Rouble", "Indonesia"};

class WalletWindowTest : public WalletFixture {
protected:
    // The half second lets the show animation run; the last test shows the window by itself
    // because it needs to act before that.
    void OpenWallet() {
        Manager().ShowWindow("WalletWindow", WindowParameter(std::int32_t(0)));
        Seconds(0.5);
        ASSERT_TRUE(IsShown("WalletWindow"));
    }
    void CloseWallet() {
        Manager().HideWindow("WalletWindow");
        Seconds(0.5);
    }
    // This one-argument form hides the fixture's Active, so the call inside has to name
    // WalletFixture.
    bool Active(const std::string& path) { return WalletFixture::Active("WalletWindow", path); }
    // A missing node or text gives "(no text)", which cannot be mistaken for an empty label in a
    // failure message.
    std::string Shown(const std::string& path) {
        engine::Node* node = Find("WalletWindow", path);
        auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(no text)";
    }
};

TEST_F(WalletWindowTest, TheBalanceShowsInTheCurrencyOfThePlayersLanguageAndTheFormOpensFrom2000Cents) {
    struct Case {
        const char* locale;
        std::int32_t usd;
        const char* currency;
        const char* shown;
    };
    // Amounts are in US cents. 25 cents show as 250 won or 2500 rupiah, factors of 10 and 100,
    // while yen shows the number of cents unchanged. Dollars keep two decimals, so 5 becomes 0.05.
    // The rows 1999 and 2000 stand on both sides of the limit for withdrawing.
    const Case cases[] = {
        {"en_US", 1999, "Dollar", "19.99"},
        {"en_US", 2000, "Dollar", "20.00"},
        {"ko_KR", 25, "Won", "250<size=64>원</size>"},
        {"ko_KR", 2000, "Won", "20000<size=64>원</size>"},
        {"ru_RU", 25, "Rouble", "<size=64>₽</size>17"},
        {"in_ID", 25, "Indonesia", "<size=80>Rp</size>2500"},
        {"ja_JP", 1999, "Yen", "1999<size=64>円</size>"},
        {"zh_CN", 1234, "Dollar", "12.34"},
        {"zh_TW", 5, "Dollar", "0.05"},
    };
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.usd));
        LanguageData::SetDeviceLocale(c.locale);
        UserInfo::Usd = c.usd;
        OpenWallet();
        for (const std::string& group : kCurrencyGroups) {
            // The comparison runs for every group, so the other four must be hidden as well as the
            // right one shown.
            EXPECT_EQ(Active("Panel/Balance/" + group), group == c.currency) << group;
            EXPECT_EQ(Active("Panel/Balance/" + group + "Part"), group == c.currency) << group;
        }
        EXPECT_EQ(Shown(std::string("Panel/Balance/") + c.currency + "/Txt" + c.currency), c.shown);
        EXPECT_EQ(Active("Panel/CanWithDraw"), c.usd >= 2000);
        EXPECT_EQ(Active("Panel/CannotWithDraw"), c.usd < 2000);
        CloseWallet();
    }
}

TEST_F(WalletWindowTest, TheLevelsToTheNextCashRewardComeFromTheServersOffer) {
    struct Case {
        const char* name;
        std::int32_t curLevel, offerThis, offerType, offerNext;
        const char* levels;
    };
    // The current level counts: from 10 to a cash level of 12 is 12 - 10 + 1 = 3. When the offer
    // is for the current level and its type is cash, the answer is 1 whatever Next says; type 1 is
    // coins, so the third row falls back to Next and gives 3.
    const Case cases[] = {
        {"two levels before the paying one", 10, 12, 2, 12, "3"},
        {"on the level that pays cash", 10, 10, 2, 12, "1"},
        {"this level pays coins, not cash", 10, 10, 1, 12, "3"},
        {"the next cash level is this one", 12, 12, 4, 12, "1"},
    };
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserInfo::CurLevel = c.curLevel;
        UserInfo::passRewardInfo.This = c.offerThis;
        UserInfo::passRewardInfo.Type = c.offerType;
        UserInfo::passRewardInfo.Next = c.offerNext;
        OpenWallet();
        auto* next = Find("WalletWindow", "Panel/TxtNextCash")->GetComponent<LocalizationText>();
        // The inserted number is checked apart from the full sentence, so a wrong count can be
        // told from a wrong template.
        EXPECT_EQ(next->InsertText(), c.levels);
        EXPECT_EQ(Shown("Panel/TxtNextCash"),
                  "Levels to the next cash reward: <color=#E8463AFF>" + std::string(c.levels) + "</color>");
        CloseWallet();
    }
}

TEST_F(WalletWindowTest, TheCloseButtonsHideTheWalletAndWithdrawOpensTheFormInItsPlace) {
    BootGame();
    UserInfo::Usd = 2500;
    for (const char* close : {"Panel/BtnCloseWallet", "Panel/CannotWithDraw/BtnGetIt"}) {
        SCOPED_TRACE(close);
        // The button under CannotWithDraw is there only below 2000 cents, so its turn needs a
        // balance of 100.
        UserInfo::Usd = std::string(close).find("Cannot") != std::string::npos ? 100 : 2500;
        OpenWallet();
        Click("WalletWindow", close);
        Seconds(0.5);
        EXPECT_FALSE(IsShown("WalletWindow"));
        EXPECT_FALSE(IsShown("WithdrawWindow"));
    }
    UserInfo::Usd = 2500;
    OpenWallet();
    Click("WalletWindow", "Panel/CanWithDraw/BtnWithDraw");
    // A second press lands on the wallet while it goes away.
    Click("WalletWindow", "Panel/CanWithDraw/BtnWithDraw");
    Seconds(0.5);
    EXPECT_FALSE(IsShown("WalletWindow"));
    EXPECT_TRUE(IsShown("WithdrawWindow"));
    // The second press must not have disturbed the hiding: the state has to reach Hide, not stop
    // at an animation.
    EXPECT_EQ(Window<UIBaseWindow>("WalletWindow")->DisplayState(), DisplayState::Hide);
}

// In each language the wallet draws its panel, its title, the coin of the currency and a button with a label.
TEST_F(WalletWindowTest, ScreenshotsInEnglishKoreanAndJapanese) {
    BootGame();
    // Above 2000 cents, so the green withdraw button is drawn in every language.
    UserInfo::Usd = 2480;
    std::vector<engine::Bitmap> frames;
    // Where it is drawn while it is shown.
    Box title{};
    for (const char* locale : {"en_US", "ko_KR", "ja_JP"}) {
        SCOPED_TRACE(locale);
        LanguageData::SetDeviceLocale(locale);
        OpenWallet();
        Seconds(0.5);
        frames.push_back(Screenshot(ScreenshotFile(std::string("WalletWindow-") + locale)));
        // The reference holds only until the next push_back, which may move the frames; it is not
        // used beyond this round.
        const engine::Bitmap& frame = frames.back();
        ASSERT_GT(frame.Width(), 0);
        title = ScreenBox("WalletWindow", "Panel/Title/Text", frame.Width());
        const char* coin = std::string(locale) == "ko_KR" ? "WonPart" : std::string(locale) == "ja_JP" ? "YenPart" : "DollarPart";
        // A tolerance of 60 accepts red from 195, green from 140 and blue up to 120.
        EXPECT_GT(Share(frame, ScreenBox("WalletWindow", std::string("Panel/Balance/") + coin, frame.Width()),
                        {255, 200, 60}, 60),
                  0.3)
            << "the gold coin";
        // The share is bounded on both sides: too little white means no letters, too much means a
        // white block in their place.
        const double titleInk = Share(frame, ScreenBox("WalletWindow", "Panel/Title/Text", frame.Width()), {255, 255, 255}, 30);
        EXPECT_GT(titleInk, 0.04) << "the title's letters";
        EXPECT_LT(titleInk, 0.7);
        EXPECT_GT(Share(frame, ScreenBox("WalletWindow", "Panel/CanWithDraw/BtnWithDraw", frame.Width()), {80, 190, 50}, 60),
                  0.3)
            << "the green withdraw button";
        EXPECT_GT(Share(frame, ScreenBox("WalletWindow", "Panel/CanWithDraw/BtnWithDraw/Text", frame.Width()),
                        {255, 255, 255}, 30),
                  0.03)
            << "its label";
        CloseWallet();
    }
    // The title box is the one measured in the last round, used for all frames, so the title must
    // stay in one place across languages.
    EXPECT_GT(Differing(frames[0], frames[1], title), 0.02) << "English and Korean titles look alike";
    EXPECT_GT(Differing(frames[1], frames[2], title), 0.02) << "Korean and Japanese titles look alike";
}

TEST_F(WalletWindowTest, ACloseDuringTheShowAnimationStillClosesIt) {
    BootGame();
    Manager().ShowWindow("WalletWindow", WindowParameter(std::int32_t(0)));
    // Two frames are enough to start the animation and too few to finish it, which the next check
    // confirms.
    Step(2);
    ASSERT_EQ(Window<UIBaseWindow>("WalletWindow")->DisplayState(), DisplayState::Showing);
    Click("WalletWindow", "Panel/BtnCloseWallet");
    Seconds(0.6);
    EXPECT_FALSE(IsShown("WalletWindow"));
    EXPECT_EQ(UIMaskManager::Instance().TouchMaskCount(), 0) << "input must not stay blocked";
}

}  // namespace
