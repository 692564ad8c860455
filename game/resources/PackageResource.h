#pragma once
// How a resource of each kind is found in the package folder by its path without extension, and how a copy
// of it is made: texts (".txt", ".json" or ".bytes"), templates (".json"), sprite atlases (".png" with its
// ".json" frame list) and sound clips (".wav" or ".ogg").

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"
#include "engine/scene/Node.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/resources/TextAsset.h"

// Load gives null when the package has no file of the kind at that path, and an error naming the file when
// it has one that cannot be used.
template <class T>
struct PackageResource;

template <>
struct PackageResource<TextAsset> {
    static engine::Result<std::shared_ptr<TextAsset>> Load(const std::filesystem::path& withoutExtension,
                                                           const std::string& path);
    static std::shared_ptr<TextAsset> Copy(const TextAsset& original);
};

// A template: a node tree outside any scene.
template <>
struct PackageResource<engine::Node> {
    static engine::Result<std::shared_ptr<engine::Node>> Load(const std::filesystem::path& withoutExtension,
                                                              const std::string& path);
    // Another tree outside any scene, with references inside it pointing into the copy.
    static std::shared_ptr<engine::Node> Copy(const engine::Node& original);
    static std::unique_ptr<engine::Node> CopyTree(const engine::Node& original);
};

// Named by its resource path, the name sprite references use ("Atlas/Square").
template <>
struct PackageResource<engine::SpriteAtlas> {
    static engine::Result<std::shared_ptr<engine::SpriteAtlas>> Load(
        const std::filesystem::path& withoutExtension, const std::string& path);
    static std::shared_ptr<engine::SpriteAtlas> Copy(const engine::SpriteAtlas& original);
};

template <>
struct PackageResource<engine::AudioClip> {
    static engine::Result<std::shared_ptr<engine::AudioClip>> Load(
        const std::filesystem::path& withoutExtension, const std::string& path);
    static std::shared_ptr<engine::AudioClip> Copy(const engine::AudioClip& original);
};
