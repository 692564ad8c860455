#pragma once
// Plays voices on SDL_mixer's channels, one channel each, allocating more channels when all are busy.
// The mixer's thread reports finished channels through a queue that the main thread drains.

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerBackend : public AudioBackend {
public:
    MixerBackend();
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    bool Start(int voice, std::shared_ptr<const AudioClip> clip, float pitch, bool loop,
               float volume) override;
    bool IsPlaying(int voice) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;
    int PlayingVoices() override;

private:
    struct Voice {
        // Holds the samples the chunk points into for as long as the mixer may read them.
        std::shared_ptr<const AudioClip> clip;
        std::unique_ptr<Mix_Chunk> chunk;
        int channel;
    };

    // Ends the voices whose channels the mixer reported finished.
    void Drain();
    // A channel no voice holds, or -1 when all are held and no more may be allocated.
    int FreeChannel();

    std::map<int, Voice> voices;
    // The voice on each channel, 0 when free. A channel is only freed once its finish is drained,
    // so a late report can never end the next voice on it.
    std::vector<int> channelVoices;
    std::vector<int> drained;
};

}  // namespace engine
