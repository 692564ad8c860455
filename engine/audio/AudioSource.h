#pragma once
// A player of one clip at a time, once or looping, on a voice of the audio device: the game's sound
// effects and its music. Loop and pitch take effect at the next Play; volume and mute at once.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // The path of the clip's file, loaded through the clip cache.
    std::string clip;
    bool loop = false;
    // Keeps playing at volume 0, so that unmuting is heard from where the sound has got to.
    bool mute = false;
    float volume = 1;
    float pitch = 1;
    // Plays each time the source is enabled.
    bool playOnAwake = true;

    void Fields(FieldVisitor& v) override;

    // The clip that `clip` names; null when it is empty or its file cannot be loaded (logged once).
    std::shared_ptr<AudioClip> Clip();

    // Starts the clip from its beginning, stopping what was playing. Only an active source plays (logged).
    void Play();
    // Plays after `seconds` of game time; the source counts as playing while it waits.
    void PlayDelayed(float seconds);
    void Pause();
    void UnPause();
    void Stop();
    // Playing or waiting to play, and not paused.
    bool IsPlaying() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    bool CanPlay() const;
    void StartVoice();
    float AudibleVolume() const;

    std::shared_ptr<AudioClip> loaded;
    std::string loadedPath;
    int voice = 0;
    bool waiting = false;
    float delay = 0;
    bool paused = false;
    float appliedVolume = 0;
};

}  // namespace engine
