/*
 * Pulls samples one at a time from SynthOscillator and measures their pitch, range, starting value
 * and noise. Pitch is judged by counting zero crossings over a known stretch of time, so no
 * reference wave is needed. An oscillator carries its position from one Next call to the following
 * one, so a test that needs a fresh start builds a new oscillator.
 */
#include "tools/synth/SynthOscillator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/tools/synth/AudioAnalysis.h"

namespace {

using Wave = SynthOscillator::Wave;

// Takes the oscillator by reference, so a second call goes on from where the first one stopped.
std::vector<float> Samples(SynthOscillator& oscillator, double frequency, int count) {
    std::vector<float> samples;
    for (int i = 0; i < count; ++i) samples.push_back(oscillator.Next(frequency));
    return samples;
}

struct ToneCase {
    Wave wave;
    double frequency;
};

class OscillatorToneTest : public testing::TestWithParam<ToneCase> {};

// SampleRate samples are one second of sound, so the crossings come to twice the frequency: 440 Hz
// should give 880, give or take 2 for a crossing at either end.
TEST_P(OscillatorToneTest, CrossesZeroTwicePerCycleAndSpansFullScale) {
    SynthOscillator oscillator(GetParam().wave, 1);
    std::vector<float> second = Samples(oscillator, GetParam().frequency, SynthBuffer::SampleRate);

    EXPECT_NEAR(audio_analysis::ZeroCrossings(second, 0, second.size()), 2 * GetParam().frequency, 2);
    // Band-limited edges round off the corners of high square and saw waves a little.
    auto [low, high] = std::minmax_element(second.begin(), second.end());
    EXPECT_NEAR(*high, 0.9, 0.2);
    EXPECT_NEAR(*low, -0.9, 0.2);
    EXPECT_NEAR(audio_analysis::Mean(second), 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Waves, OscillatorToneTest,
                         testing::Values(ToneCase{Wave::Sine, 100}, ToneCase{Wave::Sine, 440},
                                         ToneCase{Wave::Sine, 3000}, ToneCase{Wave::Square, 110},
                                         ToneCase{Wave::Square, 1000}, ToneCase{Wave::Square, 4000},
                                         ToneCase{Wave::Triangle, 220}, ToneCase{Wave::Triangle, 2500},
                                         ToneCase{Wave::Saw, 55}, ToneCase{Wave::Saw, 880},
                                         ToneCase{Wave::Saw, 5000}));

// The comparison is exact, so the first call has to return the value at the very start of the
// cycle, before any step forward.
TEST(SynthOscillatorTest, EveryPeriodicWaveStartsAtZero) {
    for (Wave wave : {Wave::Sine, Wave::Triangle, Wave::Saw}) {
        SynthOscillator oscillator(wave, 1);
        EXPECT_EQ(oscillator.Next(440), 0.0f) << static_cast<int>(wave);
    }
}

// Half a second holds half as many cycles, and two crossings in each, so the expected count equals
// the frequency: 200 Hz makes 100 cycles and 200 crossings.
TEST(SynthOscillatorTest, FollowsAFrequencyThatChangesMidway) {
    SynthOscillator oscillator(Wave::Sine, 1);
    std::vector<float> low = Samples(oscillator, 200, SynthBuffer::SampleRate / 2);
    std::vector<float> high = Samples(oscillator, 1200, SynthBuffer::SampleRate / 2);

    EXPECT_NEAR(audio_analysis::ZeroCrossings(low, 0, low.size()), 200, 2);
    EXPECT_NEAR(audio_analysis::ZeroCrossings(high, 0, high.size()), 1200, 2);
}

TEST(SynthOscillatorTest, NoiseRepeatsForItsSeedAndDiffersForAnother) {
    SynthOscillator first(Wave::Noise, 42), again(Wave::Noise, 42), other(Wave::Noise, 43);
    std::vector<float> a = Samples(first, 440, 4096);
    std::vector<float> b = Samples(again, 440, 4096);
    std::vector<float> c = Samples(other, 440, 4096);

    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(SynthOscillatorTest, NoiseIsCentredAndFillsTheRange) {
    SynthOscillator noise(Wave::Noise, 0);
    std::vector<float> samples = Samples(noise, 0, SynthBuffer::SampleRate);

    auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GE(*low, -1.0f);
    // The range leaves out 1 itself. Spread evenly, about 0.5% of the samples lie above 0.99, some
    // 220 in a second at 44100 Hz, so the bounds below are easily reached.
    EXPECT_LT(*high, 1.0f);
    EXPECT_LT(*low, -0.99f);
    EXPECT_GT(*high, 0.99f);
    EXPECT_NEAR(audio_analysis::Mean(samples), 0, 0.01);
    // White noise is a third of full scale in power.
    EXPECT_NEAR(audio_analysis::Rms(samples, 0, samples.size()), 1 / std::sqrt(3.0), 0.01);
}

}  // namespace
