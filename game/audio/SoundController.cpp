/*
 * Turns a sound number into a clip file through the table read in Init and plays it. Short sounds
 * borrow a player from the pool: PlaySound lists it as playing and, unless it loops, starts a
 * coroutine that gives it back later. StopAudioSource cancels that coroutine and gives the player
 * back itself, so the two ways home do not both run for one request. Music has one player that is
 * never pooled. Init must have made the players and the table before Start or a caller plays
 * anything.
 */
#include "game/audio/SoundController.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/coro/Awaitables.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/audio/SoundType.h"
#include "game/debug/Dbg.h"
#include "game/localization/XlsxJsonStructureLoader.h"
#include "game/resources/ResourceManager.h"
#include "game/ui/ButtonExtension.h"

ENGINE_COMPONENT(SoundController);

void SoundController::Init() {
    SingletonComponent<SoundController>::Init();
    musicAudioSource = CreateAudioSource();
    // The pool calls this when it needs a player, so each one becomes a child of this controller's
    // node.
    audioSourcePool.Init([this] { return CreateAudioSource(); });
    engine::Result<std::vector<XlsxInfo::SoundInfo>> table =
        XlsxJsonStructureLoader::Load<XlsxInfo::SoundInfo>();
    if (!table) {
        // Without the table the controller still runs, but each lookup of a sound fails and is
        // logged.
        Dbg::LogError(table.ErrorMessage());
        return;
    }
    // When two rows share an id, the later one wins.
    for (const XlsxInfo::SoundInfo& row : table.Value()) soundInfoDic[row.id] = row.Clone();
}

void SoundController::Start() {
    // A second controller stays idle, its music player silent.
    if (&Instance() != this) return;
    ButtonExtension::onClickSoundAction = [] { SoundController::Instance().PlaySound(SoundType::Click); };
    PlayMusic();
}

engine::AudioSource* SoundController::CreateAudioSource() {
    auto* audioSource = GetNode()->AddChild("AudioSource")->AddComponent<engine::AudioSource>();
    // A player taken from the pool plays only what it is asked to, never its last clip again.
    audioSource->playOnAwake = false;
    return audioSource;
}

engine::AudioSource* SoundController::PlaySound(std::int32_t soundType, bool loop, float pitch) {
    if (!IsSoundOn()) return nullptr;
    auto row = soundInfoDic.find(soundType);
    if (row == soundInfoDic.end()) {
        // Written whatever the log level: a sound missing from the table is a fault of the build.
        engine::Log::Error("soundInfoDic doesn't contains : " + std::to_string(soundType));
        return nullptr;
    }
    engine::AudioSource* audioSource = audioSourcePool.Get();
    audioSource->loop = loop;
    audioSource->clip = ClipFile(soundType);
    std::shared_ptr<engine::AudioClip> clip = audioSource->Clip();
    if (!clip) {
        // The player is not yet in the playing list and has no pending return, so giving it back
        // to the pool is all the undoing needed.
        audioSourcePool.Release(audioSource);
        return nullptr;
    }
    // The player takes its pitch when it starts.
    audioSource->pitch = pitch;
    if (row->second.delayTime > 0)
        audioSource->PlayDelayed(row->second.delayTime);
    else
        audioSource->Play();
    // The handle is kept so that StopAudioSource can cancel the return. A looping player gets
    // none, since it has no end to wait for.
    if (!loop) returns[audioSource] = StartCoroutine(ReturnAfter(audioSource, clip->Length()));
    playingAudioSources.push_back(audioSource);
    return audioSource;
}

void SoundController::PlayMusic(std::int32_t soundType) {
    if (!IsMusicOn()) return;
    const std::string file = ClipFile(soundType);
    if (file.empty()) return;
    // Asking again for the music that is already running must not start it from the beginning.
    if (musicAudioSource->clip == file && musicAudioSource->IsPlaying()) return;
    musicAudioSource->loop = true;
    musicAudioSource->mute = false;
    musicAudioSource->clip = file;
    musicAudioSource->Play();
}

void SoundController::PlayMusic() {
    PlayMusic(SoundType::BGMain);
}

void SoundController::PauseMusic() {
    musicAudioSource->Pause();
}

engine::AudioSource* SoundController::GetSound(std::int32_t soundType) {
    const std::string file = ClipFile(soundType);
    if (file.empty()) return nullptr;
    // Players are told apart by clip file, so two sounds whose rows name the same file match each
    // other here.
    auto found =
        std::find_if(playingAudioSources.begin(), playingAudioSources.end(),
                     [&](const engine::AudioSource* audioSource) { return audioSource->clip == file; });
    return found == playingAudioSources.end() ? nullptr : *found;
}

void SoundController::StopAudioSource(engine::AudioSource* audioSource) {
    // PlaySound may give null, and its result can be passed on here as it is.
    if (!audioSource) return;
    audioSource->loop = false;
    audioSource->Pause();
    auto pending = returns.find(audioSource);
    if (pending != returns.end()) {
        // A return left running would release the player a second time, perhaps while it plays a
        // later sound.
        StopCoroutine(pending->second);
        returns.erase(pending);
    }
    ReturnToPool(audioSource);
}

bool SoundController::IsSoundOn() const {
    return isSoundOn.Value() == 1;
}

void SoundController::SetIsSoundOn(bool value) {
    if (value != IsSoundOn()) isSoundOn.SetValue(value ? 1 : 0);
}

bool SoundController::IsMusicOn() const {
    return isMusicOn.Value() == 1;
}

void SoundController::SetIsMusicOn(bool value) {
    if (value == IsMusicOn()) return;
    isMusicOn.SetValue(value ? 1 : 0);
    if (value)
        PlayMusic();
    else
        PauseMusic();
}

std::string SoundController::ClipFile(std::int32_t soundType) const {
    auto row = soundInfoDic.find(soundType);
    if (row == soundInfoDic.end()) {
        engine::Log::Error("audioClipPaths doesn't contains soundType :" + std::to_string(soundType));
        return {};
    }
    // Players read their clips by file through the engine's clip cache, which keeps one copy of each.
    std::string path = row->second.filePath;
    // The table may write its paths with backslashes. A row with a\b is looked for as a/b.wav and
    // then as a/b.ogg.
    std::replace(path.begin(), path.end(), '\\', '/');
    // Going through u8string makes the path read the bytes as UTF-8, whatever the platform's
    // narrow encoding is.
    const std::filesystem::path base =
        ResourceManager::PackageFolder() / std::filesystem::path(std::u8string(path.begin(), path.end()));
    for (const char* extension : {".wav", ".ogg"}) {
        std::filesystem::path file = base;
        // This appends to the file name itself, so a dot already in the name stays, which
        // replace_extension would cut at.
        file += extension;
        std::error_code ignored;
        // With an error code, a lookup that fails counts as no such file instead of throwing.
        if (std::filesystem::is_regular_file(file, ignored)) return file.string();
    }
    Dbg::LogError("Resource not found " + row->second.filePath);
    return {};
}

engine::Task SoundController::ReturnAfter(engine::AudioSource* audioSource, double seconds) {
    co_await engine::WaitForSeconds(seconds);
    // A finished entry must go, or a later stop of the same player, out again for a looping sound,
    // would find this old return.
    returns.erase(audioSource);
    ReturnToPool(audioSource);
}

void SoundController::ReturnToPool(engine::AudioSource* audioSource) {
    audioSourcePool.Release(audioSource);
    playingAudioSources.remove(audioSource);
}
