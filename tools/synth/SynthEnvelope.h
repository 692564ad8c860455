#pragma once
// The loudness of one note over time: a straight attack to full level, an eased decay to the sustain
// level held while the note is down, and an eased release to silence once it is let go.

#include <cstdint>

class SynthEnvelope {
public:
    SynthEnvelope() = default;
    // Attack, decay and release in seconds; sustain is a level from 0 to 1.
    SynthEnvelope(double attack, double decay, double sustain, double release);

    // The level at a sample of a note that is let go at noteOff, both counted from the note's first sample.
    double Level(std::int64_t sample, std::int64_t noteOff) const;
    // How long the note goes on sounding after it is let go.
    std::int64_t ReleaseSamples() const { return releaseSamples; }

private:
    double HeldLevel(std::int64_t sample) const;

    std::int64_t attackSamples = 0;
    std::int64_t decaySamples = 0;
    double sustain = 1;
    std::int64_t releaseSamples = 0;
};
