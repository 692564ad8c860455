/*
 * Drives the sound controller frame by frame on a silent device, with clips of known length, and
 * checks when players start, stop and return to the pool. The controller's node holds the music
 * player as its first child and the pooled sound players after it, and the tests count and reach
 * them through that order. The controller is made on the first call of Controller(), so a stored
 * setting has to be written before that call to count at the start. Time passes only through
 * stepped frames, which makes the lengths of clips and delays exact enough to check on both sides.
 */
#include "game/audio/SoundController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/app/HeadlessRunner.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundType.h"
#include "game/debug/Dbg.h"
#include "game/resources/GameScene.h"
#include "game/ui/ButtonExtension.h"
#include "tests/game/audio/SoundPackage.h"

namespace {

// Short against the shortest clip: the 0.1 s of Click are ten frames.
constexpr double FrameSeconds = 0.01;

// Click lasts 0.1 s, Blast 1 s after a delay of 0.5 s, BGMain 2 s; PotCoin's clip is not in the package
// and Victory has no row.
class SoundControllerTest : public testing::Test {
protected:
    // Clips, table and scene have to be in place before the controller starts, because it starts
    // the main music in its first frame.
    void SetUp() override {
        sounds.WriteClip("Click", 0.1);
        sounds.WriteClip("Blast", 1.0);
        sounds.WriteClip("BGMain", 2.0);
        sounds.WriteTable({{SoundType::Click, "Sounds/Click", 0},
                           {SoundType::Blast, "Sounds\\Blast", 0.5f},
                           {SoundType::BGMain, "Sounds/BGMain", 0},
                           {SoundType::PotCoin, "Sounds/PotCoin", 0}});
        GameScene::Set(&runner.GetScene());
    }
    void TearDown() override {
        // The click action, the time scale and the current scene are static and would carry over
        // into the next test. The action is set once a controller has started, and that controller
        // goes with this test's scene.
        ButtonExtension::onClickSoundAction = nullptr;
        engine::Time::SetTimeScale(1);
        GameScene::Set(nullptr);
    }

    // Wakes and starts the controller.
    SoundController& Controller() {
        // Later calls return the same controller and step no frame, so calling it in the middle of
        // a test does not move time on.
        if (!controller) {
            controller = runner.GetScene().CreateRoot("SoundController")->AddComponent<SoundController>();
            runner.Step(1, FrameSeconds);
        }
        return *controller;
    }
    // Goes through Controller(), so asking for the music also starts the controller.
    engine::AudioSource& Music() {
        return *Controller().GetNode()->GetChild(0)->GetComponent<engine::AudioSource>();
    }
    // Children without the music player. Players waiting in the pool count too, which is how the
    // tests see whether one was reused or a new one made.
    int Players() { return Controller().GetNode()->ChildCount() - 1; }
    void StepSeconds(double seconds) {
        // Rounded, because a quotient that falls a hair below a whole number would otherwise lose
        // a frame in the cast.
        runner.Step(static_cast<int>(std::lround(seconds / FrameSeconds)), FrameSeconds);
    }

