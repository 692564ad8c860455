/*
 * Decodes a sound file into samples that the clip owns, and hands them out at a wanted pitch. Load
 * opens the shared device before decoding, since SDL_mixer converts to the format of the open
 * device. Samples gives the decoded data at pitch 1 and otherwise a copy made by Resample and kept
 * for that pitch.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

// The pitch must be above 0, which the clamp in Samples ensures. Three frames at pitch 2 give
// ceil(1.5) = 2 frames, from positions 0 and 2. At pitch 0.5 they give 6; the last, at position
// 2.5, has no later frame to blend with and repeats frame 2.
std::vector<std::int16_t> Resample(std::span<const std::int16_t> in, double pitch) {
    constexpr std::size_t channels = AudioDevice::Channels;
    std::size_t frames = in.size() / channels;
    if (frames == 0) return {};
    // One output frame for every source position k * pitch that falls inside the clip.
    auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    std::vector<std::int16_t> out(outFrames * channels);
    for (std::size_t k = 0; k < outFrames; ++k) {
        double position = static_cast<double>(k) * pitch;
        std::size_t at = std::min(static_cast<std::size_t>(position), frames - 1);
        std::size_t next = std::min(at + 1, frames - 1);
        double t = position - static_cast<double>(at);
        for (std::size_t c = 0; c < channels; ++c) {
            double from = in[at * channels + c], to = in[next * channels + c];
            out[k * channels + c] = static_cast<std::int16_t>(std::lround(from + (to - from) * t));
        }
    }
    return out;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::string& path) {
    AudioDevice& device = AudioDevice::Instance();
    device.Open();
    if (!device.CanDecode()) return Error{"Audio clip " + path + " cannot be decoded: SDL_mixer is not open"};
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return Error{"Audio clip " + path + " cannot be opened: " + SDL_GetError()};
    // The 1 makes SDL_mixer close the file, whether or not the decoding works.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (!chunk) return Error{"Audio clip " + path + " cannot be decoded: " + Mix_GetError()};
    // A copy of our own, so that clips outlive the mixer that decoded them.
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(samples));
}

AudioClip::AudioClip(std::string name_, std::vector<std::int16_t> samples_)
    : name(std::move(name_)), samples(std::move(samples_)) {}

float AudioClip::Length() const {
    // The samples of both channels are counted: 88200 of them last 88200 / (2 * 44100) = 1 second.
    return static_cast<float>(static_cast<double>(samples.size()) /
                              (AudioDevice::Channels * AudioDevice::Frequency));
}

std::span<const std::int16_t> AudioClip::Samples(float pitch) const {
    // NaN and infinity become pitch 1; a NaN key would break the ordering of the map.
    pitch = std::isfinite(pitch) ? std::clamp(pitch, MinimumPitch, MaximumPitch) : 1.0f;
    if (pitch == 1.0f || samples.empty()) return samples;
    auto it = pitched.find(pitch);
    if (it == pitched.end()) it = pitched.emplace(pitch, Resample(samples, pitch)).first;
    return it->second;
}

}  // namespace engine
