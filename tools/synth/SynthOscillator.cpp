#include "tools/synth/SynthOscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/SynthBuffer.h"

namespace {

// The step of a jump rounded off over one sample either side (polyBLEP), so that square and saw waves
// keep the buzz of their edges without folding harsh overtones back below the sample rate.
double EdgeCorrection(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

// Spreads neighbouring seeds far apart (the finaliser of MurmurHash3); the generator must not start at 0.
std::uint32_t Scramble(std::uint32_t seed) {
    seed ^= seed >> 16;
    seed *= 0x85ebca6bu;
    seed ^= seed >> 13;
    seed *= 0xc2b2ae35u;
    seed ^= seed >> 16;
    return seed == 0 ? 0x6d2b79f5u : seed;
}

}  // namespace

SynthOscillator::SynthOscillator(Wave wave_, std::uint32_t seed) : wave(wave_), noiseState(Scramble(seed)) {}

float SynthOscillator::Next(double frequency) {
    if (wave == Wave::Noise) return NextNoise();
    double step = std::min(frequency / SynthBuffer::SampleRate, 0.5);
    double value = 0;
    switch (wave) {
        case Wave::Sine:
            value = std::sin(2 * std::numbers::pi * phase);
            break;
        case Wave::Square:
            value = (phase < 0.5 ? 1.0 : -1.0) + EdgeCorrection(phase, step) -
                    EdgeCorrection(Wrap(phase + 0.5), step);
            break;
        case Wave::Triangle:
            value = phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
            break;
        case Wave::Saw: {
            // Half a cycle on, so that the wave starts at 0 and jumps from 1 to -1 mid-cycle.
            double shifted = Wrap(phase + 0.5);
            value = 2 * shifted - 1 - EdgeCorrection(shifted, step);
            break;
        }
        case Wave::Noise:
            break;
    }
    phase = Wrap(phase + step);
    return static_cast<float>(value);
}

float SynthOscillator::NextNoise() {
    // xorshift32: small, fast and the same on every platform, unlike the standard distributions.
    noiseState ^= noiseState << 13;
    noiseState ^= noiseState >> 17;
    noiseState ^= noiseState << 5;
    return static_cast<float>(static_cast<double>(noiseState >> 8) / (1 << 23) - 1);
}
