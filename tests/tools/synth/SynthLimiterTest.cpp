#include "tools/synth/SynthLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t Lookahead = 221;  // 5 ms

// A steady level of 0.5 with a stretch at 2, twice full scale: on a steady signal the output divided
// by the input is the limiter's gain.
SynthBuffer Burst(std::size_t frames, std::size_t from, std::size_t to) {
    SynthBuffer buffer;
    buffer.samples.assign(frames, 0.5f);
    std::fill(buffer.samples.begin() + static_cast<std::ptrdiff_t>(from),
              buffer.samples.begin() + static_cast<std::ptrdiff_t>(to), 2.0f);
    return buffer;
}

std::vector<float> Gains(const SynthBuffer& in, const SynthBuffer& out) {
    std::vector<float> gains;
    for (std::size_t i = 0; i < in.samples.size(); ++i) gains.push_back(out.samples[i] / in.samples[i]);
    return gains;
}

TEST(SynthLimiterTest, LeavesAMixWithinFullScaleAlone) {
    SynthBuffer buffer;
    for (int i = 0; i < 1000; ++i) buffer.samples.push_back(std::sin(i * 0.1f) * (i == 500 ? 1.0f : 0.9f));
    SynthBuffer limited = buffer;
    SynthLimiter::Apply(limited, false);

    EXPECT_EQ(limited.samples, buffer.samples);
}

TEST(SynthLimiterTest, TurnsDownAheadOfAPeakAndRecoversSlowlyAfter) {
    const SynthBuffer in = Burst(20000, 5000, 6000);
    SynthBuffer out = in;
    SynthLimiter::Apply(out, false);
    std::vector<float> gain = Gains(in, out);

    EXPECT_LE(out.Peak(), 1.0f + 1e-6f);
    for (std::size_t i = 5000; i < 6000; ++i) ASSERT_NEAR(gain[i], 0.5f, 1e-5f) << i;
    // Untouched until the lookahead sees the peak coming, then a straight glide down to it.
    for (std::size_t i = 0; i < 5000 - Lookahead; ++i) ASSERT_EQ(gain[i], 1.0f) << i;
    for (std::size_t i = 5000 - Lookahead; i < 5000; ++i) {
        ASSERT_LT(gain[i], gain[i - 1]) << i;
        ASSERT_LT(gain[i - 1] - gain[i], 0.5f / Lookahead + 1e-4f) << i;
    }
    // Back up over tens of milliseconds, never at once.
    for (std::size_t i = 6001; i < 20000; ++i) ASSERT_GE(gain[i], gain[i - 1]) << i;
    EXPECT_LT(gain[6000 + 441], 0.6f);
    EXPECT_GT(gain[6000 + 441], 0.5f);
    EXPECT_GT(gain[19999], 0.98f);
}

TEST(SynthLimiterTest, TurnsBothChannelsDownTogether) {
    SynthBuffer stereo;
    stereo.channels = 2;
    for (int f = 0; f < 2000; ++f) {
        stereo.samples.push_back(0.5f);
        stereo.samples.push_back(f >= 1000 && f < 1100 ? 4.0f : 0.25f);
    }
    SynthLimiter::Apply(stereo, false);

    EXPECT_LE(stereo.Peak(), 1.0f + 1e-6f);
    EXPECT_NEAR(stereo.samples[2 * 1050], 0.5f / 4, 1e-5f);
    EXPECT_NEAR(stereo.samples[2 * 1050 + 1], 1.0f, 1e-5f);
}

TEST(SynthLimiterTest, LimitsALoopAsACircle) {
    // A loop whose peak sits right at its start: the frames at its end lead into that peak, so they are
    // turned down ahead of it.
    const SynthBuffer in = Burst(20000, 0, 500);
    SynthBuffer loop = in, oneShot = in;
    SynthLimiter::Apply(loop, true);
    SynthLimiter::Apply(oneShot, false);
    std::vector<float> loopGain = Gains(in, loop), oneShotGain = Gains(in, oneShot);

    EXPECT_GT(oneShotGain.back(), 0.98f);
    EXPECT_LT(loopGain.back(), 0.51f);
    EXPECT_NEAR(loopGain.front(), 0.5f, 1e-5f);
    for (std::size_t i = 20000 - Lookahead; i < 20000; ++i)
        ASSERT_LT(loopGain[i - 1] - loopGain[i], 0.5f / Lookahead + 1e-4f) << i;
    EXPECT_LE(loop.Peak(), 1.0f + 1e-6f);
}

TEST(SynthLimiterTest, CarriesALoopsRecoveryOnAcrossItsSeam) {
    // The peak sits just before the end: the gain is still coming back up when the loop starts again.
    const SynthBuffer in = Burst(20000, 19000, 19500);
    SynthBuffer loop = in;
    SynthLimiter::Apply(loop, true);
    std::vector<float> gain = Gains(in, loop);

    EXPECT_LT(gain.back(), 0.7f);
    EXPECT_GT(gain.front(), gain.back());
    EXPECT_LT(gain.front() - gain.back(), 1e-3f);
}

}  // namespace
