/*
 * Adds voices one after another into a single mix, then treats the mix as a whole. Within a voice
 * each sample takes the same path: the frequency is bent by glide and vibrato, the layers are
 * summed, the sum goes through the filters, and envelope, gain and pan set its level. Oscillators
 * and filters are made anew for each voice, so nothing carries over between voices, and a voice's
 * samples are produced strictly in order because an oscillator continues from its last phase.
 */
#include "tools/synth/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "tools/synth/SynthFilter.h"
#include "tools/synth/SynthLimiter.h"
#include "tools/synth/SynthOscillator.h"

namespace {

// Short enough not to soften an attack, long enough that a one-shot starts and ends on silence even
// when a voice is cut off by the clip's end.
constexpr double FadeInSeconds = 0.002;
constexpr double FadeOutSeconds = 0.01;

// 1200 cents are an octave: 1200 gives 2, -1200 gives 0.5 and 0 gives 1.
double CentsToRatio(double cents) {
    return std::pow(2.0, cents / 1200);
}

void Fade(SynthBuffer& buffer) {
    std::int64_t frames = buffer.Frames();
    std::int64_t fadeIn = std::min(SynthBuffer::ToSamples(FadeInSeconds), frames);
    std::int64_t fadeOut = std::min(SynthBuffer::ToSamples(FadeOutSeconds), frames);
    for (std::int64_t f = 0; f < frames; ++f) {
        double gain = 1;
        if (f < fadeIn) gain = static_cast<double>(f) / static_cast<double>(fadeIn);
        std::int64_t left = frames - 1 - f;
        // The last frame has left = 0 and so is silent. In a clip too short for both fades they
        // overlap, and the lower gain wins.
        if (left < fadeOut) gain = std::min(gain, static_cast<double>(left) / static_cast<double>(fadeOut));
        for (int c = 0; c < buffer.channels; ++c)
            buffer.samples[f * buffer.channels + c] *= static_cast<float>(gain);
    }
}

void Normalise(SynthBuffer& buffer, double peakDecibels) {
    float peak = buffer.Peak();
    // A silent clip has no level to scale and would divide by zero.
    if (peak == 0) return;
    // At -3 dB the target is about 0.708, so a mix that peaks at 0.5 is multiplied by about 1.416.
    auto scale = static_cast<float>(std::pow(10.0, peakDecibels / 20) / peak);
    for (float& sample : buffer.samples) sample *= scale;
}

}  // namespace

SynthBuffer SynthRenderer::Render(const SynthRecipe& recipe) {
    SynthBuffer mix;
    mix.channels = recipe.channels;
    mix.samples.assign(static_cast<std::size_t>(SynthBuffer::ToSamples(recipe.duration) * recipe.channels),
                       0.0f);
    // A very short duration may give no frames at all, and MixVoice takes a remainder by the frame
    // count for a loop.
    if (mix.samples.empty()) return mix;
    for (std::size_t v = 0; v < recipe.voices.size(); ++v) MixVoice(recipe, v, mix);
    SynthLimiter::Apply(mix, recipe.loop);
    if (!recipe.loop) Fade(mix);
    // Must come last, as limiting and fading can both change the loudest sample.
    Normalise(mix, recipe.peak);
    return mix;
}

void SynthRenderer::MixVoice(const SynthRecipe& recipe, std::size_t voiceIndex, SynthBuffer& mix) {
    const SynthRecipe::Voice& voice = recipe.voices[voiceIndex];
    const SynthRecipe::Instrument& instrument = recipe.instruments[voice.instrument];

    std::vector<SynthOscillator> oscillators;
    std::vector<double> layerRatios;
    for (std::size_t l = 0; l < instrument.layers.size(); ++l) {
        // Every noise layer of every voice draws its own stream, all of them fixed by the recipe's seed.
        auto seed = static_cast<std::uint32_t>(recipe.seed ^ (voiceIndex * 0x9e3779b1u) ^ (l * 0x7feb352du));
        oscillators.emplace_back(instrument.layers[l].wave, seed);
        layerRatios.push_back(instrument.layers[l].ratio * CentsToRatio(instrument.layers[l].detune));
    }
    std::optional<SynthFilter> lowPass, highPass;
    if (instrument.lowPass > 0) lowPass.emplace(SynthFilter::Kind::LowPass, instrument.lowPass);
    if (instrument.highPass > 0) highPass.emplace(SynthFilter::Kind::HighPass, instrument.highPass);

    // Equal-power panning keeps a sound as loud in the middle as at either side.
    float channelGains[2] = {1, 1};
    if (mix.channels == 2) {
        // Pan -1 gives angle 0 and gains 1 and 0; pan 0 gives a quarter of pi and about 0.707 on
        // both sides; pan 1 gives 0 and 1.
        double angle = (instrument.pan + 1) * std::numbers::pi / 4;
        channelGains[0] = static_cast<float>(std::cos(angle));
        channelGains[1] = static_cast<float>(std::sin(angle));
    }

    const std::int64_t frames = mix.Frames();
    const std::int64_t start = SynthBuffer::ToSamples(voice.start);
    // Counted from the voice's own start, like n below, and not from the start of the clip.
    const std::int64_t noteOff = SynthBuffer::ToSamples(voice.length);
    const std::int64_t total = noteOff + instrument.envelope.ReleaseSamples();
    const double glideRatio = voice.frequency > 0 ? voice.glideTo / voice.frequency : 1;
    const double gain = instrument.gain * voice.gain;
    for (std::int64_t n = 0; n < total; ++n) {
        // In a loop of 1000 frames, a voice that starts at 900 puts its sample 150 at frame 50.
        // One longer than the loop goes round again and adds to itself.
        std::int64_t frame = recipe.loop ? (start + n) % frames : start + n;
        if (frame >= frames) break;

        double seconds = static_cast<double>(n) / SynthBuffer::SampleRate;
        double frequency = voice.frequency;
        if (glideRatio != 1) {
            double progress = voice.glideTime > 0 ? std::min(seconds / voice.glideTime, 1.0) : 1.0;
            // A power of the ratio slides evenly in pitch: from 220 to 880 Hz the halfway point is
            // 440, an octave from each end.
            frequency *= std::pow(glideRatio, progress);
        }
        if (instrument.vibratoDepth > 0)
            frequency *= CentsToRatio(instrument.vibratoDepth *
                                      std::sin(2 * std::numbers::pi * instrument.vibratoRate * seconds));

        float sample = 0;
        for (std::size_t l = 0; l < oscillators.size(); ++l)
            sample += static_cast<float>(instrument.layers[l].gain) *
                      oscillators[l].Next(frequency * layerRatios[l]);
        if (lowPass) sample = lowPass->Process(sample);
        if (highPass) sample = highPass->Process(sample);
        sample *= static_cast<float>(gain * instrument.envelope.Level(n, noteOff));

        for (int c = 0; c < mix.channels; ++c)
            mix.samples[frame * mix.channels + c] += sample * channelGains[c];
    }
}
