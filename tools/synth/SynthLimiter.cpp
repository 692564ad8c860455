#include "tools/synth/SynthLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

namespace {

// Long enough for the gain to glide down rather than jump, short enough not to be heard as a duck.
constexpr double LookaheadSeconds = 0.005;
constexpr double RecoverySeconds = 0.08;

}  // namespace

void SynthLimiter::Apply(SynthBuffer& buffer, bool loop) {
    const std::int64_t frames = buffer.Frames();
    const int channels = buffer.channels;
    std::vector<float> needed(static_cast<std::size_t>(frames), 1.0f);
    bool over = false;
    for (std::int64_t f = 0; f < frames; ++f) {
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(buffer.samples[f * channels + c]));
        if (peak > 1) {
            needed[f] = 1 / peak;
            over = true;
        }
    }
    if (!over) return;

    auto neededAt = [&](std::int64_t f) {
        if (loop) return needed[((f % frames) + frames) % frames];
        return f < 0 || f >= frames ? 1.0f : needed[f];
    };

    // hold[h] is the least gain needed over the coming window [h, h + ahead], for h from -ahead on.
    const auto ahead = static_cast<std::int64_t>(std::lround(LookaheadSeconds * SynthBuffer::SampleRate));
    std::vector<float> hold(static_cast<std::size_t>(frames + ahead));
    std::deque<std::int64_t> window;
    for (std::int64_t j = -ahead; j < frames + ahead; ++j) {
        while (!window.empty() && neededAt(window.back()) >= neededAt(j)) window.pop_back();
        window.push_back(j);
        std::int64_t h = j - ahead;
        if (h < -ahead) continue;
        while (window.front() < h) window.pop_front();
        hold[h + ahead] = neededAt(window.front());
    }

    // The average of the holds of the window before each frame: every one of them covers the frame, so
    // the average never lets the frame over, and it falls in a straight ramp rather than a step.
    std::vector<float> smooth(static_cast<std::size_t>(frames));
    double sum = 0;
    for (std::int64_t h = 0; h <= ahead; ++h) sum += hold[h];
    for (std::int64_t f = 0; f < frames; ++f) {
        smooth[f] = static_cast<float>(sum / static_cast<double>(ahead + 1));
        if (f + 1 < frames) sum += hold[f + 1 + ahead] - hold[f];
    }

    const auto recovery = static_cast<float>(1 - std::exp(-1 / (RecoverySeconds * SynthBuffer::SampleRate)));
    auto follow = [&](float gain, float target) {
        return target < gain ? target : gain + (target - gain) * recovery;
    };
    float gain = 1;
    // A loop comes round to its start with the gain its end left, so one lap first finds that gain.
    if (loop) {
        for (float target : smooth) gain = follow(gain, target);
    }
    for (std::int64_t f = 0; f < frames; ++f) {
        gain = follow(gain, smooth[f]);
        for (int c = 0; c < channels; ++c) buffer.samples[f * channels + c] *= gain;
    }
}
