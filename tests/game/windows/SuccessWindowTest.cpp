// The level-won window against a real game server: the stars, the treasure-box bar, the level reward, the
// pass report and the strength point that the next level costs.

#include "game/windows/SuccessWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "game/data/PlayerData.h"
#include "game/windows/FlyStengthIcon.h"
#include "game/windows/PropWindow.h"
#include "tests/game/windows/ResultFixture.h"

namespace {

using result_screens::CostStrengthPath;
using result_screens::PassMissionPath;

// Plays the level-won window from the win to its closing and compares four views of each step:
// what the window shows, the stored player data, the account on the server and the number of
// requests the gate let through. A test boots a game, wins with a chosen number of stars, and
// steps frames until the stars are added, because the buttons do nothing before that. Request
// counts run on from the boot, so a test either expects the total or takes a baseline first. Tests
// with an organic player run the same window without its pass and strength requests.
class SuccessWindowTest : public result_screens::ResultFixture {
protected:
    SuccessWindow& Success() { return *Window<SuccessWindow>("SuccessWindow"); }
    // Through the star flight and the count-up, to where the buttons answer.
    void WaitStarsAdded() {
        // A fatal assertion in a helper ends just the helper, so after a timeout of 600 steps the
        // calling test still runs on and reports its own failures too.
        ASSERT_TRUE(RunUntil([&] { return Success().AddedStar(); }, 600));
    }
    float Bar() {
        // The slider holds a float; the bar test casts it to int to compare whole stars.
        return Find("SuccessWindow", "Panel/Box/StarSlider")->GetComponent<engine::Slider>()->Value();
    }
    std::string BarText() { return TextOf("SuccessWindow", "Panel/Box/StarSlider/TxtStar"); }
};

TEST_F(SuccessWindowTest, NextSpendsOneStrengthOnTheServerFliesTheIconAndOpensTheNextLevel) {
    BootGame(GameSetup().Level(3));
    PlayLevel();
    // Taken before the win, so that both the client's level and the server's can be measured
    // against the level that was played.
    const Account started = ServerAccount();
    Win(3);
    WaitStarsAdded();
    // The pass is answered some frames after the win. Waiting for the client's level to move keeps
    // the strength values read below apart from that reply.
    ASSERT_TRUE(RunUntil([&] { return UserInfo::CurLevel == started.Level + 1; }))
        << "the server heard of the pass";
    EXPECT_EQ(ServerAccount().Level, started.Level + 1);
    EXPECT_EQ(PlayerData::CurLevelId.Value(), 4);

    // Client and server strength are each read before the press and compared with their own
    // earlier value, so the test needs no fixed starting strength.
    const std::int32_t strength = UserInfo::Strength;
    const std::int32_t serverStrength = ServerAccount().Strength;
    FlyStengthIcon* icon = FlyStengthIcon::Instance.Get();
    ASSERT_NE(icon, nullptr);
    // The flight hangs the icon under another parent. Its first parent is kept here to check at
    // the end that the icon was put back.
    engine::Node* home = icon->GetNode()->Parent();
    engine::Node* target = Find("SuccessWindow", "Panel/BtnNext/StrengthTo");
    Click("SuccessWindow", "Panel/BtnNext");
    ASSERT_TRUE(RunUntil([&] { return icon->IsFlying(); }));
    EXPECT_EQ(icon->GetNode()->Parent(), target) << "the icon flies to the next button";
    EXPECT_TRUE(InputBlocked()) << "input waits for the flight";
    EXPECT_TRUE(IsShown("SuccessWindow")) << "the board opens once the icon has arrived";
    // Both conditions are needed: the window may be gone while the icon still flies, and the
    // parent check below holds only after the landing.
    ASSERT_TRUE(RunUntil([&] { return !IsShown("SuccessWindow") && !icon->IsFlying(); }));
    Settle();

    EXPECT_EQ(UserInfo::Strength, strength - 1);
    EXPECT_EQ(ServerAccount().Strength, serverStrength - 1);
    EXPECT_EQ(ServerAccount().PlayingLevel, started.Level + 1)
        << "the server counts the next level as started";
    EXPECT_EQ(gate->Count(CostStrengthPath), 2) << "the first level's and this one's";
    EXPECT_TRUE(IsShown("GameWindow"));
    ASSERT_TRUE(Window<GameWindow>("GameWindow")->CurrentLevel().has_value());
    EXPECT_EQ(Window<GameWindow>("GameWindow")->CurrentLevel()->level, 4);
    EXPECT_EQ(icon->GetNode()->Parent(), home) << "the icon is back in its bar";
    EXPECT_TRUE(RunUntil([&] { return !InputBlocked(); }, 120)) << "input comes back once the tiles are in";
}

TEST_F(SuccessWindowTest, ADoublePressOfNextSpendsOneStrengthPoint) {
    BootGame();
    PlayLevel(false);
    Win(2);
    WaitStarsAdded();
    // Counted after the first level has paid for its own start, so the difference at the end
    // belongs to the presses below.
    const int before = gate->Count(CostStrengthPath);
    // The second press lands while the first one's request is still out.
    gate->Hold(CostStrengthPath);
    Click("SuccessWindow", "Panel/BtnNext");
    Click("SuccessWindow", "Panel/BtnNext");
    // The third press goes straight to the handler, so the handler itself has to refuse it,
    // whatever the button or a touch mask lets through.
    Success().OnClickNext();
    gate->Open(CostStrengthPath);
    ASSERT_TRUE(RunUntil([&] { return !IsShown("SuccessWindow"); }));
    Settle();
    // Three presses, one request: the held answer leaves the window open long enough for the
    // repeats to count if they were accepted.
    EXPECT_EQ(gate->Count(CostStrengthPath), before + 1);
    EXPECT_TRUE(IsShown("GameWindow"));
}

TEST_F(SuccessWindowTest, ButtonsDoNothingDuringTheStarFlightAndTheCountUp) {
    BootGame();
    PlayLevel();
    // Three stored stars and three earned make six, short of the nine that open the treasure box,
    // so no second window gets in the way of the button checks.
    PlayerData::BoxStarCount.SetValue(3);
    Win(3);
    Step(2);
    // Pressed through the show's touch mask, then past it straight at the handlers.
    Click("SuccessWindow", "Panel/BtnNext");
    Click("SuccessWindow", "Panel/BtnMain");
    Success().OnClickNext();
    Success().OnClickMain();
    // The window reaches its Show state before the count-up is over. The test stops in that gap to
    // press again, since a guard on the display state alone would let these presses through.
    ASSERT_TRUE(RunUntil([&] { return Success().DisplayState() == DisplayState::Show; }, 600));
    ASSERT_FALSE(Success().AddedStar()) << "the count-up runs after the show";
    EXPECT_TRUE(InputBlocked()) << "the count-up blocks input";
    Success().OnClickNext();
    Success().OnClickMain();
    WaitStarsAdded();
    EXPECT_TRUE(IsShown("SuccessWindow"));
    EXPECT_TRUE(IsShown("GameWindow"));
    // Had an early press on next been accepted, a second strength request would show here; an
    // early press on home would have closed the two windows checked above.
    EXPECT_EQ(gate->Count(CostStrengthPath), 1) << "only the first level's";
    EXPECT_FALSE(InputBlocked());

    Click("SuccessWindow", "Panel/BtnMain");
    Settle();
    EXPECT_FALSE(IsShown("SuccessWindow"));
    EXPECT_FALSE(IsShown("GameWindow")) << "home leaves the board";
    EXPECT_EQ(gate->Count(CostStrengthPath), 1) << "going home costs nothing";
}

TEST_F(SuccessWindowTest, InputDuringTheHideDoesNotStartASecondLevel) {
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    PlayLevel(false);
    Win(1);
    WaitStarsAdded();
    Click("SuccessWindow", "Panel/BtnNext");
    // For an organic player there is no strength request to wait for, so the hide has begun by the
    // time the click returns.
    ASSERT_EQ(Success().DisplayState(), DisplayState::Hiding);
    // Read after the accepted press, so that a further change can come just from the two handler
    // calls below.
    const int level = PlayerData::CurLevelId.Value();
    Success().OnClickNext();
    Success().OnClickMain();
    Settle();
    EXPECT_TRUE(IsShown("GameWindow")) << "home was not taken during the hide";
    EXPECT_EQ(PlayerData::CurLevelId.Value(), level);
}

TEST_F(SuccessWindowTest, TheEarnedStarsCountIntoTheTreasureBoxBar) {
    // Each row gives the stored stars, the stars won and the distinct values the bar must pass
    // through. With 7 stored and 3 won the sum 10 is cut to 9 and the bar runs 7, 8, 9; with 40
    // stored the bar begins at 9 and has nowhere to go.
    struct Case {
        const char* name;
        int boxStars;
        int earned;
        // The bar's values one after another, from the show on.
        std::vector<int> bar;
        bool opensBox;
    };
    const Case cases[] = {
        {"no stars", 4, 0, {4}, false},
        {"seven and three open the box", 7, 3, {7, 8, 9}, true},
        {"nine already opens at once", 9, 1, {9}, true},
        {"a damaged count starts from the edge", 40, 2, {9}, true},
    };
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::BoxStarCount.SetValue(c.boxStars);
        const int level = PlayerData::CurLevelId.Value();
        Win(c.earned);
        Step();
        // The first stars are the earned ones: with one star won, Star1 has its flying star and
        // glow, while Star2 and Star3 have neither.
        for (int i = 0; i < 3; ++i) {
            const std::string slot = "Panel/Stars/Star" + std::to_string(i + 1);
            EXPECT_EQ(Active("SuccessWindow", slot + "/FlyStar"), i < c.earned) << slot;
            EXPECT_EQ(Active("SuccessWindow", slot + "/Glow"), i < c.earned) << slot;
        }
        // Storing does not wait for the animation. For 4 and 0 the stored count is 4; for 40 and 2
        // it is min(9, 42), which is 9.
        EXPECT_EQ(PlayerData::BoxStarCount.Value(), std::min(9, c.boxStars + c.earned)) << "stored at once";
        EXPECT_EQ(PlayerData::CurLevelId.Value(), level + 1) << "the level advances in the show";

        // Seeded with the value at the show, then extended when the whole number changes. The list
        // is therefore the same however many frames the bar rests on each star.
        std::vector<int> seen{static_cast<int>(Bar())};
        for (int frame = 0; frame < 600 && !Success().AddedStar(); ++frame) {
            Step();
            if (static_cast<int>(Bar()) != seen.back()) seen.push_back(static_cast<int>(Bar()));
        }
        ASSERT_TRUE(Success().AddedStar());
        Settle();
        EXPECT_EQ(seen, c.bar);
        EXPECT_EQ(BarText(), std::to_string(c.bar.back()) + " / 9");
        EXPECT_EQ(IsShown("TreasureBoxRewardWindow"), c.opensBox);
        if (c.opensBox) {
            // Opening the box empties the stored count at once, while the bar's text still reads 9
            // / 9. The bar drops to 0 after the reward is collected and the box has closed.
            EXPECT_EQ(PlayerData::BoxStarCount.Value(), 0);
            Click("TreasureBoxRewardWindow", "Panel/BtnSingleCollect");
            Settle();
            EXPECT_FALSE(IsShown("TreasureBoxRewardWindow"));
            EXPECT_EQ(static_cast<int>(Bar()), 0);
            EXPECT_EQ(BarText(), "0 / 9");
        }
        // The next row wins again in the same game, so the window must be closed before its stars
        // are set.
        Manager().HideWindow("SuccessWindow");
        Settle();
    }
}

