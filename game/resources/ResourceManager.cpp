/*
 * Keeps the package folder, the name-to-path table, the cache and the default parent in one shared
 * state. A load looks in the cache first and goes to the disk through FileBase and PackageResource
 * only on a miss. Clone builds on that load to put template copies into the scene. The package
 * folder has to be set before the first load, since file paths are formed from it.
 */
#include "game/resources/ResourceManager.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/debug/Dbg.h"
#include "game/resources/GameScene.h"

namespace {

// Each value in `ht` holds a std::shared_ptr to the resource's own type, which LoadResource must
// name exactly to get it back. The transparent comparison lets Cached search by string_view
// without building a string.
struct State {
    std::filesystem::path packageFolder;
    std::map<std::string, std::string, std::less<>> paths;
    std::map<std::string, std::any, std::less<>> ht;
    engine::Ref<engine::Node> defaultFather;
};

State& Shared() {
    static State state;
    return state;
}

}  // namespace

void ResourceManager::SetPackageFolder(std::filesystem::path folder) {
    // Sprites named in templates ("Atlas/Square:shade") come from the same package as everything else.
    engine::SpriteLibrary::Instance().SetRoot(folder);
    // Moved from only here, because SetRoot above still needs the value.
    Shared().packageFolder = std::move(folder);
    // Resources already handed out live on through their shared pointers. The name table and the
    // default parent are kept.
    Shared().ht.clear();
}

const std::filesystem::path& ResourceManager::PackageFolder() {
    return Shared().packageFolder;
}

std::filesystem::path ResourceManager::StreamingAssetsPath() {
    return Shared().packageFolder / "StreamingAssets";
}

void ResourceManager::AddPath(std::string assetName, std::string path) {
    Shared().paths.insert_or_assign(std::move(assetName), std::move(path));
}

engine::Node* ResourceManager::DefaultFather() {
    return Shared().defaultFather.Get();
}

void ResourceManager::SetDefaultFather(engine::Node* father) {
    Shared().defaultFather = father;
}

// The pointer leads into the map, so it holds only until that entry is replaced or the cache is
// cleared.
const std::any* ResourceManager::Cached(std::string_view path) {
    auto found = Shared().ht.find(path);
    return found == Shared().ht.end() ? nullptr : &found->second;
}

void ResourceManager::Cache(std::string path, std::any resource) {
    Shared().ht.insert_or_assign(std::move(path), std::move(resource));
}

// Treats the path as UTF-8 whatever the platform's narrow encoding is. "Jsons\LanguageData"
// becomes "Jsons/LanguageData" below the package folder.
std::filesystem::path ResourceManager::FileBase(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return Shared().packageFolder / std::filesystem::path(std::u8string(slashed.begin(), slashed.end()));
}

engine::Node* ResourceManager::Clone(const std::string& assetName, bool isCache, engine::Node* father) {
    auto mapped = Shared().paths.find(assetName);
    // The table is consulted once: with "A" mapped to "B" and "B" to "C", asking for "A" reads
    // "B".
    const std::string& path = mapped == Shared().paths.end() ? assetName : mapped->second;
    // The local shared pointer keeps an uncached template alive until the copy is made; the
    // template itself never enters the scene.
    std::shared_ptr<engine::Node> original = LoadResource<engine::Node>(path, isCache, false);
    if (!original) {
        Dbg::LogError("clone Object failed " + assetName);
        return nullptr;
    }
    engine::Node* parent = father ? father : DefaultFather();
    if (parent) return engine::Instantiate(*original, parent);
    std::unique_ptr<engine::Node> copy = PackageResource<engine::Node>::CopyTree(*original);
    return copy ? GameScene::AdoptRoot(std::move(copy)) : nullptr;
}

void ResourceManager::LogOtherKind(const std::string& path, const std::string& wanted) {
    Dbg::LogError("Resource " + path + " is cached as another kind of resource than " + wanted);
}

void ResourceManager::LogNotLoaded(const std::string& path, const std::string& error) {
    // LoadResource passes an empty error when the load succeeded but found no file.
    if (error.empty())
        Dbg::LogError("Resource not found " + path);
    else
        Dbg::LogError("Resource " + path + " cannot be loaded: " + error);
}

void ResourceManager::LogMissingComponent(const std::string& assetName, const std::string& component) {
    Dbg::LogError("Template " + assetName + " has no " + component + " on its root");
}
