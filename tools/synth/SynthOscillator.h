#pragma once
// One sound source of an instrument: a periodic wave whose frequency may change from sample to sample,
// or white noise from a seeded generator, so that the same recipe always renders the same samples.

#include <cstdint>

class SynthOscillator {
public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    SynthOscillator(Wave wave, std::uint32_t seed);

    // The next sample, from -1 to 1, at this frequency in Hz; noise takes no notice of it.
    float Next(double frequency);

private:
    float NextNoise();

    Wave wave;
    // Fraction of the current cycle; every wave starts its cycle at 0 so that notes begin quietly.
    double phase = 0;
    std::uint32_t noiseState;
};
