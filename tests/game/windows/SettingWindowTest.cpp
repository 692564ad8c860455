// The settings over the home screen: its switches really switch sound and music, and closing it may bring
// an interstitial.

#include "game/windows/SettingWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/game/windows/HomeScreens.h"

namespace {

// Drives the settings window through its own buttons and compares the switches with what
// SoundController reports and with whether the music plays. OpenSettings boots the home screen and
// waits until the window is at rest, so that later presses land after its show animation. The
// closing tests count interstitial requests as a difference around the close, by level and by way
// of closing. The screenshot tests open the same window in two languages.
class SettingWindowTest : public HomeScreens {
protected:
    void OpenSettings(GameSetup setup) {
        BootHome(std::move(setup));
        Click("MainWindow", "Content/SettingHolder/BtnSetting");
        WaitAtRest("SettingWindow");
    }
    // Both lookups are dereferenced at once, so the window must exist and the path must lead to a
    // node that has a Toggle.
    engine::Toggle& Switch(const std::string& path) {
        return *Find("SettingWindow", path)->GetComponent<engine::Toggle>();
    }
};

TEST_F(SettingWindowTest, MusicSwitchedOffAndOnAgainPlaysTheMainMusicAgain) {
    OpenSettings(Organic());
    ASSERT_TRUE(Music().IsPlaying());
    Click("SettingWindow", "Panel/MusicRow/ToggleMusic");
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FALSE(SoundController::Instance().IsMusicOn());
    // Looks again after two seconds, so that music which something restarts a little later would
    // also fail the test.
    Seconds(2);
    EXPECT_FALSE(Music().IsPlaying());
    Click("SettingWindow", "Panel/MusicRow/ToggleMusic");
    EXPECT_TRUE(SoundController::Instance().IsMusicOn());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_NE(Music().clip.find("BGMain"), std::string::npos) << Music().clip;
}

TEST_F(SettingWindowTest, MusicStoredOffIsShownOffAndSwitchingItOnStartsTheMusicForTheFirstTime) {
    BootHome(Organic());
    // Only this first run changes the setting. The second boot has to find it in the store, which
    // is why the game is stopped in between.
    SoundController::Instance().SetIsMusicOn(false);
    Stop();
    BootHome(Organic());
    EXPECT_FALSE(Music().IsPlaying());
    Click("MainWindow", "Content/SettingHolder/BtnSetting");
    WaitAtRest("SettingWindow");
    EXPECT_FALSE(Switch("Panel/MusicRow/ToggleMusic").IsOn());
    // Sound was never touched, so it must still be on: the two switches are stored apart from each
    // other.
    EXPECT_TRUE(Switch("Panel/SoundRow/ToggleSound").IsOn());
    EXPECT_FALSE(SoundController::Instance().IsMusicOn());
    Click("SettingWindow", "Panel/MusicRow/ToggleMusic");
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SettingWindowTest, TheSoundSwitchIsStoredAndSilencesTheButtons) {
    OpenSettings(Organic());
    Click("SettingWindow", "Panel/SoundRow/ToggleSound");
    EXPECT_FALSE(SoundController::Instance().IsSoundOn());
    EXPECT_FALSE(Switch("Panel/SoundRow/ToggleSound").IsOn());
    Seconds(1);
    Click("SettingWindow", "Panel/BtnClose");
    // With sound off the controller hands out no click sound at all. The music check below shows
    // that this switch leaves the music alone.
    EXPECT_EQ(SoundController::Instance().GetSound(SoundType::Click), nullptr);
    WaitHidden("SettingWindow");
    EXPECT_TRUE(Music().IsPlaying());
}

// One way of closing the window: backKey goes through Manager().Back() instead of the close
// button, and interstitials is how many more requests the close must cause.
struct SettingCloseCase {
    const char* name;
    int level;
    bool backKey;
    int interstitials;
};

class SettingCloseTest : public SettingWindowTest, public testing::WithParamInterface<SettingCloseCase> {};

TEST_P(SettingCloseTest, OnlyTheCloseButtonFromTheFifthLevelOnMayShowAnInterstitial) {
    OpenSettings(Organic().Level(GetParam().level));
    // Taken after the window is open, so requests made while booting or opening do not count
    // towards the close.
    const int before = InterstitialsAsked();
    if (GetParam().backKey)
        Manager().Back();
    else
        Click("SettingWindow", "Panel/BtnClose");
    WaitHidden("SettingWindow");
    EXPECT_EQ(InterstitialsAsked() - before, GetParam().interstitials);
    WaitAtRest("MainWindow");
}

// Level and way of closing both decide: the button asks at level five but not at level four, and
// the back key does not ask even at level five.
INSTANTIATE_TEST_SUITE_P(Cases, SettingCloseTest,
                         testing::Values(SettingCloseCase{"LevelFive", 5, false, 1},
                                         SettingCloseCase{"LevelFour", 4, false, 0},
                                         SettingCloseCase{"BackKeyAtLevelFive", 5, true, 0}),
                         [](const auto& close) { return std::string(close.param.name); });

TEST_F(SettingWindowTest, ASecondCloseWhileTheWindowLeavesAsksForOneInterstitial) {
    OpenSettings(Organic().Level(6));
    const int before = InterstitialsAsked();
    Click("SettingWindow", "Panel/BtnClose");
    // Proves that the second press falls into the hide animation. Had the window already gone, the
    // press would hit nothing and the test would pass without testing anything.
    ASSERT_EQ(StateOf("SettingWindow"), ::DisplayState::Hiding);
    Click("SettingWindow", "Panel/BtnClose");
    WaitHidden("SettingWindow");
    EXPECT_EQ(InterstitialsAsked() - before, 1);
}

class SettingWindowScreenshotTest : public SettingWindowTest,
                                    public testing::WithParamInterface<LocaleShot> {};

TEST_P(SettingWindowScreenshotTest, TheTitleIsDrawnInsideThePanel) {
    OpenSettings(Organic().Locale(GetParam().locale));
    ExpectLabelDrawn("SettingWindow", "Panel/Title/Text", "Panel", GetParam().file, 300);
}

// The locale doubles as the case name, and names within a suite must be unique, so a locale can
// have one row only.
INSTANTIATE_TEST_SUITE_P(Languages, SettingWindowScreenshotTest,
                         testing::Values(LocaleShot{"en_US", "SettingWindow-en.png"},
                                         LocaleShot{"ko_KR", "SettingWindow-ko.png"}),
                         [](const auto& shot) { return std::string(shot.param.locale); });

}  // namespace
