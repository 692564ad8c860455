/*
 * Looks a path up among the loaded clips, then among the failed ones, and only then loads it. Both
 * outcomes are kept, so a failed path is not tried again.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/log/Log.h"

namespace engine {

AudioClipCache& AudioClipCache::Instance() {
    static AudioClipCache cache;
    return cache;
}

std::shared_ptr<AudioClip> AudioClipCache::Get(const std::string& path) {
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    if (failed.contains(path)) return nullptr;
    auto loaded = AudioClip::Load(path);
    if (!loaded) {
        failed.insert(path);
        Log::Error(loaded.ErrorMessage());
        return nullptr;
    }
    return clips[path] = std::move(loaded).Value();
}

}  // namespace engine