// The window may be taken away while its stars still count into the bar (the game hides every popup when
// it goes home, for one): the count-up ends with it and frees the input it held.
TEST_F(SuccessWindowTest, HidingTheWindowDuringTheCountUpEndsItAndFreesInput) {
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    // From the show through the star flight and the count-up, a frame apart at the start and then wider.
    for (int frames = 0; frames < 150; frames += frames < 40 ? 1 : 10) {
        SCOPED_TRACE("hidden after " + std::to_string(frames) + " frames");
        // Two and three make five, so the bar never fills and no treasure box opens during the
        // sweep.
        PlayerData::BoxStarCount.SetValue(2);
        Win(3);
        Step(frames);
        Manager().HideWindow("SuccessWindow");
        // Three seconds give a count-up that outlived its window time to show itself, by blocking
        // input again or bringing the window back.
        Seconds(3);
        ASSERT_FALSE(IsShown("SuccessWindow"));
        ASSERT_FALSE(InputBlocked());
    }
}

TEST_F(SuccessWindowTest, TheRewardIsTheServersCashOfferOnlyForItsLevelAndOtherwiseCoins) {
    struct Case {
        const char* name;
        // The offer as the account holds it, for the level played or for another one.
        std::int32_t type;
        // When false, the offer is written for the level after the current one, which must count
        // as no cash offer.
        bool offerForThisLevel;
        bool showsCash;
    };
    const Case cases[] = {
        {"cash for this level", 2, true, true},
        {"cash for another level", 2, false, false},
        {"coins offered", 1, true, false},
        {"strength offered", 4, true, false},
    };
    BootGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayLevel(false);
        // The offer is put straight into the client's user data, after the level has started and
        // before the win that reads it.
        UserInfo::passRewardInfo.Type = c.type;
        UserInfo::passRewardInfo.Amount = 37;
        UserInfo::passRewardInfo.This = UserInfo::CurLevel + (c.offerForThisLevel ? 0 : 1);
        const std::int64_t coins = PlayerData::CoinCount.Value();
        const int passes = gate->Count(PassMissionPath);
        Win(3);
        Step();
        EXPECT_EQ(Active("SuccessWindow", "Panel/Reward/Cash"), c.showsCash);
        EXPECT_EQ(Active("SuccessWindow", "Panel/Reward/Coin"), !c.showsCash);
        if (c.showsCash) {
            EXPECT_EQ(TextOf("SuccessWindow", "Panel/Reward/Cash/TxtCash"), "37");
            EXPECT_EQ(PlayerData::CoinCount.Value(), coins) << "cash pays no coins";
        } else {
            // The coin reward is drawn from 15 to 20, both ends included. The text is compared
            // with the coins really added, so the shown and the paid amount cannot drift apart.
            const std::int64_t paid = PlayerData::CoinCount.Value() - coins;
            EXPECT_GE(paid, 15);
            EXPECT_LE(paid, 20);
            EXPECT_EQ(TextOf("SuccessWindow", "Panel/Reward/Coin/TxtCoin"), std::to_string(paid));
        }
        // This must be read before the pass is answered; read later, it would already hold the new
        // level and the wait for one more would time out.
        const std::int32_t level = UserInfo::CurLevel;
        ASSERT_TRUE(RunUntil([&] { return UserInfo::CurLevel == level + 1; })) << "the pass was answered";
        // The gate's count grows over the four cases, hence the difference: each win reports one
        // pass, whatever the reward was.
        EXPECT_EQ(gate->Count(PassMissionPath) - passes, 1);
        Manager().HideWindow("SuccessWindow");
        Settle();
    }
}

