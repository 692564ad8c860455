#pragma once
// One named frame of an atlas page: where it lies on the page, its texture coordinates, the border that
// nine-slicing keeps and its pivot.

#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/render/Bitmap.h"

namespace engine {

// Widths in pixels of the edges that a sliced image keeps unstretched.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

struct Sprite {
    // The atlas as the sprite library names it ("Atlas/Square"), and the frame's name in it.
    std::string atlas;
    std::string name;
    std::shared_ptr<const Bitmap> page;
    // The frame on its page in pixels, x and y from the page's top-left corner.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Texture coordinates of the frame's top-left and bottom-right corners.
    Vector2 uvMin;
    Vector2 uvMax;
    SpriteBorder border;
    Vector2 pivot{0.5f, 0.5f};

    Vector2 Size() const { return {float(width), float(height)}; }
    // "atlas:name", the form image fields and the sprite library take.
    std::string Reference() const { return atlas + ":" + name; }
};

}  // namespace engine
