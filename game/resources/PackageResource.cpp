/*
 * Reads one resource kind per specialization. Each Load probes the disk for the extensions of its
 * kind and returns an empty pointer when none matches, which lets the caller tell a missing
 * resource from a broken one, reported as an error. Each Copy gives the caller an object separate
 * from the original, which may be shared through a cache.
 */
#include "game/resources/PackageResource.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/core/PathText.h"
#include "engine/scene/NodeTree.h"
#include "engine/scene/Template.h"

namespace {

using engine::WithExtension;

// The first of the files with these extensions that exists.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& withoutExtension,
                                              std::initializer_list<const char*> extensions) {
    // The order of the list is the priority: with both a ".txt" and a ".json" beside each other, a
    // text load takes the ".txt".
    for (const char* extension : extensions) {
        std::filesystem::path file = WithExtension(withoutExtension, extension);
        std::error_code ignored;
        // The overload with an error code does not throw, so a path that cannot be queried counts
        // as absent and the next extension is tried. A folder bearing such a name is passed over
        // too.
        if (std::filesystem::is_regular_file(file, ignored)) return file;
    }
    return std::nullopt;
}

}  // namespace

engine::Result<std::shared_ptr<TextAsset>> PackageResource<TextAsset>::Load(
    const std::filesystem::path& withoutExtension, const std::string&) {
    std::optional<std::filesystem::path> file = FindFile(withoutExtension, {".txt", ".json", ".bytes"});
    if (!file) return std::shared_ptr<TextAsset>();
    std::ifstream in(*file, std::ios::binary);
    auto text = std::make_shared<TextAsset>();
    text->Text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that exists but does not open leaves the stream failed without reaching its end,
    // which is reported here. An empty file opens normally and gives an empty text.
    if (!in && !in.eof()) return engine::Error{file->string() + ": cannot be read"};
    return text;
}

std::shared_ptr<TextAsset> PackageResource<TextAsset>::Copy(const TextAsset& original) {
    return std::make_shared<TextAsset>(original);
}

engine::Result<std::shared_ptr<engine::Node>> PackageResource<engine::Node>::Load(
    const std::filesystem::path& withoutExtension, const std::string&) {
    std::optional<std::filesystem::path> file = FindFile(withoutExtension, {".json"});
    if (!file) return std::shared_ptr<engine::Node>();
    engine::Result<std::unique_ptr<engine::Node>> tree = engine::Template::Load(*file);
    if (!tree) return engine::Error{tree.ErrorMessage()};
    // The shared pointer takes over the tree from the unique one, so the nodes are not copied.
    return std::shared_ptr<engine::Node>(std::move(tree).Value());
}

std::shared_ptr<engine::Node> PackageResource<engine::Node>::Copy(const engine::Node& original) {
    return CopyTree(original);
}

// Copies by writing the original out and building a new tree from the result, so the original is
// only read. The unique pointer lets a caller hand the copy on to a scene, which the shared
// pointer from Copy would not allow.
std::unique_ptr<engine::Node> PackageResource<engine::Node>::CopyTree(const engine::Node& original) {
    engine::NodeTree tree(&original);
    engine::Result<std::unique_ptr<engine::Node>> copy = tree.Build(tree.Write(original));
    // The tree was written by the same code that reads it, so it always reads back.
    return copy ? std::move(copy).Value() : nullptr;
}

engine::Result<std::shared_ptr<engine::SpriteAtlas>> PackageResource<engine::SpriteAtlas>::Load(
    const std::filesystem::path& withoutExtension, const std::string& path) {
    // Only the picture decides whether the atlas exists; the loader then gets the path without
    // extension, and the resource path as well.
    if (!FindFile(withoutExtension, {".png"})) return std::shared_ptr<engine::SpriteAtlas>();
    return engine::SpriteAtlas::Load(withoutExtension, path);
}

std::shared_ptr<engine::SpriteAtlas> PackageResource<engine::SpriteAtlas>::Copy(
    const engine::SpriteAtlas& original) {
    return std::make_shared<engine::SpriteAtlas>(original);
}

engine::Result<std::shared_ptr<engine::AudioClip>> PackageResource<engine::AudioClip>::Load(
    const std::filesystem::path& withoutExtension, const std::string&) {
    // When both formats are present, the ".wav" is taken.
    std::optional<std::filesystem::path> file = FindFile(withoutExtension, {".wav", ".ogg"});
    if (!file) return std::shared_ptr<engine::AudioClip>();
    return engine::AudioClip::Load(file->string());
}

std::shared_ptr<engine::AudioClip> PackageResource<engine::AudioClip>::Copy(
    const engine::AudioClip& original) {
    return std::make_shared<engine::AudioClip>(original);
}
