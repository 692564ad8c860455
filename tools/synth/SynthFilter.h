#pragma once
// A one-pole low-pass or high-pass filter: a gentle slope of 6 dB per octave that softens a bright sound
// or thins out a dull one.

class SynthFilter {
public:
    enum class Kind { LowPass, HighPass };

    // The cutoff in Hz, where the filter lets through half the power.
    SynthFilter(Kind kind, double cutoff);

    float Process(float input);

private:
    Kind kind;
    // The pole of the filter, and the gain that makes its passband exactly 1.
    float pole;
    float gain;
    float lastInput = 0;
    float lastOutput = 0;
};