TEST_F(SuccessWindowTest, AnOrganicPlayerGetsCoinsAndNeverAsksTheServer) {
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    // A cash offer for exactly this level is the strongest case: even then the organic player must
    // see coins.
    UserInfo::passRewardInfo.Type = 2;
    UserInfo::passRewardInfo.This = UserInfo::CurLevel;
    // Both paths are summed from before the win to after the next level has opened, so one request
    // of either kind breaks the comparison at the end.
    const int requests = gate->Count(PassMissionPath) + gate->Count(CostStrengthPath);
    Win(3);
    Step();
    EXPECT_FALSE(Active("SuccessWindow", "Panel/Reward/Cash"));
    EXPECT_TRUE(Active("SuccessWindow", "Panel/Reward/Coin"));
    WaitStarsAdded();
    Click("SuccessWindow", "Panel/BtnNext");
    Settle();
    EXPECT_FALSE(IsShown("SuccessWindow"));
    EXPECT_TRUE(IsShown("GameWindow")) << "an organic player plays on without strength";
    EXPECT_EQ(gate->Count(PassMissionPath) + gate->Count(CostStrengthPath), requests);
}

TEST_F(SuccessWindowTest, TheServerPaysTheCashOfferedForTheLevelOnce) {
    BootGame();
    // The economy's first cash level is the second.
    PlayLevel(false);
    // A win with no stars still passes the level, which moves the account on to level 2.
    Win(0);
    WaitStarsAdded();
    ASSERT_TRUE(RunUntil([&] { return UserInfo::CurLevel == 2; }));
    Manager().HideWindow("SuccessWindow");
    Settle();
    ASSERT_EQ(UserInfo::passRewardInfo.Type, 2) << "the economy's offer for the second level";
    ASSERT_EQ(UserInfo::passRewardInfo.This, UserInfo::CurLevel);
    // Amount and balance are kept before the win, because the reply to a pass brings the offer for
    // the following level and may replace this one.
    const std::int32_t amount = UserInfo::passRewardInfo.Amount;
    const std::int32_t usd = ServerAccount().Usd;
    PlayLevel(false);
    Win(3);
    Step();
    EXPECT_EQ(TextOf("SuccessWindow", "Panel/Reward/Cash/TxtCash"), std::to_string(amount));
    WaitStarsAdded();
    Settle();
    // The server's balance, the client's copy and the text on the counter must agree. Paying the
    // offer twice would show as usd plus twice the amount.
    EXPECT_EQ(ServerAccount().Usd, usd + amount);
    EXPECT_EQ(UserInfo::Usd, usd + amount);
    EXPECT_EQ(TextOf("SuccessWindow", "CashAndStrength/BtnCash/TxtCashCount"), std::to_string(usd + amount))
        << "the counter bar follows the reply";
}

