#pragma once
// The process's sound output: SDL_mixer on the sound card, or the silent backend when no device opens,
// and the voices that audio sources play clips on. Used from the main thread.

#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

struct SDL_Thread;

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
    // Starts opening the sound card on a thread of its own: asking a sound server and probing the devices
    // can take a tenth of a second, which the first frame should not wait for. Every call below but
    // Opening(), and those about voice 0 (none), waits until the opening is over.
    void OpenInBackground();
    // True while a background opening is still going on; once it is over, finishes it on this thread (a
    // card that did not open falls back to the silent backend here, whose driver hint is not for threads).
    bool Opening();
    void FinishOpening();
    // The silent backend without trying the sound card: for bots and tests, whose sounds then end
    // with the game time they step rather than with the wall clock.
    void OpenSilent();
    void Close();
    bool IsOpen() {
        FinishOpening();
        return backend != nullptr;
    }
    bool Silent() {
        FinishOpening();
        return silent;
    }
    // Whether clips can be decoded, which needs SDL_mixer open on some driver.
    bool CanDecode() {
        FinishOpening();
        return mixerOpen;
    }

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
    void UseMixerOrSilence(bool opened, const std::string& reason);

    std::unique_ptr<AudioBackend> backend;
    bool silent = false;
    bool mixerOpen = false;
    int nextVoice = 1;
    // An SDL thread, which frees SDL's per-thread error text as it ends.
    SDL_Thread* opening = nullptr;
    std::atomic<bool> openingDone = false;
    bool openedInBackground = false;
    std::string backgroundReason;
};

}  // namespace engine
