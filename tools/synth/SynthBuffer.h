#pragma once
// Rendered sound: interleaved samples from -1 to 1 at the device's rate, before they become 16-bit PCM.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct SynthBuffer {
    static constexpr int SampleRate = 44100;

    static std::int64_t ToSamples(double seconds) { return std::llround(seconds * SampleRate); }

    int channels = 1;
    std::vector<float> samples;

    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }

    float Peak() const {
        float peak = 0;
        for (float sample : samples) peak = std::max(peak, std::abs(sample));
        return peak;
    }
};