TEST_F(SuccessWindowTest, AFailedPassOpensTheErrorWindowAndItsRetryReportsThePass) {
    BootGame();
    PlayLevel(false);
    const std::int32_t level = UserInfo::CurLevel;
    gate->FailNext(PassMissionPath, 1, 500);
    Win(2);
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    // A failed pass must not move the client's level on; that happens after the retry has been
    // answered.
    EXPECT_EQ(UserInfo::CurLevel, level);
    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return UserInfo::CurLevel == level + 1; }));
    // The gate counts the failed request as well, so the failure and its retry make two.
    EXPECT_EQ(gate->Count(PassMissionPath), 2);
    EXPECT_EQ(ServerAccount().Level, level + 1);
    EXPECT_FALSE(NetManager::Instance().WaitsForRetry());
}

TEST_F(SuccessWindowTest, AFailedStrengthRequestOpensTheErrorWindowAndItsRetryOpensTheLevel) {
    BootGame();
    PlayLevel(false);
    Win(1);
    WaitStarsAdded();
    // The pass is settled before the account is read, so the strength compared at the end differs
    // by the next level's cost alone.
    Settle();
    const Account before = ServerAccount();
    gate->FailNext(CostStrengthPath, 1, 503);
    Click("SuccessWindow", "Panel/BtnNext");
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    Settle();
    EXPECT_TRUE(IsShown("SuccessWindow")) << "the window waits for the retry";
    // A failed request is not the same as having no strength, so the window that offers strength
    // must stay closed.
    EXPECT_FALSE(IsShown("PropWindow"));
    NetManager::Instance().Retry();
    ASSERT_TRUE(RunUntil([&] { return !IsShown("SuccessWindow"); }));
    Settle();
    EXPECT_TRUE(IsShown("GameWindow"));
    EXPECT_EQ(gate->Count(CostStrengthPath), 3) << "the first level's, the failed one and its retry";
    EXPECT_EQ(ServerAccount().Strength, before.Strength - 1);
}

