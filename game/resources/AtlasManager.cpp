#include "game/resources/AtlasManager.h"

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/debug/Dbg.h"

std::shared_ptr<const engine::Sprite> AtlasManager::GetSprite(const std::string& atlasName,
                                                              const std::string& spriteName) {
    // The atlases that templates name come from the same library, so a tile's face and its shade lie on
    // one page in memory and are drawn from one texture.
    std::shared_ptr<const engine::SpriteAtlas> atlas = engine::SpriteLibrary::Instance().GetAtlas(atlasName);
    if (!atlas) {
        Dbg::LogError("Resource not found " + atlasName);
        return nullptr;
    }
    std::shared_ptr<const engine::Sprite> sprite = atlas->Find(spriteName);
    if (!sprite) Dbg::LogError("Sprite " + spriteName + " not found in the atlas " + atlasName);
    return sprite;
}
