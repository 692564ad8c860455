#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr int BufferFrames = 1024;

bool OpenMixer(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // Without the Vorbis decoder OGG clips fail to load, each with its own logged reason.
    Mix_Init(MIX_INIT_OGG);
    // No format changes allowed: clips then always hold 16-bit samples at one rate, whatever the card.
    if (Mix_OpenAudioDevice(AudioDevice::Frequency, AUDIO_S16SYS, AudioDevice::Channels, BufferFrames,
                            nullptr, 0) != 0) {
        reason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    Close();
}

void AudioDevice::Open() {
    FinishOpening();
    if (backend) return;
    std::string reason;
    const bool opened = OpenMixer(reason);
    UseMixerOrSilence(opened, reason);
}

void AudioDevice::UseMixerOrSilence(bool opened, const std::string& reason) {
    if (opened) {
        mixerOpen = true;
        backend = std::make_unique<MixerBackend>();
        return;
    }
    Log::Info("No audio device (" + reason + "); sounds play silently");
    OpenSilentBackend();
}

void AudioDevice::OpenInBackground() {
    FinishOpening();
    if (backend) return;
    openingDone = false;
    opening = SDL_CreateThread(
        [](void* data) {
            auto* device = static_cast<AudioDevice*>(data);
            device->openedInBackground = OpenMixer(device->backgroundReason);
            device->openingDone = true;
            return 0;
        },
        "audio-open", this);
    if (!opening) {
        Log::Info(std::string("Cannot open the sound card on a thread (") + SDL_GetError() + "); opening it now");
        Open();
    }
}

bool AudioDevice::Opening() {
    if (!opening) return false;
    if (!openingDone) return true;
    FinishOpening();
    return false;
}

void AudioDevice::FinishOpening() {
    if (!opening) return;
    SDL_WaitThread(opening, nullptr);
    opening = nullptr;
    UseMixerOrSilence(openedInBackground, backgroundReason);
}

void AudioDevice::OpenSilent() {
    FinishOpening();
    if (!backend) OpenSilentBackend();
}

void AudioDevice::OpenSilentBackend() {
    // The silent backend still decodes through SDL_mixer, on SDL's dummy driver that plays into
    // nothing, so that clips have the same samples and lengths, OGG included, as with a sound card.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string reason;
    mixerOpen = OpenMixer(reason);
    if (!mixerOpen) Log::Error("Audio clips cannot be decoded: " + reason);
    silent = true;
    backend = std::make_unique<SilentBackend>();
}

void AudioDevice::Close() {
    FinishOpening();
    backend.reset();
    if (mixerOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
    }
    if (silent) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    silent = false;
}

int AudioDevice::Play(std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float volume) {
    FinishOpening();
    if (!backend || !clip || clip->Samples().empty()) return 0;
    int voice = nextVoice++;
    return backend->Start(voice, std::move(clip), pitch, loop, volume) ? voice : 0;
}

bool AudioDevice::IsPlaying(int voice) {
    // Only an open device hands out voices, so asking after none need not wait for the opening.
    if (voice == 0) return false;
    FinishOpening();
    return backend && backend->IsPlaying(voice);
}

void AudioDevice::SetVolume(int voice, float volume) {
    if (voice == 0) return;
    FinishOpening();
    if (backend) backend->SetVolume(voice, volume);
}

void AudioDevice::Pause(int voice) {
    if (voice == 0) return;
    FinishOpening();
    if (backend) backend->Pause(voice);
}

void AudioDevice::Resume(int voice) {
    if (voice == 0) return;
    FinishOpening();
    if (backend) backend->Resume(voice);
}

void AudioDevice::Stop(int voice) {
    if (voice == 0) return;
    FinishOpening();
    if (backend) backend->Stop(voice);
}

int AudioDevice::PlayingVoices() {
    FinishOpening();
    return backend ? backend->PlayingVoices() : 0;
}

}  // namespace engine
