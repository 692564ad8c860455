#pragma once
// The process's sound output: SDL_mixer on the sound card, or the silent backend when no device opens,
// and the voices that audio sources play clips on. Used from the main thread.

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioClip;

class AudioDevice {
public:
    // Every clip is decoded to this one format; SDL converts it to whatever the sound card wants.
    static constexpr int Frequency = 44100;
    static constexpr int Channels = 2;

    static AudioDevice& Instance();
    ~AudioDevice();

    // Opens the sound card; when none opens, logs why and goes on with the silent backend. Does
    // nothing when already open.
    void Open();
    // The silent backend without trying the sound card: for bots and tests, whose sounds then end
    // with the game time they step rather than with the wall clock.
    void OpenSilent();
    void Close();
    bool IsOpen() const { return backend != nullptr; }
    bool Silent() const { return silent; }
    // Whether clips can be decoded, which needs SDL_mixer open on some driver.
    bool CanDecode() const { return mixerOpen; }

    // Returns the voice, or 0 when nothing could be started (no device, an empty clip).
    int Play(std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float volume);
    bool IsPlaying(int voice);
    void SetVolume(int voice, float volume);
    void Pause(int voice);
    void Resume(int voice);
    void Stop(int voice);
    int PlayingVoices();

private:
    AudioDevice() = default;
    void OpenSilentBackend();

    std::unique_ptr<AudioBackend> backend;
    bool silent = false;
    bool mixerOpen = false;
    int nextVoice = 1;
};

}  // namespace engine
