#include "tools/synth/SynthRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/synth/AudioAnalysis.h"
#include "tools/synth/SynthWav.h"

namespace {

using namespace audio_analysis;

SynthBuffer Render(const std::string& text) {
    engine::Result<SynthRecipe> recipe = SynthRecipe::Parse(text, "Test");
    EXPECT_TRUE(recipe.Ok()) << recipe.ErrorMessage();
    return recipe.Ok() ? SynthRenderer::Render(recipe.Value()) : SynthBuffer{};
}

// One instrument "tone" of one sine, with a gentle envelope, playing the given notes.
std::string Tone(const std::string& topFields, const std::string& notes,
                 const std::string& instrumentFields = "") {
    return "{" + topFields + R"(, "instruments": {"tone": {"oscillators": [{"wave": "sine"}],
        "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.05})" +
           (instrumentFields.empty() ? "" : ", " + instrumentFields) + R"(}}, "notes": [)" + notes + "]}";
}

TEST(SynthRendererTest, LastsTheRecipesDuration) {
    SynthBuffer stereo = Render(Tone(R"("channels": 2, "duration": 1.5)",
                                     R"({"instrument": "tone", "at": 0, "length": 1, "pitch": "A4"})"));

    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.Frames(), 66150);
    EXPECT_EQ(stereo.samples.size(), 132300u);
}

TEST(SynthRendererTest, ScalesTheLoudestSampleToTheRecipesPeak) {
    for (double peak : {-3.0, -12.0}) {
        SynthBuffer clip =
            Render(Tone(R"("peak": )" + std::to_string(peak),
                        R"({"instrument": "tone", "at": 0, "length": 0.5, "pitch": "A4", "gain": 0.1})"));
        EXPECT_NEAR(Decibels(clip.Peak()), peak, 0.001);
    }
}

TEST(SynthRendererTest, PlaysNotesAtTheirPitchesAndTimes) {
    std::vector<float> clip = Channel(
        Render(Tone(R"("duration": 2)", R"({"instrument": "tone", "at": 0.2, "length": 0.5, "pitch": "A4"},
                                           {"instrument": "tone", "at": 1.2, "length": 0.5, "pitch": "E6"})")),
        0);

    EXPECT_EQ(Rms(clip, 0, 8000), 0);
    EXPECT_NEAR(MeasuredFrequency(clip, 0.25, 0.7), 440, 3);
    EXPECT_LT(Rms(clip, 35000, 52000), 1e-6);
    EXPECT_NEAR(MeasuredFrequency(clip, 1.25, 1.7), 1318.5, 3);
}

TEST(SynthRendererTest, PlaysEachOscillatorAtItsRatioAndDetuning) {
    auto pitchOf = [](const std::string& oscillator) {
        std::vector<float> clip =
            Channel(Render(R"({"instruments": {"one": {"oscillators": [)" + oscillator + R"(],
                       "envelope": {"attack": 0.01, "decay": 0, "sustain": 1, "release": 0.01}}},
                       "notes": [{"instrument": "one", "at": 0, "length": 0.5, "pitch": "A4"}]})"),
                    0);
        return MeasuredFrequency(clip, 0.05, 0.45);
    };

    EXPECT_NEAR(pitchOf(R"({"wave": "sine", "ratio": 2})"), 880, 5);
    EXPECT_NEAR(pitchOf(R"({"wave": "sine", "detune": 100})"), 466.2, 5);
    EXPECT_NEAR(pitchOf(R"({"wave": "sine", "ratio": 0.5, "detune": -1200})"), 110, 5);
}

TEST(SynthRendererTest, GlidesToItsTargetPitchAndStaysThere) {
    std::vector<float> clip = Channel(
        Render(Tone(
            R"("duration": 1.1)",
            R"({"instrument": "tone", "at": 0, "length": 1, "pitch": 220, "glideTo": 880, "glideTime": 0.5})")),
        0);

    EXPECT_NEAR(MeasuredFrequency(clip, 0, 0.05), 236, 12);
    // Half way through the glide the pitch is half way in octaves: an octave up.
    EXPECT_NEAR(MeasuredFrequency(clip, 0.225, 0.275), 440, 10);
    EXPECT_NEAR(MeasuredFrequency(clip, 0.55, 0.95), 880, 3);
}

TEST(SynthRendererTest, VibratoSwingsThePitchBothWays) {
    std::vector<float> clip = Channel(
        Render(Tone(R"("duration": 1.1)", R"({"instrument": "tone", "at": 0, "length": 1, "pitch": 1000})",
                    R"("vibrato": {"rate": 2, "depth": 100})")),
        0);

    // At a quarter of the first wobble the pitch is a semitone up, at three quarters a semitone down.
    EXPECT_NEAR(MeasuredFrequency(clip, 0.1, 0.15), 1059, 8);
    EXPECT_NEAR(MeasuredFrequency(clip, 0.35, 0.4), 944, 8);
    EXPECT_NEAR(MeasuredFrequency(clip, 0.1, 1.1 - 0.1), 1000, 10);
}

