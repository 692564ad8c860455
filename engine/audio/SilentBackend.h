#pragma once
// Plays nothing, but keeps the time: a voice plays for its clip's length in game time, so that code
// waiting for a sound to end behaves as it would with a sound card. For machines without audio and tests.

#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend : public AudioBackend {
public:
    bool Start(int voice, std::shared_ptr<const AudioClip> clip, float pitch, bool loop,
               float volume) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int, float) override {}
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override { voices.erase(voice); }
    int PlayingVoices() override;

private:
    struct Voice {
        double start;
        double length;
        bool loop;
        bool paused;
        double pausedAt;

        bool Ended() const;
    };

    std::map<int, Voice> voices;
};

}  // namespace engine
