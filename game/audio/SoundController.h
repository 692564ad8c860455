#pragma once
// Plays the game's short sounds on pooled players and its music on a player of its own, and keeps the
// sound and music settings in the settings store. Reached through Instance.

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/coro/Coroutine.h"
#include "engine/coro/Task.h"
#include "game/audio/SoundInfo.h"
#include "game/data/IntData.h"
#include "game/resources/ComponentPool.h"
#include "game/resources/SingletonComponent.h"

class SoundController : public SingletonComponent<SoundController> {
public:
    // The player, or null when sound is off, the sound has no table row or its clip cannot be loaded. A
    // one-shot player goes back to the pool once the clip's length of game time has passed since the
    // request; a looping one stays out until StopAudioSource.
    engine::AudioSource* PlaySound(std::int32_t soundType, bool loop = false, float pitch = 1);
    // Loops the sound on the music player when music is on; music already playing that sound goes on.
    void PlayMusic(std::int32_t soundType);
    // The main music, BGMain.
    void PlayMusic();
    void PauseMusic();
    // The oldest player handed out whose clip is that sound's, or null.
    engine::AudioSource* GetSound(std::int32_t soundType);
    void StopAudioSource(engine::AudioSource* audioSource);

    // Read from the store on every use; only a stored 1 means on.
    bool IsSoundOn() const;
    // Sounds already playing go on.
    void SetIsSoundOn(bool value);
    bool IsMusicOn() const;
    // Switching off pauses the music; switching on starts the main music again.
    void SetIsMusicOn(bool value);

protected:
    void Init() override;
    // On the instance: every button bound from now on plays Click, and the main music starts when music
    // is on.
    void Start() override;

private:
    engine::AudioSource* CreateAudioSource();
    // The file of the sound's clip in the package, or empty (logged) when it has no row or no file.
    std::string ClipFile(std::int32_t soundType) const;
    engine::Task ReturnAfter(engine::AudioSource* audioSource, double seconds);
    void ReturnToPool(engine::AudioSource* audioSource);

    static inline IntData isSoundOn{"IsSoundOn", 1};
    static inline IntData isMusicOn{"IsMusicOn", 1};

    engine::AudioSource* musicAudioSource = nullptr;
    ComponentPool<engine::AudioSource> audioSourcePool;
    std::map<std::int32_t, XlsxInfo::SoundInfo> soundInfoDic;
    std::list<engine::AudioSource*> playingAudioSources;
    // The pending return of each one-shot player, stopped when the player is stopped before it.
    std::map<engine::AudioSource*, engine::Coroutine> returns;
};
