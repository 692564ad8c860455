// Bundle files as the streaming folder holds them (a zip archive with its first 128 bytes inverted, the
// length of the shipped settings): unscrambled and built as AssetBundleManager does, then its template
// "Fuzz" made and copied into a headless scene. A refused file must give an error naming the bundle.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzBundle.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/resources/BundlePrefix.h"

FUZZ_TARGET(BundleFileFuzz) {
    FuzzPackage::Instance();
    std::vector<std::uint8_t> bytes(data, data + size);
    BundlePrefix::Invert(bytes, 128);
    ExerciseBundle(bytes);
    return 0;
}
