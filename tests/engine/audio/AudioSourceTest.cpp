/*
 * Checks how a source turns its fields and calls into voices on the device. Each test gets a
 * silent device and a headless scene, makes a source on a node of its own, and moves game time
 * forward in steps of 0.01 s. Playback on the silent backend follows that game time, so the tests
 * check just before and just after the moment a clip should end, without real waiting. Source
 * state and the device's voice count are checked side by side, because a delayed source counts as
 * playing before it holds a voice.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ScopedAudioDevice.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/scene/Template.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// With the silent backend a clip plays for its length in game time, which these tests step.
class AudioSourceTest : public ::testing::Test {
protected:
    // Each call creates a new root node, so a test may hold several independent sources.
    AudioSource* MakeSource(const std::string& file = "ramp.wav") {
        Node* node = runner.GetScene().CreateRoot("Sound");
        auto* source = node->AddComponent<AudioSource>();
        source->clip = AudioFixture(file);
        return source;
    }
    // Rounds to the nearest frame because differences of decimals are inexact: 0.3 - 0.2 comes out
    // just below 0.1, and truncating the quotient would step 9 frames instead of 10.
    void StepSeconds(double seconds) {
        runner.Step(static_cast<int>(std::lround(seconds / FrameSeconds)), FrameSeconds);
    }

    static constexpr double FrameSeconds = 0.01;
    // Opened before the runner exists and closed after it is gone, so sources never outlive the
    // device they play on.
    ScopedAudioDevice device;
    HeadlessRunner runner;
};

struct PlayCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool loop;
    float pitch;
    // Seconds after Play at which the source is still playing, and at which it has ended (0: never).
    double stillPlaying;
    // Measured from Play, like the field above, and not from that earlier check.
    double ended;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AudioSourcePlayTest : public AudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioSourcePlayTest, PlaysForTheClipLengthAtItsPitch) {
    AudioSource* source = MakeSource();
    source->loop = GetParam().loop;
    source->pitch = GetParam().pitch;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(GetParam().stillPlaying);
    EXPECT_TRUE(source->IsPlaying());
    // A looping case has no end to check, so it stops after the first half.
    if (GetParam().ended == 0) return;
    // The earlier time has already been stepped, so only the remainder is added: for "Once", 0.55
    // - 0.45 = 0.1 s, or 10 frames.
    StepSeconds(GetParam().ended - GetParam().stillPlaying);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0);
}

// The clip lasts about 0.5 s and the pitch divides that: 0.25 s at pitch 2 lies between 0.2 and
// 0.3, and 1 s at pitch 0.5 lies between 0.95 and 1.05. The looping case is checked after ten
// lengths.
INSTANTIATE_TEST_SUITE_P(Cases, AudioSourcePlayTest,
                         ::testing::Values(PlayCase{"Once", false, 1.0f, 0.45, 0.55},
                                           PlayCase{"TwiceAsHigh", false, 2.0f, 0.2, 0.3},
                                           PlayCase{"HalfAsHigh", false, 0.5f, 0.95, 1.05},
                                           PlayCase{"Looping", true, 1.0f, 5.0, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Start is due at 0.5 s and the end at about 1.0 s. The checks fall at 0.4 s (waiting, no voice),
// 0.6 s (voice taken), 0.9 s (still playing) and 1.1 s (ended).
TEST_F(AudioSourceTest, PlayDelayedStartsOnceTheDelayHasPassed) {
    AudioSource* source = MakeSource();
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying()) << "a waiting source counts as playing";
    StepSeconds(0.4);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0);
    StepSeconds(0.2);
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 1);
    StepSeconds(0.3);
    EXPECT_TRUE(source->IsPlaying()) << "a clip started at once would have ended";
    StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

// 0.2 + 0.2 + 0.15 = 0.55 s in all, just past the clip's length, so the muted stretch must have
// counted as playing time.
TEST_F(AudioSourceTest, MuteKeepsThePlaybackGoing) {
    AudioSource* source = MakeSource();
    source->mute = true;
    source->Play();
    StepSeconds(0.2);
    EXPECT_TRUE(source->IsPlaying());
    source->mute = false;
    StepSeconds(0.2);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.15);
    EXPECT_FALSE(source->IsPlaying()) << "muting neither restarted nor held the clip";
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceUntilUnPause) {
    AudioSource* source = MakeSource();
    source->Play();
    StepSeconds(0.3);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Twice the clip's length passes while paused; if the pause let time run on, nothing would be
    // left to resume.
    StepSeconds(1.0);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 0.3 s before the pause and 0.15 s after it make 0.45 s, still inside the clip; the next 0.1
    // s takes it past the end.
    StepSeconds(0.15);
    EXPECT_TRUE(source->IsPlaying());
    StepSeconds(0.1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPlayRestarts) {
    AudioSource* source = MakeSource();
    source->Play();
    StepSeconds(0.3);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0);
    source->Play();
    // 0.3 s and 0.45 s would exceed the clip if Play went on from where Stop left it.
    StepSeconds(0.45);
    EXPECT_TRUE(source->IsPlaying()) << "Play starts from the beginning";
}

struct SilencingCase {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*silence)(AudioSource&);
};

class AudioSourceSilencingTest : public AudioSourceTest,
                                 public ::testing::WithParamInterface<SilencingCase> {};

TEST_P(AudioSourceSilencingTest, EndsTheVoice) {
    AudioSource* source = MakeSource();
    // Looping, so the voice cannot run out by itself and only the silencing can end it.
    source->loop = true;
    source->playOnAwake = false;
    source->Play();
    ASSERT_EQ(AudioDevice::Instance().PlayingVoices(), 1);
    GetParam().silence(*source);
    // Gives a requested destruction the frame in which it is carried out.
    runner.Step();
    EXPECT_EQ(AudioDevice::Instance().PlayingVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioSourceSilencingTest,
    ::testing::Values(SilencingCase{"DisableTheSource", [](AudioSource& s) { s.SetEnabled(false); }},
                      SilencingCase{"DeactivateTheNode",
                                    [](AudioSource& s) { s.GetNode()->SetActive(false); }},
                      SilencingCase{"DestroyTheSource", [](AudioSource& s) { Destroy(&s); }},
                      SilencingCase{"DestroyTheNode", [](AudioSource& s) { Destroy(s.GetNode()); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Disabling ends the playback in both rounds, so what IsPlaying reports afterwards comes from
// enabling alone.
TEST_F(AudioSourceTest, ReenablingPlaysAgainOnlyWithPlayOnAwake) {
    AudioSource* source = MakeSource();
    for (bool playOnAwake : {false, true}) {
        source->playOnAwake = playOnAwake;
        source->Play();
        source->SetEnabled(false);
        source->SetEnabled(true);
        EXPECT_EQ(source->IsPlaying(), playOnAwake);
    }
}

TEST_F(AudioSourceTest, SourcesOfOnePathShareOneClip) {
    AudioSource* first = MakeSource();
    AudioSource* second = MakeSource();
    // Without this check two failed loads would compare equal as null pointers and the test would
    // pass.
    ASSERT_NE(first->Clip(), nullptr);
    EXPECT_EQ(first->Clip(), second->Clip());
    // Changing the path after a clip was loaded must make Clip() look the new one up; its name is
    // the file's name without the extension.
    second->clip = AudioFixture("tone.ogg");
    ASSERT_NE(second->Clip(), nullptr);
    EXPECT_EQ(second->Clip()->Name(), "tone");
}

TEST_F(AudioSourceTest, AMissingClipPlaysNothingAndIsLoggedOnce) {
    TemporaryFolder folder;
    AudioSource* source = MakeSource();
    // A path inside a fresh temporary folder is certain not to exist.
    source->clip = (folder.Path() / "not-there.ogg").string();
    LogCapture log;
    source->Play();
    // The second attempt must fail quietly: one log entry is expected for both calls.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("not-there.ogg"));
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
    AudioSource* source = MakeSource();
    source->GetNode()->SetActive(false);
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("cannot play"));
}

TEST_F(AudioSourceTest, ATemplateSourcePlaysOnAwakeWithItsFields) {
    // The raw string is closed and reopened around the fixture's path, which depends on where the
    // sources lie.
    std::string json = R"({"name": "Music", "components": [{"type": "AudioSource", "clip": ")" +
                       AudioFixture("tone.ogg") +
                       R"(", "loop": true, "mute": true, "volume": 0.25, "pitch": 2, "playOnAwake": true}]})";
    auto prototype = Template::Parse(json, "music.json");
    ASSERT_TRUE(prototype.Ok()) << prototype.ErrorMessage();
    Node* root = runner.GetScene().CreateRoot("Root");
    auto* source = Instantiate(*prototype.Value(), root)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->mute);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    EXPECT_FLOAT_EQ(source->pitch, 2.0f);
    // Nothing called Play, so the playback comes from playOnAwake during Instantiate.
    EXPECT_TRUE(source->IsPlaying());
    // One second at pitch 2 is far more than the clip's length, so the source still plays only
    // because the loop field was read.
    StepSeconds(1.0);
    EXPECT_TRUE(source->IsPlaying());
}

}  // namespace
}  // namespace engine
