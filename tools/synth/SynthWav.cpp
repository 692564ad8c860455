/*
 * Builds the complete file in memory: a 44-byte header, then the samples in the order the buffer
 * holds them, low byte first whatever the byte order of the machine.
 */
#include "tools/synth/SynthWav.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& bytes_) : bytes(bytes_) {}

    void Tag(std::string_view tag) { bytes.insert(bytes.end(), tag.begin(), tag.end()); }
    void U16(std::uint16_t value) { Put(value, 2); }
    void U32(std::uint32_t value) { Put(value, 4); }

private:
    void Put(std::uint32_t value, int size) {
        // 0x1234 written with size 2 becomes the bytes 34 12.
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t>& bytes;
};

}  // namespace

std::vector<std::uint8_t> SynthWav::Encode(const SynthBuffer& buffer) {
    constexpr std::uint16_t bitsPerSample = 16;
    const auto channels = static_cast<std::uint16_t>(buffer.channels);
    // Bytes in one frame: 2 for mono, 4 for stereo.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    const auto dataSize = static_cast<std::uint32_t>(buffer.samples.size() * sizeof(std::int16_t));

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    LittleEndianWriter out(bytes);
    out.Tag("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    out.U32(36 + dataSize);
    out.Tag("WAVE");
    out.Tag("fmt ");
    // Size of the format fields from here to bitsPerSample.
    out.U32(16);
    out.U16(1);  // integer PCM
    out.U16(channels);
    out.U32(SynthBuffer::SampleRate);
    out.U32(SynthBuffer::SampleRate * blockAlign);
    out.U16(blockAlign);
    out.U16(bitsPerSample);
    out.Tag("data");
    out.U32(dataSize);
    for (float sample : buffer.samples) {
        // Without the clamp a sample beyond full scale would wrap round in 16 bits. The result
        // runs from -32767 to 32767.
        long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        out.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return bytes;
}