TEST(SynthRendererTest, PansBetweenTheChannels) {
    auto channelLevels = [](double pan) {
        SynthBuffer clip = Render(Tone(R"("channels": 2)",
                                       R"({"instrument": "tone", "at": 0, "length": 0.5, "pitch": "A4"})",
                                       R"("pan": )" + std::to_string(pan)));
        std::vector<float> left = Channel(clip, 0), right = Channel(clip, 1);
        return std::pair{Rms(left, 0, left.size()), Rms(right, 0, right.size())};
    };

    auto [hardLeft, silentRight] = channelLevels(-1);
    EXPECT_GT(hardLeft, 0.1);
    EXPECT_LT(silentRight, 1e-6);
    auto [middleLeft, middleRight] = channelLevels(0);
    EXPECT_NEAR(middleLeft, middleRight, 1e-6);
    auto [quietLeft, loudRight] = channelLevels(0.5);
    EXPECT_LT(quietLeft, loudRight / 2);
}

TEST(SynthRendererTest, RendersTheSameBytesEveryTime) {
    const std::string recipe =
        R"({"seed": 5, "instruments": {"hiss": {"oscillators": [{"wave": "noise"}, {"wave": "saw", "gain": 0.2}],
              "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.3, "release": 0.1}, "lowPass": 5000}},
            "notes": [{"instrument": "hiss", "at": 0, "length": 0.3, "chord": ["C4", "E4"]}]})";
    std::vector<std::uint8_t> first = SynthWav::Encode(Render(recipe));
    std::vector<std::uint8_t> second = SynthWav::Encode(Render(recipe));
    std::string reseeded = recipe;
    reseeded.replace(reseeded.find("\"seed\": 5"), 9, "\"seed\": 6");
    std::vector<std::uint8_t> other = SynthWav::Encode(Render(reseeded));

    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), other.size());
    EXPECT_NE(first, other);
}

TEST(SynthRendererTest, OneShotStartsAndEndsOnSilenceEvenWhenCutOff) {
    // The note is loud at the clip's start (no attack) and at its end (held past it).
    SynthBuffer clip = Render(
        R"({"duration": 0.3, "instruments": {"buzz": {"oscillators": [{"wave": "square"}],
              "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}}},
            "notes": [{"instrument": "buzz", "at": 0, "length": 1, "pitch": 300}]})");

    ASSERT_GT(clip.Frames(), 0);
    EXPECT_EQ(clip.samples.front(), 0);
    EXPECT_EQ(clip.samples.back(), 0);
    std::vector<float> samples = Channel(clip, 0);
    // The fades are short: the clip is at full strength a few milliseconds in and before the end.
    EXPECT_GT(Rms(samples, 200, 400), 0.5);
    EXPECT_GT(Rms(samples, samples.size() - 600, samples.size() - 500), 0.5);
}

// A 1-second clip whose only note starts a quarter in and is held for a whole second; at the clip's
// end the wave is at its trough.
const std::string HeldPastTheEnd = R"({"instrument": "tone", "at": 0.25, "length": 1, "pitch": 441})";

TEST(SynthRendererTest, LoopPlaysWhatRunsPastItsEndFromItsStart) {
    std::vector<float> samples = Channel(Render(Tone(R"("loop": true, "duration": 1)", HeldPastTheEnd)), 0);

    ASSERT_EQ(samples.size(), 44100u);
    EXPECT_GT(Rms(samples, 0, 10000), 0.45);
    EXPECT_NEAR(MeasuredFrequency(samples, 0, 0.22), 441, 5);
    // No fade: the loop starts where the wave is, and across the seam the wave moves on by no more than
    // it does anywhere else.
    EXPECT_GT(std::abs(samples.front()), 0.6);
    EXPECT_LE(std::abs(samples.front() - samples.back()), StepQuantile(samples, 0));
}

TEST(SynthRendererTest, OneShotCutsWhatRunsPastItsEnd) {
    std::vector<float> samples = Channel(Render(Tone(R"("duration": 1)", HeldPastTheEnd)), 0);

    EXPECT_EQ(Rms(samples, 0, 10000), 0);
    EXPECT_EQ(samples.back(), 0);
}

TEST(SynthRendererTest, LimitsALoudHitSoThatTheRestIsNotScaledAway) {
    // A hit eight times over full scale, then a quiet tone at half of it: the limiter takes the hit
    // down to full scale, and scaling to the peak keeps the tone at half the peak, not a sixteenth.
    SynthBuffer clip = Render(
        Tone("\"peak\": -3", R"({"instrument": "tone", "at": 0, "length": 0.1, "pitch": 1000, "gain": 8},
                                                    {"instrument": "tone", "at": 0.5, "length": 0.4, "pitch": 440, "gain": 0.5})"));
    std::vector<float> samples = Channel(clip, 0);

    EXPECT_NEAR(Decibels(clip.Peak()), -3, 0.001);
    auto quietPeak = *std::max_element(samples.begin() + 24000, samples.begin() + 39000);
    EXPECT_NEAR(quietPeak / clip.Peak(), 0.5, 0.02);
    // Turned down, not clipped: the hit is still a sine, as full in its middle as a sine is.
    EXPECT_NEAR(Rms(samples, 1000, 4000) / clip.Peak(), 1 / std::sqrt(2.0), 0.03);
}

}  // namespace
