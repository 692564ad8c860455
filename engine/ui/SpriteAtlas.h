#pragma once
// A PNG page cut into named sprites by a JSON frame list:
// {"frames": [{"name", "x", "y", "w", "h", "border": [left, bottom, right, top], "pivot": [x, y]}]}
// with x and y in pixels from the page's top-left corner; border and pivot may be left out.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    // Reads `basePath` + ".png" and `basePath` + ".json"; `name` is what the sprites' references
    // call the atlas. Errors name the file and, for a bad frame, the frame.
    static Result<std::shared_ptr<SpriteAtlas>> Load(const std::filesystem::path& basePath, std::string name);
    // An atlas over a page already in memory (generated art); errors name the atlas.
    static Result<std::shared_ptr<SpriteAtlas>> FromBitmap(std::shared_ptr<const Bitmap> page,
                                                           std::string_view framesJson, std::string name);

    const std::string& Name() const { return name; }
    const std::shared_ptr<const Bitmap>& Page() const { return page; }
    // Null when the atlas has no frame of that name.
    std::shared_ptr<const Sprite> Find(std::string_view frameName) const;

private:
    static Result<std::shared_ptr<SpriteAtlas>> Parse(std::shared_ptr<const Bitmap> page,
                                                      std::string_view framesJson, std::string name,
                                                      const std::string& source);

    std::string name;
    std::shared_ptr<const Bitmap> page;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
};

}  // namespace engine
