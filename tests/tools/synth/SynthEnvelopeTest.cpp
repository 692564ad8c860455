/*
 * Reads an envelope sample by sample and checks its shape through attack, decay, hold and release.
 * Level takes the sample's number and the one at which the note is let go, so the tests walk along
 * the first with the second fixed. Times are given in seconds and become samples at 44100 a
 * second.
 */
#include "tools/synth/SynthEnvelope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tools/synth/SynthBuffer.h"

namespace {

// A note-off that is never reached, for a note that stays down.
constexpr std::int64_t Held = std::numeric_limits<std::int64_t>::max();

struct AttackCase {
    double attack;
    // The attack in whole samples: 0.001 s x 44100 = 44.1, so 44.
    std::int64_t peakSample;
};

class EnvelopeAttackTest : public testing::TestWithParam<AttackCase> {};

TEST_P(EnvelopeAttackTest, RisesFromSilenceToFullLevelAtTheEndOfTheAttack) {
    SynthEnvelope envelope(GetParam().attack, 0.1, 0.5, 0.1);
    std::int64_t peak = GetParam().peakSample;

    EXPECT_EQ(envelope.Level(0, Held), peak == 0 ? 1.0 : 0.0);
    for (std::int64_t n = 1; n <= peak; ++n)
        ASSERT_GT(envelope.Level(n, Held), envelope.Level(n - 1, Held)) << n;
    EXPECT_DOUBLE_EQ(envelope.Level(peak, Held), 1.0);
    EXPECT_LT(envelope.Level(peak + 1, Held), 1.0);
    if (peak > 1) {
        EXPECT_NEAR(envelope.Level(peak / 2, Held), 0.5, 1.0 / static_cast<double>(peak));
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, EnvelopeAttackTest,
                         testing::Values(AttackCase{0, 0}, AttackCase{0.001, 44}, AttackCase{0.01, 441},
                                         AttackCase{0.25, 11025}));

TEST(SynthEnvelopeTest, DecaysToTheSustainLevelAndHoldsIt) {
    SynthEnvelope envelope(0.01, 0.1, 0.4, 0.2);
    const std::int64_t decayEnd = 441 + 4410;

    for (std::int64_t n = 442; n <= decayEnd; ++n)
        ASSERT_LT(envelope.Level(n, Held), envelope.Level(n - 1, Held)) << n;
    EXPECT_DOUBLE_EQ(envelope.Level(decayEnd, Held), 0.4);
    // Eased: most of the fall happens early.
    EXPECT_LT(envelope.Level(441 + 2205, Held), 0.4 + 0.6 * 0.5);
    EXPECT_DOUBLE_EQ(envelope.Level(decayEnd + 100000, Held), 0.4);
}

TEST(SynthEnvelopeTest, ReleasesToSilenceFromTheLevelWhereTheNoteWasLetGo) {
    SynthEnvelope envelope(0.01, 0.1, 0.4, 0.2);
    const std::int64_t release = 8820;
    EXPECT_EQ(envelope.ReleaseSamples(), release);

    // One release from each stage: 200 lies in the attack, which ends at 441, 2000 in the decay,
    // which ends at 4851, and 20000 in the sustain.
    for (std::int64_t noteOff : {std::int64_t{200}, std::int64_t{2000}, std::int64_t{20000}}) {
        double held = envelope.Level(noteOff - 1, Held);
        // The level must not jump at the note-off, which would be heard as a click.
        EXPECT_NEAR(envelope.Level(noteOff, noteOff), held, 0.01) << noteOff;
        for (std::int64_t n = noteOff + 1; n < noteOff + release; ++n)
            ASSERT_LT(envelope.Level(n, noteOff), envelope.Level(n - 1, noteOff)) << noteOff << " " << n;
        EXPECT_LT(envelope.Level(noteOff + release - 1, noteOff), 1e-6) << noteOff;
        EXPECT_EQ(envelope.Level(noteOff + release, noteOff), 0.0) << noteOff;
    }
}

TEST(SynthEnvelopeTest, APluckWithNoSustainFallsSilentWhileHeld) {
    SynthEnvelope pluck(0.002, 0.05, 0, 0.01);

    // 0.002 s is 88 samples and 0.05 s is 2205, so this is the end of the decay.
    EXPECT_EQ(pluck.Level(88 + 2205, Held), 0.0);
    EXPECT_EQ(pluck.Level(SynthBuffer::SampleRate, Held), 0.0);
}

}  // namespace
