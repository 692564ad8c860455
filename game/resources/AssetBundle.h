#pragma once
// One resource bundle: a zip archive whose entries are named by resource path with their extension. An
// entry "X.json" beside "X.png" is the frame list of the sprite atlas "X"; any other "X.json" is the
// template "X" (a window, an effect); every other entry is kept as bytes under its full name.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

#include "engine/core/Result.h"
#include "engine/scene/Node.h"
#include "engine/ui/SpriteAtlas.h"

class AssetBundle {
public:
    // Safe on any thread: reads every entry (checking it against its checksum), parses the templates' JSON
    // and decodes the atlas pages. Errors name the bundle and, where one is at fault, the entry.
    static engine::Result<std::shared_ptr<AssetBundle>> Build(std::string name,
                                                              std::span<const std::uint8_t> archive);

    const std::string& Name() const { return name; }

    // Main thread. The template `assetName` as a tree outside any scene, built on first use and kept; null
    // (logged) when the bundle has no such template or its nodes cannot be made.
    const engine::Node* LoadAsset(std::string_view assetName);
    // Named after their entries without extension ("Atlas/Reward").
    const std::vector<std::shared_ptr<const engine::SpriteAtlas>>& Atlases() const { return atlases; }
    // An entry that is neither a template nor part of an atlas; none when the bundle has no such entry.
    std::optional<std::span<const std::uint8_t>> Bytes(std::string_view entryName) const;

private:
    struct Template {
        nlohmann::json source;
        std::unique_ptr<engine::Node> tree;
    };

    explicit AssetBundle(std::string bundleName) : name(std::move(bundleName)) {}

    std::string name;
    std::map<std::string, Template, std::less<>> templates;
    std::vector<std::shared_ptr<const engine::SpriteAtlas>> atlases;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> others;
};
