/*
 * Plays one clip at a time on a voice of the shared AudioDevice. Play and PlayDelayed stop the old
 * sound, then start a voice or leave a countdown that ends in StartVoice. Update has to keep
 * running for delayed starts and volume changes to take effect.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

void AudioSource::Fields(FieldVisitor& v) {
    Component::Fields(v);
    v.Field("clip", clip);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("playOnAwake", playOnAwake);
}

std::shared_ptr<AudioClip> AudioSource::Clip() {
    // A path that gave no clip is remembered too, so the cache is asked again only when the field
    // changes.
    if (clip != loadedPath) {
        loadedPath = clip;
        loaded = clip.empty() ? nullptr : AudioClipCache::Instance().Get(clip);
    }
    return loaded;
}

void AudioSource::Play() {
    Stop();
    if (CanPlay()) StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    Stop();
    if (!CanPlay()) return;
    if (seconds <= 0) {
        StartVoice();
        return;
    }
    waiting = true;
    delay = seconds;
}

void AudioSource::Pause() {
    // A waiting sound counts as playing, so a delay can be paused too: the voice is then 0, which
    // the device ignores, and Update leaves the countdown alone.
    if (paused || !IsPlaying()) return;
    paused = true;
    AudioDevice::Instance().Pause(voice);
}

void AudioSource::UnPause() {
    if (!paused) return;
    paused = false;
    AudioDevice::Instance().Resume(voice);
}

void AudioSource::Stop() {
    AudioDevice::Instance().Stop(voice);
    voice = 0;
    waiting = false;
    paused = false;
}

bool AudioSource::IsPlaying() const {
    return !paused && (waiting || AudioDevice::Instance().IsPlaying(voice));
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (paused) return;
    if (waiting) {
        delay -= Time::DeltaTime();
        if (delay > 0) return;
        // Cleared before StartVoice, which sets it again with a delay of 0 while the card is still
        // opening, so that the next update tries again.
        waiting = false;
        StartVoice();
    }
    // Pitch and loop are fixed when the voice starts; volume and mute are followed, and the device
    // is called only when the result differs.
    if (voice != 0 && AudibleVolume() != appliedVolume) {
        appliedVolume = AudibleVolume();
        AudioDevice::Instance().SetVolume(voice, appliedVolume);
    }
}

bool AudioSource::CanPlay() const {
    if (IsActiveAndEnabled()) return true;
    Log::Error("AudioSource on " + (GetNode() ? GetNode()->Path() : std::string("no node")) +
               " cannot play: it is not active");
    return false;
}

void AudioSource::StartVoice() {
    // A sound asked for while the sound card is still opening starts once it is open, rather than making
    // the frame wait for the card.
    if (AudioDevice::Instance().Opening()) {
        waiting = true;
        delay = 0;
        return;
    }
    auto played = Clip();
    if (!played) return;
    appliedVolume = AudibleVolume();
    // A result of 0 means nothing started, and the source then reads as not playing.
    voice = AudioDevice::Instance().Play(played, pitch, loop, appliedVolume);
}

float AudioSource::AudibleVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
