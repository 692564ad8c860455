/*
 * Works out a note's level from the sample's position alone, so samples can be asked for in any
 * order. Level follows HeldLevel until noteOff, then fades from the level reached there, so a note
 * let go during its attack does not jump.
 */
#include "tools/synth/SynthEnvelope.h"

#include <cmath>

#include "tools/synth/SynthBuffer.h"

namespace {

// Falls fast at first and flattens out at the end, as a struck or released sound fades to the ear.
double EaseOut(double from, double to, double progress) {
    // Halfway, 0.5 squared leaves a quarter of the distance to go.
    double remaining = 1 - progress;
    return to + (from - to) * remaining * remaining;
}

}  // namespace

SynthEnvelope::SynthEnvelope(double attack, double decay, double sustain_, double release)
    : attackSamples(SynthBuffer::ToSamples(attack)),
      decaySamples(SynthBuffer::ToSamples(decay)),
      sustain(sustain_),
      releaseSamples(SynthBuffer::ToSamples(release)) {}

double SynthEnvelope::Level(std::int64_t sample, std::int64_t noteOff) const {
    if (sample < 0) return 0;
    if (sample < noteOff) return HeldLevel(sample);
    std::int64_t released = sample - noteOff;
    // With a release of 0 this returns before the division below.
    if (released >= releaseSamples) return 0;
    return EaseOut(HeldLevel(noteOff), 0,
                   static_cast<double>(released) / static_cast<double>(releaseSamples));
}

double SynthEnvelope::HeldLevel(std::int64_t sample) const {
    if (sample < attackSamples) return static_cast<double>(sample) / static_cast<double>(attackSamples);
    std::int64_t decayed = sample - attackSamples;
    if (decayed >= decaySamples) return sustain;
    return EaseOut(1, sustain, static_cast<double>(decayed) / static_cast<double>(decaySamples));
}
