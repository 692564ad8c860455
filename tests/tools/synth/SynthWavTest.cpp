/*
 * Encodes small buffers with SynthWav::Encode and checks the WAV bytes that come back: the
 * parameterised test covers the 44-byte header for mono and stereo, the other test the samples
 * after it. U32, U16 and Tag decode fields by byte offset without bounds checks, so the header
 * test asserts the total size before it reads.
 */
#include "tools/synth/SynthWav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // The top byte is cast before its shift because a value of 0x80 or more would otherwise reach
    // the sign bit of int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::string Tag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

struct HeaderCase {
    int channels;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
};

class SynthWavHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(SynthWavHeaderTest, DescribesSixteenBitPcmAt44100Hz) {
    SynthBuffer buffer;
    buffer.channels = GetParam().channels;
    // Six samples of two bytes give 12 data bytes for either channel count.
    buffer.samples.assign(6, 0.25f);
    std::vector<std::uint8_t> wav = SynthWav::Encode(buffer);

    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U32(wav, 16), 16u);
    EXPECT_EQ(U16(wav, 20), 1);  // PCM
    EXPECT_EQ(U16(wav, 22), GetParam().channels);
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U32(wav, 28), GetParam().byteRate);
    EXPECT_EQ(U16(wav, 32), GetParam().blockAlign);
    EXPECT_EQ(U16(wav, 34), 16);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 12u);
}

INSTANTIATE_TEST_SUITE_P(Channels, SynthWavHeaderTest,
                         testing::Values(HeaderCase{1, 88200, 2}, HeaderCase{2, 176400, 4}));

TEST(SynthWavTest, WritesSamplesAsRoundedLittleEndianIntegersClampedToFullScale) {
    SynthBuffer buffer;
    // The scale is 32767 both ways: 0.5 gives 16383.5 and rounds to 16384, and -1.0 gives -32767,
    // not -32768.
    buffer.samples = {0.0f, 1.0f, -1.0f, 0.5f, -0.25f, 1.5f, -3.0f, 1.0f / 32767};
    std::vector<std::uint8_t> wav = SynthWav::Encode(buffer);

    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at < wav.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(U16(wav, at)));
    EXPECT_EQ(samples, (std::vector<std::int16_t>{0, 32767, -32767, 16384, -8192, 32767, -32767, 1}));
}

}  // namespace