TEST_F(SuccessWindowTest, WithNoStrengthNextOffersStrengthAndStartsNoLevel) {
    BootGame();
    PlayLevel(false);
    Win(3);
    WaitStarsAdded();
    Settle();
    // Only the client's value is set to zero. The unchanged request count below shows that the
    // window decides on it without asking the server.
    UserInfo::Strength = 0;
    const int level = PlayerData::CurLevelId.Value();
    Click("SuccessWindow", "Panel/BtnNext");
    Settle();
    ASSERT_TRUE(IsShown("PropWindow"));
    EXPECT_EQ(Window<PropWindow>("PropWindow")->OfferedType(), PropType::Strength);
    EXPECT_TRUE(IsShown("SuccessWindow"));
    EXPECT_EQ(gate->Count(CostStrengthPath), 1) << "only the first level's";
    EXPECT_EQ(PlayerData::CurLevelId.Value(), level);
}

TEST_F(SuccessWindowTest, TheLastLevelStaysTheStoredLevelAndNextSpendsNothing) {
    BootGame(GameSetup().Level(2000));
    PlayLevel(false);
    Win(3);
    Step();
    // The notice is up right after the win, before the stars are counted.
    EXPECT_TRUE(Active("SuccessWindow", "Panel/TxtLastLevel"));
    WaitStarsAdded();
    Settle();
    EXPECT_EQ(PlayerData::CurLevelId.Value(), 2000) << "there is no level 2001 to store";
    Click("SuccessWindow", "Panel/BtnNext");
    Settle();
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"到达最大关时"});
    EXPECT_TRUE(IsShown("SuccessWindow"));
    EXPECT_EQ(gate->Count(CostStrengthPath), 1) << "only the last level's own";
    Click("SuccessWindow", "Panel/BtnMain");
    Settle();
    EXPECT_FALSE(IsShown("SuccessWindow")) << "home still works";

    // The level before the last one still leads on to it.
    PlayerData::CurLevelId.SetValue(1999);
    PlayLevel(false);
    Win(1);
    WaitStarsAdded();
    EXPECT_FALSE(Active("SuccessWindow", "Panel/TxtLastLevel"));
    Click("SuccessWindow", "Panel/BtnNext");
    ASSERT_TRUE(RunUntil([&] { return !IsShown("SuccessWindow"); }));
    Settle();
    EXPECT_EQ(Window<GameWindow>("GameWindow")->CurrentLevel()->level, 2000);
}

