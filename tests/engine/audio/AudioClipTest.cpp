/*
 * Loads audio fixtures and checks the decoded samples, their length, the error on a bad file and
 * the copies resampled for other pitches. A clip is decoded into the device's format, and Samples
 * then returns interleaved frames for the pitch asked for. Most checks use a ramp whose sample
 * values follow from the frame number, so results can be compared exactly. The cache test goes
 * through the process-wide cache, where successes are shared and failures remembered.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScopedAudioDevice.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/log/Log.h"
#include "tests/engine/storage/TemporaryFolder.h"

namespace engine {
namespace {

// Frames in ramp.wav. Expected counts at other pitches follow from it: 22050 / 1.5 = 14700 and
// 22050 / 3 = 7350.
constexpr std::size_t RampFrames = 22050;

// The bytes of a WAV file's data chunk.
std::vector<char> WavData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Chunks begin after the 12-byte RIFF header. Each has a 4-byte name and a 4-byte size, and
    // the loop stops when fewer than those 8 bytes remain.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        std::uint32_t size;
        std::memcpy(&size, &file[at + 4], 4);
        if (std::memcmp(&file[at], "data", 4) == 0)
            return std::vector<char>(file.begin() + at + 8, file.begin() + at + 8 + size);
        // Chunks are padded to an even length, and the pad byte is not part of the size: a chunk
        // of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

class AudioClipTest : public ::testing::Test {
protected:
    ScopedAudioDevice device;
};

// At pitch 1 the mixer must be given exactly what was decoded, which for a file already in the device
// format is the file's own data.
TEST_F(AudioClipTest, AWavInTheDeviceFormatPlaysItsOwnBytesAtPitchOne) {
    auto loaded = AudioClip::Load(AudioFixture("ramp.wav"));
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const AudioClip& clip = *loaded.Value();
    EXPECT_EQ(clip.Name(), "ramp");
    // Makes a resampled copy first, to show that it leaves the samples for pitch 1 untouched.
    clip.Samples(2.0f);
    auto samples = std::as_bytes(clip.Samples(1.0f));
    std::vector<char> expected = WavData(AudioFixture("ramp.wav"));
    ASSERT_EQ(samples.size(), expected.size());
    EXPECT_EQ(std::memcmp(samples.data(), expected.data(), expected.size()), 0);
    EXPECT_EQ(clip.Length(), static_cast<float>(RampFrames) / AudioDevice::Frequency);
}

struct LengthCase {
    const char* file;
    const char* name;
};

class AudioClipLengthTest : public AudioClipTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioClipLengthTest, LengthIsTheDecodedFramesOverTheRate) {
    auto loaded = AudioClip::Load(AudioFixture(GetParam().file));
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const AudioClip& clip = *loaded.Value();
    EXPECT_EQ(clip.Name(), GetParam().name);
    // Channels are interleaved, so the sample count is divided by the channels to get frames.
    double frames = static_cast<double>(clip.Samples().size()) / AudioDevice::Channels;
    // Divides in double and narrows once, as the comparison with Length is exact.
    EXPECT_EQ(clip.Length(), static_cast<float>(frames / AudioDevice::Frequency));
    EXPECT_NEAR(clip.Length(), 0.5, 0.002);
}

// The name doubles as the test's name, so it may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, AudioClipLengthTest,
                         ::testing::Values(LengthCase{"ramp_22k_mono.wav", "ramp_22k_mono"},
                                           LengthCase{"tone.ogg", "tone"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class AudioClipBadFileTest : public AudioClipTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioClipBadFileTest, IsAnErrorNamingTheFile) {
    std::string path = AudioFixture(GetParam());
    auto loaded = AudioClip::Load(path);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_NE(loaded.ErrorMessage().find(path), std::string::npos) << loaded.ErrorMessage();
}

// Covers a damaged file, one that does not exist and two that are not audio at all.
INSTANTIATE_TEST_SUITE_P(Files, AudioClipBadFileTest,
                         ::testing::Values("corrupt.wav", "missing.wav", "make_fixtures.py", "make_ogg.c"));

TEST_F(AudioClipTest, TheCacheSharesOneClipAndLogsAFailedPathOnce) {
    AudioClipCache& cache = AudioClipCache::Instance();
    auto first = cache.Get(AudioFixture("ramp.wav"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.Get(AudioFixture("ramp.wav")), first);

    // A path of its own, as the cache remembers failed paths for the life of the process.
    TemporaryFolder folder;
    std::string broken = (folder.Path() / "corrupt.wav").string();
    std::filesystem::copy_file(AudioFixture("corrupt.wav"), broken);
    // Capturing starts after the successful loads, so the single entry must come from the two
    // failed ones.
    LogCapture log;
    EXPECT_EQ(cache.Get(broken), nullptr);
    EXPECT_EQ(cache.Get(broken), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].channel, LogChannel::Error);
    EXPECT_TRUE(log.Contains(broken));
}

struct PitchCase {
    float pitch;
    // The pitch that is used: requests beyond the limits take the nearest limit.
    float effective;
    std::size_t frames;
};

class AudioClipPitchTest : public AudioClipTest, public ::testing::WithParamInterface<PitchCase> {};

// The ramp's left channel is 2i - 22050 at frame i and its right the negation, so that every frame of
// a resampled copy has a known value: the straight line through the source at position k * pitch.
TEST_P(AudioClipPitchTest, ResamplesTheRampAlongItsLine) {
    auto loaded = AudioClip::Load(AudioFixture("ramp.wav"));
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorMessage();
    const AudioClip& clip = *loaded.Value();
    auto samples = clip.Samples(GetParam().pitch);
    ASSERT_EQ(samples.size(), GetParam().frames * AudioDevice::Channels);
    for (std::size_t k = 0; k < GetParam().frames; ++k) {
        // At slow pitches the last positions run past the source and hold its final frame: at
        // pitch 0.5, frame 44099 falls on 22049.5 and is held at 22049.
        double position = std::min(static_cast<double>(k) * GetParam().effective, RampFrames - 1.0);
        // At pitch 1.5, frame 3 lies at 4.5, giving 9 - 22050 = -22041. lround rounds halves away
        // from zero, so the right channel is the exact negation even on a tie.
        auto left = static_cast<int>(std::lround(2 * position - 22050.0));
        ASSERT_EQ(samples[2 * k], left) << "frame " << k;
        ASSERT_EQ(samples[2 * k + 1], -left) << "frame " << k;
    }
    // Asking again must return the same buffer, not an equal copy.
    EXPECT_EQ(clip.Samples(GetParam().pitch).data(), samples.data()) << "the copy is made once";
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioClipPitchTest,
                         ::testing::Values(PitchCase{2.0f, 2.0f, RampFrames / 2},
                                           PitchCase{0.5f, 0.5f, RampFrames * 2},
                                           PitchCase{1.5f, 1.5f, 14700}, PitchCase{3.0f, 3.0f, 7350},
                                           PitchCase{100.0f, AudioClip::MaximumPitch, 2757},
                                           PitchCase{0.0f, AudioClip::MinimumPitch, RampFrames * 8}));

}  // namespace
}  // namespace engine
