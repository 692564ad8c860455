#pragma once
// A clip as the synthesiser renders it: instruments and the voices they play, read from a recipe file
// with every time in seconds and every chord, arpeggio and repeat spread into single voices.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "tools/synth/SynthEnvelope.h"
#include "tools/synth/SynthOscillator.h"

struct SynthRecipe {
    struct Layer {
        SynthOscillator::Wave wave = SynthOscillator::Wave::Sine;
        double gain = 1;
        // The layer's frequency as a multiple of the note's, and a detuning on top of that in cents.
        double ratio = 1;
        double detune = 0;
    };

    struct Instrument {
        std::string name;
        std::vector<Layer> layers;
        SynthEnvelope envelope;
        double gain = 1;
        // -1 is left, 1 is right; a mono clip takes no notice.
        double pan = 0;
        // Cutoffs in Hz; 0 leaves the sound unfiltered.
        double lowPass = 0;
        double highPass = 0;
        // A slow wobble of the pitch: cycles per second and the swing either way in cents.
        double vibratoRate = 0;
        double vibratoDepth = 0;
    };

    struct Voice {
        std::size_t instrument = 0;
        double start = 0;
        // How long the note is held; its release sounds after that.
        double length = 0;
        // Noise layers take no notice of the pitch.
        double frequency = 0;
        // The pitch slides from frequency to glideTo over glideTime, then stays there.
        double glideTo = 0;
        double glideTime = 0;
        double gain = 1;
    };

    std::string name;
    int channels = 1;
    // A loop's end runs on into its start: whatever sounds past the end is heard from the start again.
    bool loop = false;
    // The clip is scaled so that its loudest sample sits at this level, in dB below full scale.
    double peak = -3;
    std::uint32_t seed = 1;
    double duration = 0;
    std::vector<Instrument> instruments;
    std::vector<Voice> voices;

    // Parses the text of a recipe; errors say which recipe (its name) and which field is wrong.
    static engine::Result<SynthRecipe> Parse(std::string_view text, const std::string& name);
};
