#include "tools/synth/SynthFilter.h"

#include <cmath>
#include <numbers>

#include "tools/synth/SynthBuffer.h"

// The bilinear transform of the analogue filter, warped so that the cutoff lands where it is asked for
// even close to the top of the band, where the simple recurrence would lose level.
SynthFilter::SynthFilter(Kind kind_, double cutoff) : kind(kind_) {
    double warped = std::tan(std::numbers::pi * cutoff / SynthBuffer::SampleRate);
    pole = static_cast<float>((1 - warped) / (1 + warped));
    gain = kind == Kind::LowPass ? (1 - pole) / 2 : (1 + pole) / 2;
}

float SynthFilter::Process(float input) {
    float output = kind == Kind::LowPass ? gain * (input + lastInput) + pole * lastOutput
                                         : gain * (input - lastInput) + pole * lastOutput;
    lastInput = input;
    lastOutput = output;
    return output;
}
