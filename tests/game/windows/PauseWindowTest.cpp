// The pause over the board: each way out, the restart that pays strength again through the real embedded
// server, the interstitial that leaving may bring, and the sound and music switches.

#include "game/windows/PauseWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundType.h"
#include "game/board/GameWindow.h"
#include "game/data/UserInfo.h"
#include "game/net/NetManager.h"
#include "tests/game/windows/HomeScreens.h"

namespace {

// Plays a whole game up to the pause window, presses its buttons and switches, and checks what
// each press leaves behind: window states, counted events, cost requests at the gate and the sound
// settings. A press often only starts something, so a test presses, runs frames until the awaited
// window or request state is reached, and then reads the counts. Counts cover the whole run, so a
// board entered with strength has already sent one cost request before the pause opens, while an
// organic one has sent none. Tests that must act between boot and pause make the calls of
// PauseLevel themselves.
class PauseWindowTest : public HomeScreens {
protected:
    // Home, the board, then the pause at rest; past the first level's guide, which holds the board's
    // buttons, unless the test chooses a level.
    void PauseLevel(GameSetup setup) {
        // Only a setup without a level gets level 3, so the levels 4 and 5 of the way-out cases
        // pass through unchanged.
        if (!setup.level) setup.Level(3);
        // The setup is moved away here and must not be read afterwards.
        BootHome(std::move(setup));
        PlayFromHome();
        OpenPause();
    }
    // The path must lead to a node that carries a Toggle, as neither lookup is checked.
    engine::Toggle& Switch(const std::string& path) {
        return *Find("PauseWindow", path)->GetComponent<engine::Toggle>();
    }
    GameWindow& Board() { return *Window<GameWindow>("GameWindow"); }
};

TEST_F(PauseWindowTest, ResumeIsCountedAndTheBoardGoesOnWhereItWas) {
    PauseLevel(Organic());
    const std::size_t tiles = Board().BoardCells().size();
    // The star countdown stands still during the pause and must run again once the board is back
    // at rest.
    EXPECT_FALSE(Board().IsStarCountDown());
    Click("PauseWindow", "Panel/BtnResume");
    WaitHidden("PauseWindow");
    EXPECT_EQ(EventCount("pause_closed"), 1);
    EXPECT_TRUE(AtRest("GameWindow"));
    EXPECT_TRUE(Board().IsStarCountDown());
    EXPECT_EQ(Board().BoardCells().size(), tiles);
}

TEST_F(PauseWindowTest, HomeIsCountedAndLeavesTheBoardForTheHomeScreen) {
    PauseLevel(Organic());
    Click("PauseWindow", "Panel/BtnMain");
    WaitAtRest("MainWindow");
    EXPECT_EQ(EventCount("pause_home"), 1);
    EXPECT_EQ(StateOf("GameWindow"), ::DisplayState::Hide);
    EXPECT_EQ(StateOf("PauseWindow"), ::DisplayState::Hide);
}

TEST_F(PauseWindowTest, RestartPaysStrengthAgainOnTheServerAndDealsANewBoard) {
    PauseLevel(GameSetup());
    // Entering the board has paid once, so the restart's request is the second.
    ASSERT_EQ(gate->Count(CostStrengthPath), 1);
    const int before = UserInfo::Strength;
    // Moves the time off its start, so that the last check can tell a fresh countdown from one
    // that merely went on.
    Board().SetStarTime(100);
    Click("PauseWindow", "Panel/BtnReload");
    ASSERT_TRUE(
        RunUntil([&] { return StateOf("PauseWindow") == ::DisplayState::Hide && AtRest("GameWindow"); }));
    EXPECT_EQ(gate->Count(CostStrengthPath), 2);
    EXPECT_EQ(UserInfo::Strength, before - 1);
    EXPECT_EQ(EventCount("pause_restart"), 1);
    // The margin of 10 leaves room for countdown that ran while the board came to rest.
    EXPECT_GT(Board().StarTime(), GameWindow::maxStarTime - 10);
}

TEST_F(PauseWindowTest, AnOrganicRestartNeverAsksTheServer) {
    PauseLevel(Organic());
    Click("PauseWindow", "Panel/BtnReload");
    WaitHidden("PauseWindow");
    EXPECT_EQ(EventCount("pause_restart"), 1);
    // Zero for the whole run: entering the board sent no cost request either.
    EXPECT_EQ(gate->Count(CostStrengthPath), 0);
    EXPECT_TRUE(IsShown("GameWindow"));
}

TEST_F(PauseWindowTest, WhileARestartWaitsForTheServerTheOtherButtonsHoldStill) {
    PauseLevel(GameSetup());
    // Held only now, because a hold set before PauseLevel would catch the request that enters the
    // board.
    gate->Hold(CostStrengthPath);
    Click("PauseWindow", "Panel/BtnReload");
    // The gate counts a request when it arrives, even while holding it: one for the entry and one
    // for the waiting restart.
    ASSERT_TRUE(RunUntil([&] { return gate->Count(CostStrengthPath) == 2; }));
    Click("PauseWindow", "Panel/BtnReload");
    Click("PauseWindow", "Panel/BtnResume");
    Click("PauseWindow", "Panel/BtnMain");
    EXPECT_TRUE(IsShown("PauseWindow"));
    gate->Open(CostStrengthPath);
    WaitHidden("PauseWindow");
    // Gives a press that was wrongly taken time to show up as an event or a window before the
    // counts are read.
    Seconds(1);
    EXPECT_EQ(gate->Count(CostStrengthPath), 2);
    EXPECT_EQ(EventCount("pause_restart"), 1);
    EXPECT_EQ(EventCount("pause_closed"), 0);
    EXPECT_EQ(EventCount("pause_home"), 0);
    EXPECT_FALSE(IsShown("MainWindow"));
}

TEST_F(PauseWindowTest, AFailedRestartOpensTheErrorWindowAndItsRetryRestarts) {
    PauseLevel(GameSetup());
    const int before = UserInfo::Strength;
    // Only the next request fails, so the one sent by the retry gets through.
    gate->FailNext(CostStrengthPath, 1, 503);
    Click("PauseWindow", "Panel/BtnReload");
    ASSERT_TRUE(RunUntil([&] { return NetManager::Instance().WaitsForRetry(); }));
    EXPECT_TRUE(IsShown("PauseWindow"));
    // A failed request takes no strength; the point goes only when the retry succeeds.
    EXPECT_EQ(UserInfo::Strength, before);
    WaitAtRest("NetErrorWindow");
    Click("NetErrorWindow", "Panel/BtnRetry");
    WaitHidden("PauseWindow");
    // The entry, the failed restart and its retry make three requests, yet the restart event is
    // counted once.
    EXPECT_EQ(gate->Count(CostStrengthPath), 3);
    EXPECT_EQ(UserInfo::Strength, before - 1);
    EXPECT_EQ(EventCount("pause_restart"), 1);
}

TEST_F(PauseWindowTest, WithoutStrengthRestartOffersStrengthAndThePauseStays) {
    PauseLevel(GameSetup());
    // Emptied only after the board is open, since entering it costs strength too.
    UserInfo::Strength = 0;
    Click("PauseWindow", "Panel/BtnReload");
    ASSERT_TRUE(RunUntil([&] { return IsShown("PropWindow"); }));
    EXPECT_TRUE(IsShown("PauseWindow"));
    EXPECT_EQ(EventCount("pause_restart"), 0);
    // Still just the entry's request: the lack of strength is noticed before the server is asked.
    EXPECT_EQ(gate->Count(CostStrengthPath), 1);
}

TEST_F(PauseWindowTest, AButtonPressedWhileThePauseStillOpensIsTakenAndTheInputIsFreeAfterwards) {
    // Spelled out because PauseLevel returns with the pause at rest, and this press has to fall
    // into the show animation.
    BootHome(Organic().Level(3));
    PlayFromHome();
    Click("GameWindow", "Top/PauseHolder/BtnPause");
    ASSERT_EQ(StateOf("PauseWindow"), ::DisplayState::Showing);
    Click("PauseWindow", "Panel/BtnResume");
    WaitHidden("PauseWindow");
    EXPECT_EQ(EventCount("pause_closed"), 1);
    WaitAtRest("GameWindow");
    // Opening the pause again works only if the early press left no input block behind.
    OpenPause();
}

TEST_F(PauseWindowTest, ASecondPressWhileThePauseLeavesIsNotTaken) {
    PauseLevel(Organic());
    Click("PauseWindow", "Panel/BtnResume");
    // Makes sure that the next press really falls into the hide animation.
    ASSERT_EQ(StateOf("PauseWindow"), ::DisplayState::Hiding);
    Click("PauseWindow", "Panel/BtnMain");
    WaitHidden("PauseWindow");
    Seconds(1);
    EXPECT_EQ(EventCount("pause_home"), 0);
    EXPECT_FALSE(IsShown("MainWindow"));
    EXPECT_TRUE(IsShown("GameWindow"));
}

struct PauseWayOut {
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // Empty for the back key.
    const char* button;
    int level;
    // How many more interstitials leaving must ask for, not the total of the run.
    int interstitials;
};

class PauseWayOutTest : public PauseWindowTest, public testing::WithParamInterface<PauseWayOut> {};

TEST_P(PauseWayOutTest, LeavingThePauseMayShowAnInterstitialFromTheFifthLevelOn) {
    PauseLevel(Organic().Level(GetParam().level));
    // Taken with the pause already open, so that interstitials asked for on the way here do not
    // count.
    const int before = InterstitialsAsked();
    if (std::string(GetParam().button).empty())
        Manager().Back();
    else
        Click("PauseWindow", GetParam().button);
    WaitHidden("PauseWindow");
    EXPECT_EQ(InterstitialsAsked() - before, GetParam().interstitials);
}

// The five ways out at level 5 ask for one each; Resume again at level 4 asks for none, which pins
// the boundary.
INSTANTIATE_TEST_SUITE_P(Ways, PauseWayOutTest,
                         testing::Values(PauseWayOut{"Close", "Panel/BtnClose", 5, 1},
                                         PauseWayOut{"Resume", "Panel/BtnResume", 5, 1},
                                         PauseWayOut{"Restart", "Panel/BtnReload", 5, 1},
                                         PauseWayOut{"Home", "Panel/BtnMain", 5, 1},
                                         PauseWayOut{"BackKey", "", 5, 1},
                                         PauseWayOut{"ResumeBeforeLevelFive", "Panel/BtnResume", 4, 0}),
                         [](const auto& way) { return std::string(way.param.name); });

TEST_F(PauseWindowTest, TheMusicSwitchStopsTheMusicAndSwitchedOnAgainPlaysIt) {
    PauseLevel(Organic());
    ASSERT_TRUE(Switch("Panel/MusicRow/ToggleMusic").IsOn());
    ASSERT_TRUE(Music().IsPlaying());
    Click("PauseWindow", "Panel/MusicRow/ToggleMusic");
    EXPECT_FALSE(Switch("Panel/MusicRow/ToggleMusic").IsOn());
    EXPECT_FALSE(SoundController::Instance().IsMusicOn());
    EXPECT_FALSE(Music().IsPlaying());
    Seconds(1);
    Click("PauseWindow", "Panel/MusicRow/ToggleMusic");
    EXPECT_TRUE(SoundController::Instance().IsMusicOn());
    EXPECT_TRUE(Music().IsPlaying());
    // Playing alone would not tell which clip came back.
    EXPECT_NE(Music().clip.find("BGMain"), std::string::npos) << Music().clip;
}

TEST_F(PauseWindowTest, TheSoundSwitchClicksThenSilencesTheSoundsAndIsKeptForTheNextRun) {
    PauseLevel(Organic());
    // No click sound exists yet, so the one found below comes from the switch's own press, which
    // still sounds before silence sets in.
    ASSERT_EQ(SoundController::Instance().GetSound(SoundType::Click), nullptr);
    Click("PauseWindow", "Panel/SoundRow/ToggleSound");
    EXPECT_NE(SoundController::Instance().GetSound(SoundType::Click), nullptr);
    EXPECT_FALSE(SoundController::Instance().IsSoundOn());
    EXPECT_EQ(SoundController::Instance().PlaySound(SoundType::Click), nullptr);
    // The game is ended and booted anew, so the setting can only come from what was stored.
    Stop();
    BootThroughGate(Organic());
    EXPECT_FALSE(SoundController::Instance().IsSoundOn());
}

TEST_F(PauseWindowTest, AStoredSettingShowsOnTheSwitchesTheFirstTimeThePauseOpens) {
    BootHome(Organic().Level(3));
    // Set through the controller before the pause first opens, so the switches have to take their
    // state from it.
    SoundController::Instance().SetIsMusicOn(false);
    SoundController::Instance().SetIsSoundOn(false);
    PlayFromHome();
    OpenPause();
    EXPECT_FALSE(Switch("Panel/MusicRow/ToggleMusic").IsOn());
    EXPECT_FALSE(Switch("Panel/SoundRow/ToggleSound").IsOn());
    // Read again after opening, because setting up the switches must not write a value back into
    // the settings.
    EXPECT_FALSE(SoundController::Instance().IsMusicOn());
    EXPECT_FALSE(SoundController::Instance().IsSoundOn());
    EXPECT_FALSE(Music().IsPlaying());
}

class PauseWindowScreenshotTest : public PauseWindowTest, public testing::WithParamInterface<LocaleShot> {};

TEST_P(PauseWindowScreenshotTest, TheTitleIsDrawnInsideThePanelOverTheBoard) {
    PauseLevel(Organic().Locale(GetParam().locale));
    ExpectLabelDrawn("PauseWindow", "Panel/Title/Text", "Panel", GetParam().file, 300);
}

// The locale serves as the test's name, so each row needs a different one.
INSTANTIATE_TEST_SUITE_P(Languages, PauseWindowScreenshotTest,
                         testing::Values(LocaleShot{"en_US", "PauseWindow-en.png"},
                                         LocaleShot{"zh_TW", "PauseWindow-zh-TW.png"}),
                         [](const auto& shot) { return std::string(shot.param.locale); });

}  // namespace
