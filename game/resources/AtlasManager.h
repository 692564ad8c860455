#pragma once
// Sprites by atlas and frame name, from the sprite atlases of the package ("Atlas/Reward", "Atlas/Square"),
// each read once and kept.

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

class AtlasManager {
public:
    AtlasManager() = delete;

    // Null when the atlas or the frame is missing (logged).
    static std::shared_ptr<const engine::Sprite> GetSprite(const std::string& atlasName,
                                                           const std::string& spriteName);
};
