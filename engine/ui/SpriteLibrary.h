#pragma once
// The process's sprite atlases, loaded once each from a root folder and named by their path under it
// without extension ("Atlas/Square"); sprites are asked for as "Atlas/Square:frame" or by both parts.
// Used from the main thread.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    const std::filesystem::path& Root() const { return root; }
    // Forgets the atlases loaded so far, whose paths were relative to the old root.
    void SetRoot(std::filesystem::path folder);

    // Loads the atlas on first use. A failed load is remembered, so its files are read only once.
    std::shared_ptr<const SpriteAtlas> GetAtlas(std::string_view atlasPath);
    // A missing sprite logs one error naming it and gives null.
    std::shared_ptr<const Sprite> GetSprite(std::string_view atlasPath, std::string_view frameName);
    // "atlasPath:frameName"; the frame name is everything after the first colon.
    std::shared_ptr<const Sprite> GetSprite(std::string_view reference);

    // Makes an atlas built elsewhere (generated art, a bundle's contents) answer to its name.
    void Add(std::shared_ptr<const SpriteAtlas> atlas);
    void Clear() { atlases.clear(); }

private:
    struct Entry {
        std::shared_ptr<const SpriteAtlas> atlas;
        std::string error;
    };

    const Entry& Lookup(std::string_view atlasPath);

    std::filesystem::path root;
    std::map<std::string, Entry, std::less<>> atlases;
};

}  // namespace engine
