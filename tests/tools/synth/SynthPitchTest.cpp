/*
 * Checks how SynthPitch::Frequency turns a note name into hertz, and that it returns an empty
 * optional for text that is not exactly a letter, an optional accidental and an octave digit.
 */
#include "tools/synth/SynthPitch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct PitchCase {
    const char* name;
    double frequency;
};

class SynthPitchNameTest : public testing::TestWithParam<PitchCase> {};

// The expected values are rounded to two decimals, hence the tolerance of 0.01.
TEST_P(SynthPitchNameTest, GivesTheEqualTemperedFrequency) {
    std::optional<double> frequency = SynthPitch::Frequency(GetParam().name);
    ASSERT_TRUE(frequency.has_value());
    EXPECT_NEAR(*frequency, GetParam().frequency, 0.01);
}

// An octave number belongs to the letter, before the accidental applies: Cb4 is a semitone below
// C4, which makes it B3 at 246.94 Hz.
INSTANTIATE_TEST_SUITE_P(Names, SynthPitchNameTest,
                         testing::Values(PitchCase{"A4", 440}, PitchCase{"A5", 880}, PitchCase{"A0", 27.5},
                                         PitchCase{"C4", 261.63}, PitchCase{"E5", 659.26},
                                         PitchCase{"F#3", 185.00}, PitchCase{"Gb3", 185.00},
                                         PitchCase{"Bb5", 932.33}, PitchCase{"B3", 246.94},
                                         PitchCase{"Cb4", 246.94}, PitchCase{"C0", 16.35},
                                         PitchCase{"C8", 4186.01}));

TEST(SynthPitchTest, RejectsWhatIsNoNoteName) {
    for (const char* text : {"", "H4", "a4", "A", "A#", "A4b", "A-1", "A10", "A 4", "#4", "A+4", "A4.5"})
        EXPECT_FALSE(SynthPitch::Frequency(text).has_value()) << '"' << text << '"';
}

}  // namespace