    // Declared before the runner and so destroyed after it: the scene goes while the audio device
    // and the settings store are still there.
    SoundPackage sounds;
    engine::HeadlessRunner runner;
    SoundController* controller = nullptr;
};

TEST_F(SoundControllerTest, AFinishedPlayerGoesBackToThePoolAndIsReused) {
    engine::AudioSource* first = Controller().PlaySound(SoundType::Click);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(Controller().GetSound(SoundType::Click), first);
    // Past the 0.1 s of the clip, with five frames to spare.
    StepSeconds(0.15);
    EXPECT_FALSE(first->GetNode()->ActiveSelf());
    EXPECT_EQ(Controller().GetSound(SoundType::Click), nullptr);
    EXPECT_EQ(Controller().PlaySound(SoundType::Click), first);
    EXPECT_TRUE(first->GetNode()->ActiveSelf());
    // Still one player after two plays, so the second took the first from the pool.
    EXPECT_EQ(Players(), 1);
}

TEST_F(SoundControllerTest, ASecondPlayOfASoundStillPlayingTakesAnotherPlayer) {
    engine::AudioSource* first = Controller().PlaySound(SoundType::Click);
    engine::AudioSource* second = Controller().PlaySound(SoundType::Click);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // With two players on the same sound, the one started first is found.
    EXPECT_EQ(Controller().GetSound(SoundType::Click), first);
    EXPECT_EQ(Players(), 2);
}

TEST_F(SoundControllerTest, ADelayedSoundIsReturnedAClipLengthAfterTheRequest) {
    engine::AudioSource* blast = Controller().PlaySound(SoundType::Blast);
    ASSERT_NE(blast, nullptr);
    // The return is counted from the request and by the clip's length alone, 1 s, not 0.5 + 1 =
    // 1.5 s. The checks at 0.9 s and 1.1 s lie on either side of it.
    StepSeconds(0.9);
    EXPECT_TRUE(blast->GetNode()->ActiveSelf());
    EXPECT_TRUE(blast->IsPlaying());
    StepSeconds(0.2);
    EXPECT_FALSE(blast->GetNode()->ActiveSelf());
    EXPECT_FALSE(blast->IsPlaying());
}

TEST_F(SoundControllerTest, WhileGameTimeStandsStillFinishedPlayersAreNotReturned) {
    engine::AudioSource* click = Controller().PlaySound(SoundType::Click);
    ASSERT_NE(click, nullptr);
    engine::Time::SetTimeScale(0);
    // Five times the clip's length, but at time scale 0 no game time passes, so the return is
    // still pending. Back at scale 1, 0.15 s are enough for all of it.
    StepSeconds(0.5);
    EXPECT_TRUE(click->GetNode()->ActiveSelf());
    engine::Time::SetTimeScale(1);
    StepSeconds(0.15);
    EXPECT_FALSE(click->GetNode()->ActiveSelf());
}

TEST_F(SoundControllerTest, StoppingAPlayerReturnsItOnceAndItsPendingReturnIsDropped) {
    engine::AudioSource* looping = Controller().PlaySound(SoundType::Click, true);
    engine::AudioSource* once = Controller().PlaySound(SoundType::Click);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(once, nullptr);
    // Opened after both plays, so it holds only what stopping and the later frames log.
    engine::LogCapture capture;
    Controller().StopAudioSource(once);
    // Goes past 0.1 s, when the stopped player's own return would have come due. A return that was
    // still pending would now act on a player already in the pool.
    StepSeconds(0.3);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_TRUE(looping->loop);
    Controller().StopAudioSource(looping);
    EXPECT_FALSE(looping->GetNode()->ActiveSelf());
    // The flag is cleared on return; otherwise the next sound to take this player from the pool
    // would loop.
    EXPECT_FALSE(looping->loop);
    EXPECT_EQ(Controller().GetSound(SoundType::Click), nullptr);
    // front() is evaluated only when the check fails, and then there is an entry.
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().text;
}

struct SoundSettingCase {
    const char* name;
    // Empty means that the key is not in the store at all, which counts as on, unlike a stored 0.
    std::optional<int> stored;
    bool on;
};

class SoundSettingTest : public SoundControllerTest, public testing::WithParamInterface<SoundSettingCase> {};

TEST_P(SoundSettingTest, OnlyAStoredOneOrNothingStoredPlaysSounds) {
    // Comes before the first Controller() call, so the controller starts with the value in the
    // store.
    if (GetParam().stored) sounds.Store().SetInt("IsSoundOn", *GetParam().stored);
    EXPECT_EQ(Controller().IsSoundOn(), GetParam().on);
    EXPECT_EQ(Controller().PlaySound(SoundType::Click) != nullptr, GetParam().on);
    EXPECT_EQ(Players(), GetParam().on ? 1 : 0);
}

TEST_P(SoundSettingTest, OnlyAStoredOneOrNothingStoredStartsTheMusic) {
    if (GetParam().stored) sounds.Store().SetInt("IsMusicOn", *GetParam().stored);
    EXPECT_EQ(Controller().IsMusicOn(), GetParam().on);
    EXPECT_EQ(Music().IsPlaying(), GetParam().on);
}

// Two and MinusOne show that the setting is compared with 1 and not merely tested for being
// non-zero.
INSTANTIATE_TEST_SUITE_P(Cases, SoundSettingTest,
                         testing::Values(SoundSettingCase{"NothingStored", std::nullopt, true},
                                         SoundSettingCase{"One", 1, true}, SoundSettingCase{"Zero", 0, false},
                                         SoundSettingCase{"Two", 2, false},
                                         SoundSettingCase{"MinusOne", -1, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SoundControllerTest, SwitchingSoundOffStoresZeroAndLetsPlayingSoundsGoOn) {
    engine::AudioSource* click = Controller().PlaySound(SoundType::Click);
    Controller().SetIsSoundOn(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(sounds.Store().GetInt("IsSoundOn", -1), 0);
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_EQ(Controller().PlaySound(SoundType::Click), nullptr);
    Controller().SetIsSoundOn(true);
    EXPECT_EQ(sounds.Store().GetInt("IsSoundOn", -1), 1);
    EXPECT_NE(Controller().PlaySound(SoundType::Click), nullptr);
}

TEST_F(SoundControllerTest, TheMainMusicLoopsFromTheStartAndSwitchingMusicOffAndOnAgainPlaysItAgain) {
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().loop);
    // Longer than the 2 s clip, so only a looping player is still playing.
    StepSeconds(2.5);
    EXPECT_TRUE(Music().IsPlaying());
    Controller().SetIsMusicOn(false);
    EXPECT_EQ(sounds.Store().GetInt("IsMusicOn", -1), 0);
    EXPECT_FALSE(Music().IsPlaying());
    StepSeconds(1);
    EXPECT_FALSE(Music().IsPlaying());
    Controller().SetIsMusicOn(true);
    EXPECT_EQ(sounds.Store().GetInt("IsMusicOn", -1), 1);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Music().loop);
    StepSeconds(2.5);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundControllerTest, MusicStoredOffStaysSilentUntilSwitchedOnAndThenPlaysTheMainMusic) {
    sounds.Store().SetInt("IsMusicOn", 0);
    EXPECT_FALSE(Music().IsPlaying());
    Controller().SetIsMusicOn(true);
    EXPECT_TRUE(Music().IsPlaying());
    // No music was started before the switch, so the clip must have been chosen by switching on.
    EXPECT_NE(Music().clip.find("BGMain"), std::string::npos) << Music().clip;
}

TEST_F(SoundControllerTest, MusicFollowsTheMusicSettingNotTheSoundSetting) {
    sounds.Store().SetInt("IsSoundOn", 0);
    EXPECT_TRUE(Music().IsPlaying());
    Controller().SetIsMusicOn(false);
    // An explicit request for music is refused as well while the setting is off.
    Controller().PlayMusic(SoundType::BGMain);
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(SoundControllerTest, ASoundWithoutARowIsReportedWithoutHeadAtAnyLevelAndNothingPlays) {
    // Started before the capture, so that nothing logged at the start is counted below.
    Controller();
    const Dbg::DEBUGLEVEL level = Dbg::DebugLevel;
    Dbg::DebugLevel = Dbg::DEBUGLEVEL::NOLOG;
    engine::LogCapture capture;
    engine::AudioSource* played = Controller().PlaySound(SoundType::Victory);
    // Put back before the checks, because a failing ASSERT leaves the test and would keep logging
    // off for the tests after it.
    Dbg::DebugLevel = level;
    EXPECT_EQ(played, nullptr);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].channel, engine::LogChannel::Error);
    EXPECT_EQ(capture.Entries()[0].text, "soundInfoDic doesn't contains : 8");
    EXPECT_EQ(Players(), 0);
}

TEST_F(SoundControllerTest, ASoundWhoseClipIsMissingIsLoggedAndItsPlayerGoesBackAtOnce) {
    Controller();
    engine::LogCapture capture;
    EXPECT_EQ(Controller().PlaySound(SoundType::PotCoin), nullptr);
    EXPECT_TRUE(capture.Contains("Resource not found Sounds/PotCoin"));
    EXPECT_EQ(Controller().GetSound(SoundType::PotCoin), nullptr);
    engine::AudioSource* click = Controller().PlaySound(SoundType::Click);
    ASSERT_NE(click, nullptr);
    // The failed PotCoin had taken a player, and Click got the same one, so a missing clip does
    // not use up the pool.
    EXPECT_EQ(Players(), 1);
}

TEST_F(SoundControllerTest, OnceStartedEveryButtonBoundAfterwardsPlaysClick) {
    Controller();
    engine::Node* node = runner.GetScene().CreateRoot("Button");
    auto* button = node->AddComponent<engine::Button>();
    // The listener does nothing itself, so the click heard after Invoke comes from the binding. It
    // has to be bound after the controller's start.
    ButtonExtension::AddListener(*button, [] {});
    EXPECT_EQ(Controller().GetSound(SoundType::Click), nullptr);
    button->onClick.Invoke();
    engine::AudioSource* click = Controller().GetSound(SoundType::Click);
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_FALSE(click->loop);
}

TEST_F(SoundControllerTest, ASecondControllerStaysSilent) {
    Controller();
    auto* second = runner.GetScene().CreateRoot("Another")->AddComponent<SoundController>();
    runner.Step(1, FrameSeconds);
    // The first controller stays the shared instance when another one starts.
    EXPECT_EQ(&SoundController::Instance(), &Controller());
    EXPECT_FALSE(second->GetNode()->GetChild(0)->GetComponent<engine::AudioSource>()->IsPlaying());
    EXPECT_TRUE(Music().IsPlaying());
}

}  // namespace
