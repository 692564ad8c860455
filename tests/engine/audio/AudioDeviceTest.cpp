/*
 * Exercises the process-wide audio device in three states: closed, on the silent backend, and on
 * SDL's dummy driver. Sources made in a headless scene ask the device for voices, and the tests
 * then step frames and compare what the source reports with the device's count of playing voices.
 * The device is a singleton, so a test that opens it also closes it, either through the scoped
 * helper or by hand. SDL picks its driver from an environment variable, which has to be set before
 * an opening begins.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScopedAudioDevice.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// The log capture is built before the device so that it sees the line written during opening.
TEST(AudioDeviceTest, WithoutAUsableDriverItGoesSilentWithOneInfoLine) {
    LogCapture log;
    ScopedAudioDevice device(MissingAudioDriver);
    AudioDevice& audio = AudioDevice::Instance();
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_TRUE(audio.Silent());
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].channel, LogChannel::Info);
    EXPECT_TRUE(log.Contains(MissingAudioDriver));

    HeadlessRunner runner;
    auto* source = runner.GetScene().CreateRoot("Music")->AddComponent<AudioSource>();
    source->clip = AudioFixture("tone.ogg");
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "the silent backend still decodes clips";
    // 60 steps of 0.01 s give 0.6 s of game time, enough for the clip to run out on the silent
    // backend.
    runner.Step(60, 0.01);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioDeviceTest, AClosedDevicePlaysNothing) {
    // Another test may have used the singleton before, so the closed state is set up here and not
    // assumed.
    AudioDevice::Instance().Close();
    auto clip = std::make_shared<AudioClip>("click", std::vector<std::int16_t>(200, 7));
    int voice = AudioDevice::Instance().Play(clip, 1.0f, false, 1.0f);
    // 0 is the voice number for "nothing plays", and it may be passed back to IsPlaying, which
    // answers false.
    EXPECT_EQ(voice, 0);
    EXPECT_FALSE(AudioDevice::Instance().IsPlaying(voice));
}

// The card opens on a thread while frames go on; a sound asked for meanwhile counts as playing and starts
// once the card is open, on the card or, when none opens, on the silent backend the main thread falls
// back to.
struct BackgroundCase {
    // Written to SDL_AUDIODRIVER before the opening starts.
    const char* driver;
    // Whether the device is expected to end up on the silent backend with this driver.
    bool silent;
};

class AudioDeviceBackgroundTest : public ::testing::TestWithParam<BackgroundCase> {};

// Play is called right after the background opening begins, so the source has to hold its request
// until a later frame finds the device open.
TEST_P(AudioDeviceBackgroundTest, ASoundAskedForWhileTheCardOpensPlaysOnceItIsOpen) {
    AudioDevice& audio = AudioDevice::Instance();
    audio.Close();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied into a string because the pointer from getenv may become invalid once
    // setenv changes the variable.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    LogCapture log;
    HeadlessRunner runner;
    auto* source = runner.GetScene().CreateRoot("Music")->AddComponent<AudioSource>();
    source->clip = AudioFixture("ramp.wav");
    source->loop = true;

    audio.OpenInBackground();
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "a sound waiting for the card counts as playing";
    // Waits for at most 2000 rounds of at least 1 ms each. Frames are stepped inside the loop
    // because the main thread has its own part in finishing the opening.
    for (int frame = 0; frame < 2000 && audio.Opening(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runner.Step();
    }
    // One more frame after the opening has ended gives the waiting source an update in which it
    // can start.
    runner.Step();
    // Restored only after the wait, since the variable has to hold the chosen driver while the
    // other thread opens the device.
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    // A dummy driver that fails to open says nothing about waiting sounds, so the case is skipped.
    // GTEST_SKIP returns from the test, hence the Close before it.
    if (!GetParam().silent && audio.Silent()) {
        audio.Close();
        GTEST_SKIP() << "SDL_mixer does not open on the dummy driver";
    }
    EXPECT_EQ(audio.Silent(), GetParam().silent);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.PlayingVoices(), 1) << "the sound started once, when the card was open";
    // The driver's name is logged only when opening it failed, so the dummy case must not contain
    // it.
    EXPECT_EQ(log.Contains(MissingAudioDriver), GetParam().silent);
    source->Stop();
    audio.Close();
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioDeviceBackgroundTest,
                         ::testing::Values(BackgroundCase{"dummy", false}, BackgroundCase{MissingAudioDriver, true}),
                         [](const auto& param) { return param.param.silent ? "NoCard" : "DummyCard"; });

// SDL's dummy driver consumes the mix in real time without a sound card, so the channels of SDL_mixer
// really play and really finish. Frames are stepped with short sleeps until the mixer reports.
class MixerOnDummyDriverTest : public ::testing::Test {
protected:
    // The device member is already open or silent when SetUp runs, and a skip here keeps the test
    // body from running.
    void SetUp() override {
        if (AudioDevice::Instance().Silent()) GTEST_SKIP() << "SDL_mixer does not open on the dummy driver";
    }
    // Only sets the source up; the caller starts it, after changing further fields if it needs to.
    AudioSource* MakeSource(const std::string& file, bool loop = false) {
        auto* source = runner.GetScene().CreateRoot("Sound")->AddComponent<AudioSource>();
        source->clip = AudioFixture(file);
        source->loop = loop;
        return source;
    }
    // Steps frames until `done` holds or a cap far beyond the clips' lengths is reached.
    template <class Done>
    bool StepUntil(Done done) {
        // 4000 rounds of at least 5 ms allow about 20 s, so a channel that never finishes fails
        // the test instead of hanging it.
        for (int frame = 0; frame < 4000; ++frame) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            runner.Step();
        }
        return done();
    }

    // Declared before the runner, so it opens first and closes last: the scene and its sources are
    // destroyed while the device is still open.
    ScopedAudioDevice device{"dummy"};
    HeadlessRunner runner;
};

TEST_F(MixerOnDummyDriverTest, AChannelThatFinishesEndsItsSource) {
    for (const char* file : {"ramp.wav", "tone.ogg"}) {
        AudioSource* source = MakeSource(file);
        source->pitch = 1.5f;
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << file;
        EXPECT_TRUE(StepUntil([&] { return !source->IsPlaying(); })) << file;
        EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0) << file;
    }
}

// Both sources use the same file, so the loop flag alone explains why one outlives the other.
TEST_F(MixerOnDummyDriverTest, ALoopOutlivesAOneShot) {
    AudioSource* once = MakeSource("ramp.wav");
    AudioSource* looping = MakeSource("ramp.wav", true);
    looping->Play();
    once->Play();
    ASSERT_TRUE(StepUntil([&] { return !once->IsPlaying(); }));
    EXPECT_TRUE(looping->IsPlaying());
}

// Halting a channel reports it finished; a report that reached the next voice on the channel would
// end that voice at once.
TEST_F(MixerOnDummyDriverTest, AStoppedChannelServesTheNextVoiceCleanly) {
    AudioDevice& audio = AudioDevice::Instance();
    auto clip = AudioClipCache::Instance().Get(AudioFixture("ramp.wav"));
    ASSERT_NE(clip, nullptr);
    int first = audio.Play(clip, 1.0f, true, 1.0f);
    // Pausing first means that the channel is halted from the paused state.
    audio.Pause(first);
    audio.Stop(first);
    int second = audio.Play(clip, 1.0f, true, 1.0f);
    // A frame in which a late report about the first voice would do its harm if it were matched to
    // the second.
    runner.Step();
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(second));
    EXPECT_EQ(audio.PlayingVoices(), 1);
    audio.Stop(second);
}

// SDL_mixer starts with 8 channels by default, so 40 looping voices force the device to add more.
// No voice ends by itself, which keeps the count exact.
TEST_F(MixerOnDummyDriverTest, ChannelsAreAddedWhenAllAreBusyAndFreedWhenStopped) {
    AudioDevice& audio = AudioDevice::Instance();
    auto clip = AudioClipCache::Instance().Get(AudioFixture("ramp.wav"));
    ASSERT_NE(clip, nullptr);
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(audio.Play(clip, 1.0f, true, 0.1f));
    // Counts the refused plays: a 0 among the voices would mean that one got no channel.
    EXPECT_EQ(std::count(voices.begin(), voices.end(), 0), 0);
    EXPECT_EQ(audio.PlayingVoices(), 40);
    for (int voice : voices) audio.Stop(voice);
    EXPECT_EQ(audio.PlayingVoices(), 0);
}

TEST_F(MixerOnDummyDriverTest, PauseAndMuteKeepTheChannel) {
    AudioSource* source = MakeSource("ramp.wav", true);
    source->Play();
    source->mute = true;
    runner.Step();
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A paused voice still counts for the device although its source reports that it is not
    // playing.
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 1);
    source->UnPause();
    source->mute = false;
    runner.Step();
    EXPECT_TRUE(source->IsPlaying());
    // Deactivating the node gives the voice back at once; no frame is stepped before the count is
    // checked.
    source->GetNode()->SetActive(false);
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0);
}

}  // namespace
}  // namespace engine