TEST_F(SuccessWindowTest, ThePassIsReportedToAnalyticsByTheLevelWon) {
    struct Case {
        int level;
        const char* event;
    };
    // The event's name is the analytics facade's; the window reports the level just won, not the next.
    const Case cases[] = {{30, "level_30"}, {31, "LevelPass"}};
    BootGame(GameSetup().PlayerKind(AnalysisController::OrganicUserType));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Events pile up over the cases, so the LevelPass count is compared with its value before
        // this win.
        const std::size_t passes = Events("LevelPass").size();
        PlayerData::CurLevelId.SetValue(c.level);
        // Reported as the window opens.
        Win(1);
        Step();
        Manager().HideWindow("SuccessWindow");
        Settle();
        if (std::string(c.event) == "LevelPass") {
            ASSERT_EQ(Events("LevelPass").size(), passes + 1);
            EXPECT_EQ(Events("LevelPass").back()["payload"]["level"], c.level);
            EXPECT_TRUE(Events("level_" + std::to_string(c.level)).empty());
        } else {
            // The milestone event replaces the general one: one level_30 is sent and the number of
            // LevelPass events stays as it was.
            EXPECT_EQ(Events(c.event).size(), 1u);
            EXPECT_EQ(Events("LevelPass").size(), passes);
        }
    }
}

TEST_F(SuccessWindowTest, TheTitleIsDrawnInsideThePanelInEnglishAndJapanese) {
    for (const char* locale : {"en_US", "ja_JP"}) {
        SCOPED_TRACE(locale);
        // The locale is part of the boot, so each language gets its own game, which is stopped
        // before the next one starts.
        BootGame(GameSetup().Locale(locale).Level(6).PlayerKind(AnalysisController::OrganicUserType));
        PlayLevel();
        Win(3);
        WaitStarsAdded();
        ExpectTitleDrawnInPanel("SuccessWindow", std::string("success-window-") + locale);
        Stop();
    }
}

}  // namespace
