#pragma once
// Measurements that stand in for listening: the tests of the synthesiser judge sound by these.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/synth/SynthBuffer.h"

namespace audio_analysis {

// One channel of an interleaved buffer.
inline std::vector<float> Channel(const SynthBuffer& buffer, int channel) {
    std::vector<float> samples;
    for (std::int64_t f = 0; f < buffer.Frames(); ++f)
        samples.push_back(buffer.samples[f * buffer.channels + channel]);
    return samples;
}

// Sign changes between strictly positive and strictly negative samples, in [begin, end).
inline int ZeroCrossings(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    int crossings = 0;
    int sign = 0;
    for (std::size_t i = begin; i < end; ++i) {
        int current = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
        if (current == 0) continue;
        if (sign != 0 && current != sign) ++crossings;
        sign = current;
    }
    return crossings;
}

// The frequency of a periodic stretch, from its zero crossings.
inline double MeasuredFrequency(const std::vector<float>& samples, double fromSeconds, double toSeconds) {
    auto begin = static_cast<std::size_t>(fromSeconds * SynthBuffer::SampleRate);
    auto end = static_cast<std::size_t>(toSeconds * SynthBuffer::SampleRate);
    return ZeroCrossings(samples, begin, end) / (2 * (toSeconds - fromSeconds));
}

inline double Mean(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples) sum += sample;
    return sum / static_cast<double>(samples.size());
}

inline double Rms(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// The size of the step between neighbouring samples that only this fraction of steps exceeds.
inline float StepQuantile(const std::vector<float>& samples, double fraction) {
    std::vector<float> steps;
    for (std::size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps[static_cast<std::size_t>((1 - fraction) * static_cast<double>(steps.size() - 1))];
}

inline double Decibels(double level) {
    return 20 * std::log10(level);
}

}  // namespace audio_analysis
