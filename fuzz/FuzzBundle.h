#pragma once
// What the fuzz targets of bundles do with an archive: build it as the game does, and use what it holds. A
// refused archive must give an error naming its bundle.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "engine/app/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "game/resources/AssetBundle.h"

inline void ExerciseBundle(std::span<const std::uint8_t> archive) {
    engine::Result<std::shared_ptr<AssetBundle>> bundle = AssetBundle::Build("fuzz", archive);
    if (!bundle) {
        if (bundle.ErrorMessage().find("\"fuzz\"") == std::string::npos) std::abort();
        return;
    }
    for (const auto& atlas : bundle.Value()->Atlases()) static_cast<void>(atlas->Find("Fuzz"));
    static_cast<void>(bundle.Value()->Bytes("Fuzz.bytes"));
    if (const engine::Node* tree = bundle.Value()->LoadAsset("Fuzz")) {
        engine::HeadlessRunner runner;
        engine::Instantiate(*tree, runner.GetScene().CreateRoot("Parent"));
    }
}
