#pragma once
// Packaged resources by path without extension ("BuildInfo", "Level/00001", "Jsons\LanguageData",
// "Atlas/Square"), read from the package folder, optionally kept in a cache that is never emptied, and
// copies of templates put into the scene. Main thread only.
//
// The package folder holds each resource as its path with the extension of its kind (see PackageResource;
// "\" and "/" both separate folders) and the bundle files in its folder "StreamingAssets".

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Node.h"
#include "game/resources/ClassName.h"
#include "game/resources/PackageResource.h"

class ResourceManager {
public:
    ResourceManager() = delete;

    // Forgets the resources cached from the folder before.
    static void SetPackageFolder(std::filesystem::path folder);
    static const std::filesystem::path& PackageFolder();
    static std::filesystem::path StreamingAssetsPath();

    // Makes LoadAsset of `assetName` read the template at `path` instead.
    static void AddPath(std::string assetName, std::string path);

    // Where LoadAsset puts its copies when the caller names no parent; none unless set.
    static engine::Node* DefaultFather();
    static void SetDefaultFather(engine::Node* father);

    // The resource at `path`, or a copy of it; null when there is none (logged) or when the cache holds
    // another kind of resource at that path (logged). `isCatch` keeps what is read for later calls.
    template <class T>
    static std::shared_ptr<T> LoadResource(const std::string& path, bool isCatch, bool instantiate) {
        if (const std::any* cached = Cached(path)) {
            const auto* resource = std::any_cast<std::shared_ptr<T>>(cached);
            if (!resource) {
                LogOtherKind(path, ClassName<T>());
                return nullptr;
            }
            return instantiate ? PackageResource<T>::Copy(**resource) : *resource;
        }
        engine::Result<std::shared_ptr<T>> loaded = PackageResource<T>::Load(FileBase(path), path);
        if (!loaded || !loaded.Value()) {
            LogNotLoaded(path, loaded ? std::string() : loaded.ErrorMessage());
            return nullptr;
        }
        if (isCatch) Cache(path, loaded.Value());
        return instantiate ? PackageResource<T>::Copy(*loaded.Value()) : loaded.Value();
    }

    // The T on a new copy of the template `assetName` put last under `father`, or under DefaultFather when
    // `father` is null, or among the scene's roots when that is null too. Null when the template is missing
    // (logged) or has no T at its root (logged; the copy stays).
    template <class T>
    static T* LoadAsset(const std::string& assetName, bool isCache, engine::Node* father) {
        engine::Node* copy = Clone(assetName, isCache, father);
        if (!copy) return nullptr;
        T* component = copy->GetComponent<T>();
        if (!component) LogMissingComponent(assetName, ClassName<T>());
        return component;
    }
    template <class T>
    static T* LoadAsset(bool isCache) {
        return LoadAsset<T>(ClassName<T>(), isCache, nullptr);
    }
    // A pool's template, "SceneItemPool\" and T's class name. Pools copy it for the whole run, so it is
    // cached whatever `isCatch` says.
    template <class T>
    static T* LoadSceneItemPool([[maybe_unused]] bool isCatch) {
        return LoadAsset<T>("SceneItemPool\\" + ClassName<T>(), true, nullptr);
    }

private:
    static const std::any* Cached(std::string_view path);
    static void Cache(std::string path, std::any resource);
    static std::filesystem::path FileBase(std::string_view path);
    static engine::Node* Clone(const std::string& assetName, bool isCache, engine::Node* father);
    static void LogOtherKind(const std::string& path, const std::string& wanted);
    static void LogNotLoaded(const std::string& path, const std::string& error);
    static void LogMissingComponent(const std::string& assetName, const std::string& component);
};
