/*
 * Measures voices against game time: Start records when one began and how long it lasts, and one
 * that has run out is erased when IsPlaying or PlayingVoices next looks at it.
 */
#include "engine/audio/SilentBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/time/Time.h"

namespace engine {

bool SilentBackend::Voice::Ended() const {
    double elapsed = (paused ? pausedAt : Time::GameTime()) - start;
    return !loop && elapsed >= length;
}

bool SilentBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float pitch, bool loop, float) {
    // The sample count covers all channels, so with 2 channels 96000 samples make 48000 frames.
    double frames = static_cast<double>(clip->Samples(pitch).size()) / AudioDevice::Channels;
    voices[voice] = Voice{Time::GameTime(), frames / AudioDevice::Frequency, loop, false, 0};
    return true;
}

bool SilentBackend::IsPlaying(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    if (!it->second.Ended()) return true;
    voices.erase(it);
    return false;
}

void SilentBackend::Pause(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAt = Time::GameTime();
}

void SilentBackend::Resume(int voice) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.paused) return;
    it->second.paused = false;
    // Shifts the start by the time spent paused: started at 10, paused at 12 and resumed at 15, it
    // becomes 13, so 2 seconds still count as elapsed.
    it->second.start += Time::GameTime() - it->second.pausedAt;
}

int SilentBackend::PlayingVoices() {
    std::erase_if(voices, [](const auto& entry) { return entry.second.Ended(); });
    return static_cast<int>(voices.size());
}

}  // namespace engine
