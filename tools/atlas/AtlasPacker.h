#pragma once
// Packs rasterised sprites onto one power-of-two atlas page and writes the page with the frame list that
// engine::SpriteAtlas reads.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Sprite.h"

struct AtlasSprite {
    std::string name;
    engine::Bitmap pixels;
    // Whole pixels; zero for a sprite that is not nine-sliced.
    engine::SpriteBorder border;
};

struct AtlasFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    engine::SpriteBorder border;
};

struct PackedAtlas {
    engine::Bitmap page;
    // Sorted by name.
    std::vector<AtlasFrame> frames;
};

class AtlasPacker {
public:
    // Every sprite keeps this gutter on each side, filled with its own edge pixels, so that linear
    // filtering at the frame's edge never reads a neighbour.
    static constexpr int Padding = 2;
    static constexpr int MaxPageSize = 2048;

    // The smallest page (by area, then the squarest) that holds every sprite; the result depends only on
    // the sprites, never on their order.
    static engine::Result<PackedAtlas> Pack(std::vector<AtlasSprite> sprites);

    // {"frames": [...]}, one frame a line.
    static std::string FramesJson(const PackedAtlas& atlas);

    // {"sprite name": [left, bottom, right, top], ...}; `source` names the text in errors.
    static engine::Result<std::map<std::string, engine::SpriteBorder>> ParseBorders(
        std::string_view json, const std::string& source);

    // Every *.png of `folder`, named by its file name without extension; `bordersFile` (none when empty)
    // gives the borders of the sliced ones.
    static engine::Result<std::vector<AtlasSprite>> ReadSprites(const std::filesystem::path& folder,
                                                                const std::filesystem::path& bordersFile);

    // `basePath` + ".png" and `basePath` + ".json", creating the folder.
    static engine::Result<void> Write(const PackedAtlas& atlas, const std::filesystem::path& basePath);
};
