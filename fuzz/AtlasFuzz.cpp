// The frame list of a sprite atlas over a page of 64 x 32 pixels, as bundles and the package give it: every
// frame must lie on the page, and a refused list must give an error naming the atlas.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/ui/SpriteAtlas.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(AtlasFuzz) {
    FuzzPackage::Instance();
    static const auto page = std::make_shared<const engine::Bitmap>(64, 32);
    const FuzzInput input(data, size);
    auto atlas = engine::SpriteAtlas::FromBitmap(page, input.Text(), "Atlas/Fuzz");
    if (!atlas && atlas.ErrorMessage().find("Atlas/Fuzz") == std::string::npos) std::abort();
    return 0;
}
