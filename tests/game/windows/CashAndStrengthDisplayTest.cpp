// The counter bar on the result screens: what it shows follows the account every frame, and its buttons
// open the wallet and the strength offer.

#include "game/windows/CashAndStrengthDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "game/localization/Extensions.h"
#include "game/windows/PropWindow.h"
#include "tests/game/windows/ResultFixture.h"

namespace {

// The counter bar sits inside the result window, so its paths are relative to that window.
const std::string Bar = "CashAndStrength/";

class CashAndStrengthDisplayTest : public result_screens::ResultFixture {
protected:
    // An organic player's strength stands still: no reply starts its clock.
    void ShowBar(GameSetup setup = GameSetup().PlayerKind(AnalysisController::OrganicUserType)) {
        // The bar is reached by really losing a level, since it is part of the failed window.
        BootGame(setup);
        Lose();
        Settle();
        ASSERT_TRUE(IsShown("FailedWindow"));
    }
    std::string Shown(const std::string& path) { return TextOf("FailedWindow", Bar + path); }
};

TEST_F(CashAndStrengthDisplayTest, TheCountersFollowTheAccountEveryFrame) {
    ShowBar();
    struct Case {
        std::int32_t usd, strength, maxStrength;
        double leftMilliseconds;
        const char* time;
    };
    // "MAX" depends on strength alone: 6 of 5 shows it even with a second left on the clock. Below
    // the maximum the time is cut to whole seconds, so 61500 ms gives "01:01" and 1199999 ms gives
    // "19:59". Hours are dropped: 3725000 ms is 1 h 2 min 5 s and shows "02:05". A clock at 0 with
    // a point still lacking shows "00:00".
    const Case cases[] = {
        {0, 5, 5, 0, "MAX"},         {1999, 6, 5, 1000, "MAX"},    {2000, 4, 5, 61500, "01:01"},
        {7, 0, 5, 1199999, "19:59"}, {12, 4, 5, 3725000, "02:05"}, {0, 4, 5, 0, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strength) + " of " + std::to_string(c.maxStrength) + ", " +
                     std::to_string(c.leftMilliseconds) + " ms");
        UserInfo::Usd = c.usd;
        UserInfo::Strength = c.strength;
        UserInfo::MaxStrength = c.maxStrength;
        UserInfo::LeftRecoverStrengthMilliseconds = c.leftMilliseconds;
        // The account is written directly and nothing is notified, so one frame must be enough for
        // the bar to read it again.
        Step();
        EXPECT_EQ(Shown("BtnCash/TxtCashCount"), std::to_string(c.usd));
        EXPECT_EQ(Shown("Strength/TxtStrengthCount"), std::to_string(c.strength));
        EXPECT_EQ(Shown("Strength/TxtStrengthTime"), c.time);
    }
}

TEST_F(CashAndStrengthDisplayTest, TheCountersFollowAServerReplyAndTheRegeneration) {
    // The plain setup replaces the organic player, because here a server reply has to start the
    // strength clock.
    ShowBar(GameSetup());
    EXPECT_EQ(Shown("Strength/TxtStrengthTime"), "MAX");
    bool spent = false;
    // Spends a point through the server; the second callback turns a failed request into a test
    // failure with its own message.
    NetManager::Instance().CostStrength([&] { spent = true; }, [] { ADD_FAILURE() << "gonext failed"; });
    ASSERT_TRUE(RunUntil([&] { return spent; }));
    Step();
    // Strength was full, so one point spent leaves the maximum less one and starts the countdown.
    EXPECT_EQ(Shown("Strength/TxtStrengthCount"), std::to_string(UserInfo::MaxStrength - 1));
    // The clock is kept in milliseconds and the formatter takes seconds, hence the division.
    EXPECT_EQ(
        Shown("Strength/TxtStrengthTime"),
        Extensions::ToShortTimeString(static_cast<float>(UserInfo::LeftRecoverStrengthMilliseconds / 1000)));
    EXPECT_NE(Shown("Strength/TxtStrengthTime"), "MAX");

    // What the strength clock does as a point comes back.
    UserInfo::LeftRecoverStrengthMilliseconds = 500;
    // Half a second is cut to "00:00" while the point is still missing, so the bar must not show
    // "MAX" early.
    Step();
    EXPECT_EQ(Shown("Strength/TxtStrengthTime"), "00:00");
    // Adds the point and clears the clock by hand; with strength full again the time gives way to
    // "MAX".
    ++UserInfo::Strength;
    UserInfo::LeftRecoverStrengthMilliseconds = 0;
    Step();
    EXPECT_EQ(Shown("Strength/TxtStrengthCount"), std::to_string(UserInfo::MaxStrength));
    EXPECT_EQ(Shown("Strength/TxtStrengthTime"), "MAX");
}

TEST_F(CashAndStrengthDisplayTest, CashOpensTheWalletAndPlusOffersStrengthEvenAtTheMaximum) {
    ShowBar();
    Click("FailedWindow", Bar + "BtnCash");
    Settle();
    EXPECT_TRUE(IsShown("WalletWindow"));
    // Closes the wallet so that the second click starts from the result screen again.
    Manager().HideWindow("WalletWindow");
    Settle();

    // Sets both to 5, so strength is full and the plus button must still open the offer.
    UserInfo::Strength = UserInfo::MaxStrength = 5;
    Click("FailedWindow", Bar + "Strength/BtnAddStrength");
    Settle();
    ASSERT_TRUE(IsShown("PropWindow"));
    EXPECT_EQ(Window<PropWindow>("PropWindow")->OfferedType(), PropType::Strength);
}

}  // namespace
