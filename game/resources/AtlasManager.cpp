#include "game/resources/AtlasManager.h"

#include "engine/ui/SpriteAtlas.h"
#include "game/debug/Dbg.h"
#include "game/resources/ResourceManager.h"

std::shared_ptr<const engine::Sprite> AtlasManager::GetSprite(const std::string& atlasName,
                                                              const std::string& spriteName) {
    std::shared_ptr<engine::SpriteAtlas> atlas =
        ResourceManager::LoadResource<engine::SpriteAtlas>(atlasName, true, false);
    if (!atlas) return nullptr;
    std::shared_ptr<const engine::Sprite> sprite = atlas->Find(spriteName);
    if (!sprite) Dbg::LogError("Sprite " + spriteName + " not found in the atlas " + atlasName);
    return sprite;
}
