/*
 * Caches atlases by path and answers sprite requests from them. Each request goes through Lookup,
 * which loads an unknown atlas once and keeps either the atlas or the error text. GetSprite
 * reports a failure through the log and returns null, while GetAtlas returns null without logging.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/log/Log.h"

namespace engine {

SpriteLibrary& SpriteLibrary::Instance() {
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::SetRoot(std::filesystem::path folder) {
    root = std::move(folder);
    atlases.clear();
}

const SpriteLibrary::Entry& SpriteLibrary::Lookup(std::string_view atlasPath) {
    // A remembered failure is found here too, so a file that appears later is not noticed until
    // SetRoot or Clear empties the map.
    auto it = atlases.find(atlasPath);
    if (it != atlases.end()) return it->second;
    std::string name(atlasPath);
    // The u8string makes the path read the bytes as UTF-8 instead of the platform's narrow
    // encoding. The name is passed as a copy, since it becomes the key below.
    auto loaded =
        SpriteAtlas::Load(root / std::filesystem::path(std::u8string(name.begin(), name.end())), name);
    Entry entry;
    if (loaded)
        entry.atlas = std::move(loaded).Value();
    else
        entry.error = loaded.ErrorMessage();
    // References into a std::map survive later insertions, so the returned entry stays valid until
    // the map is cleared.
    return atlases.emplace(std::move(name), std::move(entry)).first->second;
}

std::shared_ptr<const SpriteAtlas> SpriteLibrary::GetAtlas(std::string_view atlasPath) {
    return Lookup(atlasPath).atlas;
}

std::shared_ptr<const Sprite> SpriteLibrary::GetSprite(std::string_view atlasPath,
                                                       std::string_view frameName) {
    const Entry& entry = Lookup(atlasPath);
    std::shared_ptr<const Sprite> sprite = entry.atlas ? entry.atlas->Find(frameName) : nullptr;
    if (!sprite) {
        // Tells a missing frame from an atlas that did not load, whose stored error is repeated
        // for each request.
        std::string why = entry.atlas ? "the atlas has no frame of that name" : entry.error;
        Log::Error("Sprite " + std::string(atlasPath) + ":" + std::string(frameName) + " not found: " + why);
    }
    return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::GetSprite(std::string_view reference) {
    auto colon = reference.find(':');
    if (colon == std::string_view::npos) {
        Log::Error("Sprite " + std::string(reference) + " not found: expected \"atlas:frame\"");
        return nullptr;
    }
    return GetSprite(reference.substr(0, colon), reference.substr(colon + 1));
}

void SpriteLibrary::Add(std::shared_ptr<const SpriteAtlas> atlas) {
    if (!atlas) return;
    // Copied first, because the atlas is moved into the entry in the next statement.
    std::string name = atlas->Name();
    // Replaces an entry of the same name, including a remembered failed load.
    atlases.insert_or_assign(std::move(name), Entry{std::move(atlas), {}});
}

}  // namespace engine
