// The home screen as a player meets it: the level behind its label, the start that pays strength through
// the real embedded server (or not, for an organic player), the strength offer, the settings and the shop.

#include "game/windows/MainWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/board/GameWindow.h"
#include "game/data/PlayerData.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "tests/game/windows/HomeScreens.h"

namespace {

// Presses the home screen's real buttons and follows what they lead to: the board, the strength
// offer, the settings or the shop. Starting a level takes one of two paths: a paid player first
// sends a strength request, which the gate counts, holds or fails, while an organic player goes
// straight to the board. Tests therefore compare the gate's count and UserInfo::Strength before
// and after a press. Strength is read only after the boot, since it arrives with the account.
class MainWindowTest : public HomeScreens {
protected:
    std::string LevelLabel() {
        return Find("MainWindow", "Content/LevelPlate/TxtCurLevel")->GetComponent<engine::Text>()->GetText();
    }
    void PressStart() { Click("MainWindow", "Content/BtnStart"); }
    // Both halves matter: the board must be at rest with no touch mask left, and the home window
    // must have finished hiding.
    bool BoardStarted() { return AtRest("GameWindow") && StateOf("MainWindow") == ::DisplayState::Hide; }
};

struct HomeLevelLabel {
    const char* locale;
    // The text before the number, with its trailing space: "Level " and a stored 12 must read
    // "Level 12".
    const char* label;
};

class MainWindowLevelLabelTest : public MainWindowTest, public testing::WithParamInterface<HomeLevelLabel> {};

TEST_P(MainWindowLevelLabelTest, TheStoredLevelStandsBehindTheLocalizedLabelAndIsReadAgainOnEveryShowing) {
    BootHome(Organic().Locale(GetParam().locale).Level(12));
    EXPECT_EQ(LevelLabel(), std::string(GetParam().label) + "12");
    PlayFromHome();
    // Changed while the home window is hidden, so its label can show 13 only by reading the level
    // again when it returns.
    PlayerData::CurLevelId.SetValue(13);
    OpenPause();
    Click("PauseWindow", "Panel/BtnMain");
    WaitAtRest("MainWindow");
    EXPECT_EQ(LevelLabel(), std::string(GetParam().label) + "13");
}

INSTANTIATE_TEST_SUITE_P(Locales, MainWindowLevelLabelTest,
                         testing::Values(HomeLevelLabel{"en_US", "Level "}, HomeLevelLabel{"zh_CN", "关卡 "},
                                         HomeLevelLabel{"ru_RU", "Уровень "}));

TEST_F(MainWindowTest, AnOrganicPlayerStartsTheLevelWithoutAskingTheServer) {
    BootHome(Organic().Level(3));
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    EXPECT_EQ(gate->Count(CostStrengthPath), 0);
    ASSERT_TRUE(Window<GameWindow>("GameWindow")->CurrentLevel().has_value());
    EXPECT_EQ(Window<GameWindow>("GameWindow")->CurrentLevel()->level, 3);
}

TEST_F(MainWindowTest, APaidPlayerWithStrengthPaysOnePointOnTheServerAndThenPlays) {
    BootHome();
    const int before = UserInfo::Strength;
    // With no strength the press would open the offer instead of sending a request.
    ASSERT_GT(before, 0);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    EXPECT_EQ(gate->Count(CostStrengthPath), 1);
    EXPECT_EQ(UserInfo::Strength, before - 1);
}

TEST_F(MainWindowTest, ADoublePressOfStartWhileTheServerThinksSendsOneRequest) {
    BootHome();
    const int before = UserInfo::Strength;
    // Held after the boot and before the first press, so the request stays unanswered through all
    // three presses: two back to back, and one 30 frames later.
    gate->Hold(CostStrengthPath);
    PressStart();
    PressStart();
    Seconds(0.5);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return gate->Count(CostStrengthPath) == 1; }));
    gate->Open(CostStrengthPath);
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    // A second request sent late would still reach the gate in this time and raise the count.
    Seconds(1);
    EXPECT_EQ(gate->Count(CostStrengthPath), 1);
    EXPECT_EQ(UserInfo::Strength, before - 1);
}

TEST_F(MainWindowTest, AFailedStrengthRequestOpensTheErrorWindowAndItsRetryStartsTheLevel) {
    BootHome();
    const int before = UserInfo::Strength;
    gate->FailNext(CostStrengthPath, 1, 500);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    // Gives a level started by mistake time to appear before the checks that none did.
    Seconds(1);
    EXPECT_NE(StateOf("GameWindow"), ::DisplayState::Show);
    EXPECT_TRUE(IsShown("MainWindow"));
    EXPECT_EQ(UserInfo::Strength, before);
    // The retry button is pressed only once the window's animation is over and no mask holds the
    // input.
    WaitAtRest("NetErrorWindow");
    Click("NetErrorWindow", "Panel/BtnRetry");
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    // Two requests but one point: the failed one is counted by the gate and costs nothing.
    EXPECT_EQ(gate->Count(CostStrengthPath), 2);
    EXPECT_EQ(UserInfo::Strength, before - 1);
}

