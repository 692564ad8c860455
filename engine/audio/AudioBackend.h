#pragma once
// What the audio device asks of a way to make sound: SDL_mixer's channels on a sound card, or silence
// that keeps the timing. Voices are numbered by the device; a voice that ended reads as not playing.

#include <memory>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // False when the voice could not be started (logged).
    virtual bool Start(int voice, std::shared_ptr<const AudioClip> clip, float pitch, bool loop,
                       float volume) = 0;
    // Paused voices still count as playing: they hold their place until resumed or stopped.
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual int PlayingVoices() = 0;
};

}  // namespace engine
