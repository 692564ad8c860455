#pragma once
// Shrinks a bitmap by giving each new pixel the average of the source area it covers, weighed in
// premultiplied alpha: a picture made smaller once, as sharp as it can be without aliasing or dark fringes.

#include "engine/render/Bitmap.h"

namespace engine {

class AreaScaler {
public:
    // The source at `width` x `height`, each no larger than the source's and at least 1.
    static Bitmap Shrink(const Bitmap& source, int width, int height);
};

}  // namespace engine