TEST_F(MainWindowTest, AfterAnErrorWindowLeftWithoutRetryingStartWorksAgain) {
    BootHome();
    gate->FailNext(CostStrengthPath, 1, 500);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    // Hidden through the manager, so Retry is never called and the second request has to come from
    // the new press.
    Manager().HideWindow("NetErrorWindow");
    Seconds(1);
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    EXPECT_EQ(gate->Count(CostStrengthPath), 2);
}

TEST_F(MainWindowTest, WithoutStrengthStartOffersStrengthForAVideoInsteadOfALevel) {
    BootHome();
    // Only the game's own count is emptied. That no request follows shows that the start is
    // decided by this value, before the server is asked.
    UserInfo::Strength = 0;
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return IsShown("PropWindow"); }));
    Seconds(1);
    EXPECT_EQ(gate->Count(CostStrengthPath), 0);
    EXPECT_TRUE(IsShown("MainWindow"));
    EXPECT_NE(StateOf("GameWindow"), ::DisplayState::Show);
}

TEST_F(MainWindowTest, PressesWhileTheHomeScreenFadesInStartOneLevelAndLeaveTheInputFree) {
    // BootHome would wait until the fade is over, and the presses have to fall inside it.
    BootThroughGate(GameSetup().Level(3));
    // A guide would hold the board's buttons, and the pause button is pressed at the end.
    for (BoolData* guided : {&GuideData::IsGuidedPlay, &GuideData::IsGuidedRemind}) guided->SetValue(true);
    const int before = UserInfo::Strength;
    ASSERT_TRUE(RunUntil([&] { return StateOf("MainWindow") == ::DisplayState::Showing; }));
    PressStart();
    PressStart();
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    Seconds(1);
    EXPECT_EQ(gate->Count(CostStrengthPath), 1);
    EXPECT_EQ(UserInfo::Strength, before - 1);
    // Doubles as the check that input is free: with a touch mask left over, the pause window would
    // never count as at rest.
    OpenPause();
}

TEST_F(MainWindowTest, ButtonsPressedWhileTheHomeScreenLeavesDoNothing) {
    BootHome(Organic());
    PressStart();
    // Holds right after the press because an organic player waits for no server answer; a paid one
    // would still be on the home screen.
    ASSERT_EQ(StateOf("MainWindow"), ::DisplayState::Hiding);
    Click("MainWindow", "Content/SettingHolder/BtnSetting");
    Click("MainWindow", "Content/ShopHolder/BtnShop");
    ASSERT_TRUE(RunUntil([&] { return BoardStarted(); }));
    EXPECT_FALSE(IsShown("SettingWindow"));
    EXPECT_FALSE(IsShown("ShopWindow"));
    // The press itself must go unheard: the event is counted when the button works, as the
    // settings test below shows.
    EXPECT_EQ(EventCount("Home_setting"), 0);
}

TEST_F(MainWindowTest, TheCounterBarShowsTheAccountsStrengthAndItsPlusOffersMore) {
    BootHome();
    Step();
    EXPECT_EQ(Find("MainWindow", "Content/CashAndStrength/Strength/TxtStrengthCount")
                  ->GetComponent<engine::Text>()
                  ->GetText(),
              std::to_string(UserInfo::Strength));
    Click("MainWindow", "Content/CashAndStrength/Strength/BtnAddStrength");
    ASSERT_TRUE(RunUntil([&] { return IsShown("PropWindow"); }));
    EXPECT_EQ(gate->Count(CostStrengthPath), 0);
}

TEST_F(MainWindowTest, TheSettingsButtonIsCountedAndOpensTheSettings) {
    BootHome(Organic());
    Click("MainWindow", "Content/SettingHolder/BtnSetting");
    WaitAtRest("SettingWindow");
    EXPECT_EQ(EventCount("Home_setting"), 1);
    EXPECT_TRUE(IsShown("MainWindow"));
}

TEST_F(MainWindowTest, TheShopButtonOpensTheShopOverTheHomeScreen) {
    BootHome(Organic());
    Click("MainWindow", "Content/ShopHolder/BtnShop");
    WaitAtRest("ShopWindow");
    EXPECT_TRUE(IsShown("MainWindow"));
}

class MainWindowScreenshotTest : public MainWindowTest, public testing::WithParamInterface<LocaleShot> {};

TEST_P(MainWindowScreenshotTest, TheTitleAndTheLevelLabelAreDrawnOnTheScreen) {
    BootHome(Organic().Locale(GetParam().locale).Level(7));
    // At least 501 near-white pixels must be found, and fewer than a tenth may remain once the
    // label is emptied: with 600 at first, at most 59.
    ExpectLabelDrawn("MainWindow", "Content/LevelPlate/TxtCurLevel", "Content/LevelPlate", GetParam().file,
                     500);
    // The level label is blank by now, which leaves the title untouched. The prefix keeps these
    // shots from overwriting the first pair.
    ExpectLabelDrawn("MainWindow", "Content/Title", "Content", std::string("title-") + GetParam().file, 2000);
}

// Names each case by its locale, whose letters and underscore are allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Languages, MainWindowScreenshotTest,
                         testing::Values(LocaleShot{"en_US", "MainWindow-en.png"},
                                         LocaleShot{"ja_JP", "MainWindow-ja.png"}),
                         [](const auto& shot) { return std::string(shot.param.locale); });

}  // namespace
