/*
 * Feeds tones and a constant through the filter sample by sample and checks what comes out. Gain
 * is the ratio of output to input RMS over the same stretch, so the tone's own level cancels out,
 * and it is compared in decibels.
 */
#include "tools/synth/SynthFilter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/tools/synth/AudioAnalysis.h"
#include "tools/synth/SynthOscillator.h"

namespace {

using Kind = SynthFilter::Kind;

struct FilterCase {
    Kind kind;
    double cutoff;
    double frequency;
    double gainDecibels;
};

class SynthFilterGainTest : public testing::TestWithParam<FilterCase> {};

// A one-pole filter is 3 dB down at its cutoff and falls about 6 dB per octave beyond it.
TEST_P(SynthFilterGainTest, PassesOrDampsATone) {
    const FilterCase& row = GetParam();
    SynthOscillator tone(SynthOscillator::Wave::Sine, 1);
    SynthFilter filter(row.kind, row.cutoff);
    std::vector<float> in, out;
    for (int n = 0; n < SynthBuffer::SampleRate; ++n) {
        in.push_back(tone.Next(row.frequency));
        out.push_back(filter.Process(in.back()));
    }
    // Past the first tenth of a second, where the filter is still settling.
    std::size_t from = SynthBuffer::SampleRate / 10;
    double gain = audio_analysis::Rms(out, from, out.size()) / audio_analysis::Rms(in, from, in.size());
    EXPECT_NEAR(audio_analysis::Decibels(gain), row.gainDecibels, 0.2);
}

// The two steep rows lie three octaves from the cutoff, 4000 / 500 = 2000 / 250 = 8, which at 6 dB
// per octave gives about 18 dB. Tones far inside the pass band keep their level, 0 dB.
INSTANTIATE_TEST_SUITE_P(Filters, SynthFilterGainTest,
                         testing::Values(FilterCase{Kind::LowPass, 1000, 50, 0},
                                         FilterCase{Kind::LowPass, 1000, 1000, -3},
                                         FilterCase{Kind::LowPass, 500, 4000, -18.3},
                                         FilterCase{Kind::HighPass, 1000, 10000, 0},
                                         FilterCase{Kind::HighPass, 1000, 1000, -3},
                                         FilterCase{Kind::HighPass, 2000, 250, -18.2}));

TEST(SynthFilterTest, HighPassTakesOutAConstantOffset) {
    SynthFilter filter(Kind::HighPass, 50);
    // Starts out of tolerance, so the check depends on the filter's output.
    float last = 1;
    for (int n = 0; n < SynthBuffer::SampleRate; ++n) last = filter.Process(0.5f);
    EXPECT_NEAR(last, 0, 1e-4);
}

}  // namespace
