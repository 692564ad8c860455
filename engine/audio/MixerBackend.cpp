#include "engine/audio/MixerBackend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int InitialChannels = 16;
// A bound on channels, so that sources that are never stopped show up as an error rather than growth.
constexpr int MaximumChannels = 256;

// Filled on the mixer's thread, or on the main thread inside Mix_HaltChannel, and emptied by Drain.
// Each channel reports at most once before it is drained and played again, so the reserved room
// means the mixer's thread never allocates.
std::mutex finishedMutex;
std::vector<int> finishedChannels;

void SDLCALL OnChannelFinished(int channel) {
    std::lock_guard lock(finishedMutex);
    finishedChannels.push_back(channel);
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerBackend::MixerBackend() : channelVoices(Mix_AllocateChannels(InitialChannels), 0) {
    {
        std::lock_guard lock(finishedMutex);
        finishedChannels.clear();
        finishedChannels.reserve(MaximumChannels);
    }
    drained.reserve(MaximumChannels);
    Mix_ChannelFinished(OnChannelFinished);
}

MixerBackend::~MixerBackend() {
    // Once the callback is unset the mixer calls it no more; halting then lets go of every chunk.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    std::lock_guard lock(finishedMutex);
    finishedChannels.clear();
}

bool MixerBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float pitch, bool loop,
                         float volume) {
    Drain();
    int channel = FreeChannel();
    if (channel < 0) {
        Log::Error("No free audio channel for " + clip->Name() + ": all " + std::to_string(MaximumChannels) +
                   " are playing");
        return false;
    }
    auto samples = clip->Samples(pitch);
    auto chunk = std::make_unique<Mix_Chunk>();
    // Not allocated, so SDL_mixer never frees the buffer; it only ever reads it, hence the cast.
    chunk->allocated = 0;
    chunk->abuf = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data()));
    chunk->alen = static_cast<Uint32>(samples.size_bytes());
    chunk->volume = MIX_MAX_VOLUME;
    Mix_Volume(channel, MixVolume(volume));
    // Claimed before playing: a report that arrives at once still finds its voice.
    channelVoices[channel] = voice;
    if (Mix_PlayChannel(channel, chunk.get(), loop ? -1 : 0) < 0) {
        channelVoices[channel] = 0;
        Log::Error("Audio clip " + clip->Name() + " cannot be played: " + Mix_GetError());
        return false;
    }
    voices.emplace(voice, Voice{std::move(clip), std::move(chunk), channel});
    return true;
}

bool MixerBackend::IsPlaying(int voice) {
    Drain();
    return voices.contains(voice);
}

void MixerBackend::SetVolume(int voice, float volume) {
    if (auto it = voices.find(voice); it != voices.end()) Mix_Volume(it->second.channel, MixVolume(volume));
}

void MixerBackend::Pause(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) Mix_Pause(it->second.channel);
}

void MixerBackend::Resume(int voice) {
    if (auto it = voices.find(voice); it != voices.end()) Mix_Resume(it->second.channel);
}

void MixerBackend::Stop(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Mix_HaltChannel(it->second.channel);
    Drain();
}

int MixerBackend::PlayingVoices() {
    Drain();
    return static_cast<int>(voices.size());
}

void MixerBackend::Drain() {
    {
        std::lock_guard lock(finishedMutex);
        drained.swap(finishedChannels);
    }
    for (int channel : drained) {
        if (channel < 0 || channel >= static_cast<int>(channelVoices.size()) || channelVoices[channel] == 0)
            continue;
        voices.erase(channelVoices[channel]);
        channelVoices[channel] = 0;
    }
    drained.clear();
}

int MixerBackend::FreeChannel() {
    auto free = std::find(channelVoices.begin(), channelVoices.end(), 0);
    if (free != channelVoices.end()) return static_cast<int>(free - channelVoices.begin());
    int count = static_cast<int>(channelVoices.size());
    if (count >= MaximumChannels) return -1;
    channelVoices.resize(Mix_AllocateChannels(std::min(count * 2, MaximumChannels)), 0);
    return count < static_cast<int>(channelVoices.size()) ? count : -1;
}

}  // namespace engine
