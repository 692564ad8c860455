#pragma once
// A sound decoded into memory in the device's format (interleaved 16-bit stereo at 44100 Hz), with
// the resampled copies made for the pitches it has been played at.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class AudioClip {
public:
    // Pitches beyond these would make a copy of a few samples or one many times the clip's size.
    static constexpr float MinimumPitch = 0.125f;
    static constexpr float MaximumPitch = 8.0f;

    // Decodes a WAV or OGG file with SDL_mixer; opens the audio device first, whose format it takes.
    static Result<std::shared_ptr<AudioClip>> Load(const std::string& path);

    AudioClip(std::string name, std::vector<std::int16_t> samples);

    // The file name without folder and extension.
    const std::string& Name() const { return name; }
    // Seconds at pitch 1.
    float Length() const;
    // What the mixer is given at this pitch: the decoded samples themselves at pitch 1; at any other a
    // copy resampled by linear interpolation, made on first use and kept.
    std::span<const std::int16_t> Samples(float pitch = 1.0f) const;

private:
    std::string name;
    std::vector<std::int16_t> samples;
    // Node-based, so the buffers that voices are playing stay put when another pitch is added.
    mutable std::map<float, std::vector<std::int16_t>> pitched;
};

}  // namespace engine
