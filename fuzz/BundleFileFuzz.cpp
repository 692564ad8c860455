// Bundle files as the streaming folder holds them (a zip archive with its first 128 bytes inverted, the
// length of the shipped settings): unscrambled and built as AssetBundleManager does, then its template
// "Fuzz" made and copied into a headless scene. A refused file must give an error naming the bundle.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Template.h"
#include "fuzz/FuzzPackage.h"
#include "fuzz/FuzzTarget.h"
#include "game/resources/AssetBundle.h"
#include "game/resources/BundlePrefix.h"

FUZZ_TARGET(BundleFileFuzz) {
    FuzzPackage::Instance();
    std::vector<std::uint8_t> bytes(data, data + size);
    BundlePrefix::Invert(bytes, 128);
    engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("fuzz", bytes);
    if (!bundle) {
        if (bundle.ErrorMessage().find("\"fuzz\"") == std::string::npos) std::abort();
        return 0;
    }
    for (const auto& atlas : bundle.Value()->Atlases()) static_cast<void>(atlas->Find("Fuzz"));
    static_cast<void>(bundle.Value()->Bytes("Fuzz.bytes"));
    if (const engine::Node* tree = bundle.Value()->LoadAsset("Fuzz")) {
        engine::HeadlessRunner runner;
        engine::Instantiate(*tree, runner.GetScene().CreateRoot("Parent"));
    }
    return 0;
}
