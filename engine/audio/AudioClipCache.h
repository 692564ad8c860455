#pragma once
// The process-wide store of decoded clips by path, so that all the sources of one sound share a single
// copy of its samples. Used from the main thread.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipCache {
public:
    static AudioClipCache& Instance();

    // Loads on first use; null (logged once per path) when the file cannot be loaded.
    std::shared_ptr<AudioClip> Get(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> failed;
};

}  // namespace engine
